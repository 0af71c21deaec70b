/*
 * Keeps the lock code as salted PBKDF2 text, checks typed codes against it, and drives the dialogs
 * that lift a forgotten code. Reads of the code go through storedVerifier(), which converts a
 * plain code first, so the callers meet either a well-formed verifier or an empty string. Deriving
 * and parsing are shared by the writing and the checking side and must stay in step. The dialogs
 * share one weak pointer to the dialog on show, and the request time in the settings decides which
 * of them comes next.
 */
#include "pages/lock_page/lock_utils.h"

#include <limits>

#include <QPasswordDigestor>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringList>
#include <QtNumeric>

#include "core/setting/setting_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_dialog/ov_message_dialog.h"

namespace {

const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int iterations = 20000;
constexpr int saltBytes = 16;
constexpr int digestBytes = 32;

// Used both to make and to check a verifier. A change of hash, encoding or digest length here
// would stop the stored codes from matching.
QByteArray derive(const QString &password, const QByteArray &salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds, digestBytes);
}

// Every byte is looked at whatever the first difference, so the time taken says nothing of where it lies.
bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    // The lengths hold no secret: verify() compares two digests of digestBytes each, since parse()
    // refuses any other size.
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of all pairs: 0x41 against 0x43 leaves 0x02 set, and no later
    // equal pair can clear it.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

struct Parsed
{
    int rounds = 0;
    QByteArray salt;
    QByteArray digest;
};

std::optional<Parsed> parse(const QString &stored)
{
    // Base 64 has no dollar sign, so a sound verifier splits into exactly four parts: scheme,
    // rounds, salt and digest.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != scheme)
        return std::nullopt;
    bool ok = false;
    const int rounds = parts.at(1).toInt(&ok);
    if (!ok || rounds != iterations)
        return std::nullopt;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto digest = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // An empty text decodes without error, so the empty salt needs its own test.
    if (!salt || !digest || salt.decoded.isEmpty() || digest.decoded.size() != digestBytes)
        return std::nullopt;
    return Parsed{rounds, salt.decoded, digest.decoded};
}

// The forgotten-code dialogs stand above the lock screen, in its tier.
QCoro::Task<QVariant> showOverLock(QWidget *dialog, bool isDismissible)
{
    DialogUtils::CenterOptions options;
    options.isDismissible = isDismissible;
    options.tier = OvRouteTier::Lock;
    return DialogUtils::showCenterDialog(dialog, options);
}

// The forgotten-code dialog on show, so that the lock screen closes it by name.
QPointer<QWidget> &forgetDialog()
{
    // The pointer turns null by itself when the dialog is deleted. It is handed out by reference
    // so that callers can both test and replace it.
    static QPointer<QWidget> s_dialog;
    return s_dialog;
}

} // namespace

