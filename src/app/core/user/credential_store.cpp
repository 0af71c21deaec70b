/*
 * Turns QtKeychain jobs into awaitable calls with a time limit. read, write and remove share one
 * path: makeJob sets up the job, run starts it and waits, and outcome maps its end to a
 * CredentialResult. The service name, time limit and test switch are shared static state, looked
 * up on each call, so a change affects later calls.
 */
#include "core/user/credential_store.h"

#include <memory>

#include <QCoreApplication>
#include <QLoggingCategory>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace {

Q_LOGGING_CATEGORY(lcCredentials, "plumeo.credentials")

QString s_serviceName;
std::chrono::milliseconds s_timeout{15000};
bool s_readsFindNothing = false;

struct JobDeleter
{
    // The waiting coroutine can resume from inside the job's own finished signal, so deletion is
    // left to the event loop instead of destroying the sender while it is still emitting.
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};

template <typename J> std::unique_ptr<J, JobDeleter> makeJob(const QString &key)
{
    std::unique_ptr<J, JobDeleter> job(new J(CredentialStore::serviceName()));
    // The unique_ptr owns the job. With auto-delete on, the job would also delete itself, and its
    // error and text are still read after it finishes.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job and waits for it; false when it did not finish in time.
QCoro::Task<bool> run(QKeychain::Job *job)
{
    // Some back ends finish inside start(); the flag catches that before the wait begins.
    auto finished = std::make_shared<bool>(false);
    // Must be connected before start(), or a finish inside start() would be missed and the wait
    // would last the full time limit. The lambda shares ownership of the flag, so a finish after
    // the coroutine has ended still writes to live memory.
    QObject::connect(job, &QKeychain::Job::finished, job, [finished] { *finished = true; });
    job->start();
    if (*finished)
        co_return true;
    const auto result = co_await qCoro(job, &QKeychain::Job::finished, s_timeout);
    // The wait gives an empty optional on timeout; the flag still counts a job that finished just
    // as the time ran out.
    co_return result.has_value() || *finished;
}

CredentialResult outcome(const QKeychain::Job &job, bool finished, const char *what, const QString &key)
{
    CredentialResult result;
    // Checked before the job's error, which says nothing about a job that has not finished.
    if (!finished) {
        result.status = CredentialResult::Status::Failed;
        result.error = QStringLiteral("no answer from the credential store");
    } else if (job.error() == QKeychain::NoError) {
        result.status = CredentialResult::Status::Ok;
    } else if (job.error() == QKeychain::EntryNotFound) {
        result.status = CredentialResult::Status::NotFound;
    } else {
        result.status = CredentialResult::Status::Failed;
        result.error = job.errorString();
    }
    // A missing entry is an ordinary answer and is not logged. The warning names the key, not the
    // value.
    if (result.status == CredentialResult::Status::Failed)
        qCWarning(lcCredentials).noquote() << what << key << "failed:" << result.error;
    return result;
}

} // namespace

QString CredentialStore::serviceName()
{
    if (!s_serviceName.isEmpty())
        return s_serviceName;
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("com.zqp.plumeonotes") : name;
}

void CredentialStore::setServiceName(QString name)
{
    s_serviceName = std::move(name);
}

void CredentialStore::setTimeout(std::chrono::milliseconds timeout)
{
    s_timeout = timeout;
}

void CredentialStore::setReadsFindNothing(bool nothing)
{
    s_readsFindNothing = nothing;
}

QCoro::Task<CredentialResult> CredentialStore::read(QString key)
{
    if (s_readsFindNothing)
        co_return CredentialResult{CredentialResult::Status::NotFound, QString(), QString()};
    auto job = makeJob<QKeychain::ReadPasswordJob>(key);
    const bool finished = co_await run(job.get());
    CredentialResult result = outcome(*job, finished, "read", key);
    // Filled in only on success, so value stays empty for NotFound and Failed.
    if (result.isOk())
        result.value = job->textData();
    co_return result;
}

QCoro::Task<CredentialResult> CredentialStore::write(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(key);
    job->setTextData(value);
    const bool finished = co_await run(job.get());
    co_return outcome(*job, finished, "write", key);
}

QCoro::Task<CredentialResult> CredentialStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(key);
    const bool finished = co_await run(job.get());
    co_return outcome(*job, finished, "remove", key);
}
