#pragma once

#include <chrono>

#include <QString>

#include <qcoro/qcorotask.h>

// The outcome of one credential-store call: the value read, or why nothing could be read or written.
struct CredentialResult
{
    enum class Status
    {
        Ok,
        // Nothing is stored under the key (for remove: there was nothing to remove).
        NotFound,
        // The store could not be used: no secret service, locked, refused, timed out.
        Failed,
    };

    Status status = Status::Failed;
    QString value;
    // For the log; never holds the secret.
    QString error;

    bool isOk() const { return status == Status::Ok; }
};

// The operating system's credential store (Secret Service on Linux) through QtKeychain. Values never fall back to
// a plain file: when the store cannot be used the call fails. GUI thread; every call completes asynchronously.
class CredentialStore final
{
public:
    // The service under which the values are kept; by default the application's name.
    static QString serviceName();
    // Tests give each run a service of its own so parallel test programs never share entries.
    static void setServiceName(QString name);
    // A call that gets no answer within this time fails.
    static void setTimeout(std::chrono::milliseconds timeout);
    // Tests: every read finds nothing, as with a store that takes values but has no usable collection to keep
    // them in.
    static void setReadsFindNothing(bool nothing);

    [[nodiscard]] static QCoro::Task<CredentialResult> read(QString key);
    [[nodiscard]] static QCoro::Task<CredentialResult> write(QString key, QString value);
    // Removing a key that is not stored counts as done (NotFound).
    [[nodiscard]] static QCoro::Task<CredentialResult> remove(QString key);

private:
    CredentialStore() = delete;
};