bool LockUtils::isFourDigits(const QString &text)
{
    if (text.size() != passwordLength)
        return false;
    for (const QChar c : text) {
        // Compared by range because QChar::isDigit would also accept the digits of other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString LockUtils::makeVerifier(const QString &password)
{
    // May start uninitialized because the next line fills all 16 bytes. The fresh salt gives the
    // same code a different text on each call, so verifiers can't be compared with each other,
    // only checked with verify().
    QByteArray salt(saltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return scheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$')
        + QString::fromLatin1(derive(password, salt, iterations).toBase64());
}

bool LockUtils::isVerifier(const QString &stored)
{
    return parse(stored).has_value();
}

bool LockUtils::verify(const QString &stored, const QString &password)
{
    const std::optional<Parsed> p = parse(stored);
    // A text that doesn't parse matches no password, and no key is derived for it.
    return p && equalInConstantTime(derive(password, p->salt, p->rounds), p->digest);
}

QString LockUtils::storedVerifier()
{
    StringSetting &setting = SettingUtils::lockPassword();
    const QString stored = setting.getValue();
    if (isFourDigits(stored)) {
        // A code an earlier version kept in the clear: from now on only its verifier exists.
        const QString verifier = makeVerifier(stored);
        // The write is not waited for. The caller gets the new verifier at once and can check
        // against it while the setting is still being saved.
        TaskUtils::fireAndForget(setting.setValue(verifier), QStringLiteral("lock code conversion"));
        return verifier;
    }
    return isVerifier(stored) ? stored : QString();
}

bool LockUtils::isOpenLock()
{
    return !storedVerifier().isEmpty();
}

bool LockUtils::isApplying()
{
    // The value -1 stands for no request; any other value is the time the request was made.
    return SettingUtils::lockApplyCloseTime().getValue() != -1;
}

QCoro::Task<bool> LockUtils::matches(QString typed)
{
    // The setting is read before the work moves to the pool, and the lambda takes copies, so the
    // worker thread never touches the setting itself.
    const QString stored = storedVerifier();
    if (stored.isEmpty())
        co_return false;
    co_return co_await TaskUtils::onPool([stored, typed] { return verify(stored, typed); });
}

qint64 LockUtils::remainingMs(qint64 requestTime, qint64 now)
{
    qint64 sinceRequest = 0;
    // The difference overflows only for times of opposite sign that lie extremely far apart. A
    // request that far ahead counts as just made, one that far back as long elapsed.
    if (qSubOverflow(now, requestTime, &sinceRequest))
        return requestTime > now ? applyCloseMs : std::numeric_limits<qint64>::min();
    // A request made 3600000 ms ago passes this test and leaves 86400000 - 3600000 = 82800000 ms.
    if (sinceRequest <= 0)
        return applyCloseMs;
    // sinceRequest is positive here, so this difference cannot overflow.
    return applyCloseMs - sinceRequest;
}

QCoro::Task<> LockUtils::openLock(QString password, QString repeat, OnError onError, OnSuccess onSuccess)
{
    if (!isFourDigits(password)) {
        onError(QStringLiteral("请输入4位数字密码"));
        co_return;
    }
    if (repeat.isEmpty()) {
        onError(QStringLiteral("请再次输入密码"));
        co_return;
    }
    if (repeat != password) {
        onError(QStringLiteral("两次输入的密码不一致"));
        co_return;
    }
    // Waits for the setting before reporting success. Each refusal above has already returned, so
    // just one of the two callbacks runs.
    co_await SettingUtils::lockPassword().setValue(makeVerifier(password));
    onSuccess();
}

QCoro::Task<> LockUtils::closeLock(QString password, OnError onError, OnSuccess onSuccess)
{
    // Answered before matches(), which would otherwise spend a full key derivation on an empty
    // text once a code is set.
    if (password.isEmpty()) {
        onError(QStringLiteral("请输入密码"));
        co_return;
    }
    if (!co_await matches(password)) {
        onError(QStringLiteral("密码错误"));
        co_return;
    }
    co_await SettingUtils::lockPassword().setValue(QString());
    onSuccess();
}

void LockUtils::closeForgetDialog()
{
    // The dialog is held as a plain QWidget, so its real class has to be found before the close()
    // of that class can be called.
    if (auto *message = qobject_cast<OvMessageDialog *>(forgetDialog().data()))
        message->close();
    else if (auto *confirm = qobject_cast<OvConfirmDialog *>(forgetDialog().data()))
        confirm->close();
    // Cleared at once, so that a new dialog may open even if the closed widget still exists.
    forgetDialog() = nullptr;
}

void LockUtils::onClickForgetPassword(std::function<void()> onLifted)
{
    if (forgetDialog())
        return;
    if (isApplying()) {
        const qint64 remaining = remainingMs(SettingUtils::lockApplyCloseTime().getValue(), TimeUtils::now());
        // With 90000 ms left the waiting dialog appears; with 999 ms or less the lock counts as
        // lifted.
        if (remaining >= elapsedBelowMs) {
            auto *dialog = new OvMessageDialog(QStringLiteral("正在申请解除"),
                QStringLiteral("　　密码将在") + TimeUtils::msToDurationStr(remaining)
                    + QStringLiteral("后自动解除，若您在此期间输入了正确的密码，该申请将会终止。"),
                {QStringLiteral("好的")});
            dialog->setObjectName(QStringLiteral("lockApplyingDialog"));
            forgetDialog() = dialog;
            TaskUtils::fireAndForget(showOverLock(dialog, true), QStringLiteral("lock request dialog"));
            return;
        }
        OvMessageDialog::Options options{QStringLiteral("进入应用"), false, {}};
        // Nothing is lifted until this button is pressed: the elapsed request alone leaves both
        // settings as they are.
        options.onConfirm = [onLifted](OvMessageDialog *d) {
            d->close();
            TaskUtils::fireAndForget(SettingUtils::lockPassword().setValue(QString()), QStringLiteral("lock lift"));
            // An old request time left in place would count as elapsed for a code set later.
            TaskUtils::fireAndForget(SettingUtils::lockApplyCloseTime().setValue(-1), QStringLiteral("lock lift"));
            if (onLifted)
                onLifted();
        };
        auto *dialog = new OvMessageDialog(QStringLiteral("应用锁已解除！"), QString(), options);
        dialog->setObjectName(QStringLiteral("lockLiftedDialog"));
        forgetDialog() = dialog;
        TaskUtils::fireAndForget(showOverLock(dialog, false), QStringLiteral("lock lifted dialog"));
        return;
    }
    auto *dialog = new OvConfirmDialog(QStringLiteral("忘记应用锁密码"),
        QStringLiteral("　　如果您选择“申请解除密码”，应用将在24小时后自动解除应用锁密码。\n"
                       "　　如果在此期间您输入了正确的密码，该申请将会终止。"),
        [onLifted](OvConfirmDialog *d) {
            // The dialog and the callback are passed as parameters, not captured: a coroutine
            // keeps its parameters in its own frame, while the captures would die with the
            // temporary lambda at the first suspension.
            TaskUtils::fireAndForget(
                [](QPointer<OvConfirmDialog> d, std::function<void()> onLifted) -> QCoro::Task<> {
                    co_await SettingUtils::lockApplyCloseTime().setValue(TimeUtils::now());
                    // The dialog may have been closed or replaced during the write; then no
                    // further dialog is opened.
                    if (d && forgetDialog() == d.data()) {
                        d->close();
                        // Must come before the call below, which returns at once while a dialog is
                        // recorded. That call now finds the fresh request and shows the time left,
                        // close to 86400000 ms.
                        forgetDialog() = nullptr;
                        onClickForgetPassword(onLifted);
                    }
                }(QPointer<OvConfirmDialog>(d), onLifted),
                QStringLiteral("lock request"));
        },
        {QStringLiteral("申请解除密码"), true, false});
    dialog->setObjectName(QStringLiteral("lockForgetDialog"));
    forgetDialog() = dialog;
    TaskUtils::fireAndForget(showOverLock(dialog, true), QStringLiteral("lock forget dialog"));
}
