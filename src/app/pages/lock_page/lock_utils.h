#pragma once

#include <functional>

#include <QString>

#include <qcoro/qcorotask.h>

// The rules of the application lock. The four-digit code is kept only as a salted one-way verifier in the
// setting "lockPassword"; a request to lift a forgotten code, in "lockApplyCloseTime", takes effect a day later.
class LockUtils final
{
public:
    static constexpr int passwordLength = 4;
    // How long after a forgotten-code request the lock is lifted.
    static constexpr qint64 applyCloseMs = 86400000;
    // A remaining time below this counts as elapsed.
    static constexpr qint64 elapsedBelowMs = 1000;

    using OnError = std::function<void(const QString &message)>;
    using OnSuccess = std::function<void()>;

    // True when a code is set (a code an earlier version stored in the clear is first replaced by its verifier).
    static bool isOpenLock();
    static bool isApplying();

    // Checks the new code and its repetition, then stores the code's verifier.
    static QCoro::Task<> openLock(QString password, QString repeat, OnError onError, OnSuccess onSuccess);
    // Checks the current code, then removes it. A pending request stays pending.
    static QCoro::Task<> closeLock(QString password, OnError onError, OnSuccess onSuccess);
    // Whether the typed text is the stored code (false when no code is set). The key derivation runs on the
    // worker pool.
    static QCoro::Task<bool> matches(QString typed);

    // The forgotten-code dialogs: the request, the time left, or "应用锁已解除！". onLifted runs when the lock was
    // lifted with "进入应用" (the lock screen closes itself there).
    static void onClickForgetPassword(std::function<void()> onLifted = {});
    // Closes the forgotten-code dialog on show, if any (and no other layer).
    static void closeForgetDialog();
    // How long until a request made at requestTime lifts the lock, at most applyCloseMs (a request dated after
    // now counts as made now); negative once lifted. Exact for every stored time, without overflow.
    static qint64 remainingMs(qint64 requestTime, qint64 now);

    // Exactly four ASCII digits.
    static bool isFourDigits(const QString &text);
    // The stored form of a code: "pbkdf2-sha256$<iterations>$<salt>$<digest>" (salt and digest in base 64).
    // Only the round count this program writes is accepted: any other is a damaged verifier, so a hand-edited
    // count can never make each check take seconds.
    static QString makeVerifier(const QString &password);
    static bool isVerifier(const QString &stored);
    // Slow by design (the key derivation): call it off the GUI thread.
    static bool verify(const QString &stored, const QString &password);

private:
    // The stored verifier after the conversion of a plain code; empty when no code is set.
    static QString storedVerifier();

    LockUtils() = delete;
};
