#include "core/user/user_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <qcoro/qcorotimer.h>

#include "core/config/app_utils.h"
#include "core/database/app_db.h"
#include "core/database/db_error.h"
#include "core/helper/article_close_guard.h"
#include "core/helper/article_helper.h"
#include "core/http/api.h"
#include "core/http/http_client.h"
#include "core/setting/book_prefs.h"
#include "core/setting/sp_utils.h"
#include "core/sync/sync_helper.h"
#include "core/sync/sync_utils.h"
#include "core/ui/ui_bridge.h"
#include "core/user/credential_store.h"
#include "core/utils/history_utils.h"
#include "core/utils/image_pick_utils.h"
#include "core/utils/open_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/task_utils.h"

namespace {

Q_LOGGING_CATEGORY(lcUser, "plumeo.user")

using namespace std::chrono_literals;

// The secrets of this run's user, so a credential store that cannot be used still leaves the session working
// until the program ends (they are never written anywhere else).
struct Secrets
{
    qint64 userId = -1;
    QString token;
    QString password;
};

Secrets s_secrets;
bool s_loaded = false;
bool s_signingOut = false;
quint64 s_session = 1;
// Counts every write of the record; a read that started before one does not put an older record back.
quint64 s_writes = 0;
UserUtils::AvatarPicker s_avatarPicker;

Observable<std::optional<User>> &current()
{
    static Observable<std::optional<User>> s_user;
    return s_user;
}

QString storedJson(const User &user)
{
    QJsonObject map = user.toMap();
    map.remove(QStringLiteral("token"));
    map.remove(QStringLiteral("password"));
    return QString::fromUtf8(QJsonDocument(map).toJson(QJsonDocument::Compact));
}

// Writes one secret; an empty value removes it.
QCoro::Task<bool> storeSecret(QString key, QString value)
{
    const CredentialResult result
        = value.isEmpty() ? co_await CredentialStore::remove(key) : co_await CredentialStore::write(key, value);
    co_return result.status != CredentialResult::Status::Failed;
}

// The secret as the store gives it back; when it cannot, the one of this run's sign-in of the same user.
QCoro::Task<QString> readSecret(QString key, qint64 userId, QString Secrets::*cached)
{
    const CredentialResult result = co_await CredentialStore::read(key);
    if (result.isOk() && !result.value.isEmpty())
        co_return result.value;
    if (s_secrets.userId == userId)
        co_return QString(s_secrets.*cached); // a copy: co_return of an lvalue moves from it
    co_return QString();
}

// True when the store gives back exactly the token just written, so the next start finds it.
QCoro::Task<bool> tokenReadsBack(QString token)
{
    const CredentialResult result = co_await CredentialStore::read(QString::fromLatin1(UserUtils::tokenKey));
    co_return result.isOk() && result.value == token;
}

QCoro::Task<bool> submitNickName(QString text)
{
    // A name of blanks alone is no name: asked for again, nothing sent.
    if (text.trimmed().isEmpty()) {
        UiBridge::toast(QStringLiteral("请输入昵称"));
        co_return false;
    }
    const Result<QString> result = co_await Api::updateNickName(text);
    if (!result.isSuccess()) {
        UiBridge::toast(result.msg);
        co_return false;
    }
    UiBridge::toast(QStringLiteral("修改成功"));
    TaskUtils::fireAndForget(UserUtils::refreshUser(), QStringLiteral("user refresh"));
    co_return true;
}

QCoro::Task<QString> pickSquare()
{
    const std::optional<QString> picked = co_await ImagePickUtils::pickImage(300, 300);
    co_return picked.value_or(QString());
}

// Removes what is inside the folder and keeps the folder itself; false when something stayed.
bool emptyFolder(const QString &path)
{
    if (path.isEmpty())
        return true;
    bool ok = true;
    const QFileInfoList entries
        = QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        ok = ok && removed;
    }
    return ok;
}

// What the program kept beside the tables for their books: the preferences of each book and the covers. The
// tables are empty by now, so every one of them belongs to a removed book.
QCoro::Task<> removeBookTraces()
{
    try {
        co_await BookPrefs::removeAll();
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "the books' preferences stayed after the sign-out:" << e.what();
    }
    const QString appDir = PathUtils::appDir();
    if (!appDir.isEmpty() && !emptyFolder(QDir(appDir).filePath(QStringLiteral("cover"))))
        qCWarning(lcUser) << "the covers stayed after the sign-out";
}

} // namespace

Observable<std::optional<User>> &UserUtils::user()
{
    if (!s_loaded)
        TaskUtils::fireAndForget(load(), QStringLiteral("user load"));
    return current();
}

bool UserUtils::hasLogin()
{
    return !s_signingOut && current().value().has_value();
}

QString UserUtils::token()
{
    const std::optional<User> &user = current().value();
    return user ? user->token : QString();
}

quint64 UserUtils::session()
{
    return s_session;
}

void UserUtils::installTokenProvider()
{
    HttpClient::setTokenProvider([] { return UserUtils::token(); });
}

QCoro::Task<> UserUtils::load()
{
    if (s_loaded)
        co_return;
    co_await reload();
}

QCoro::Task<> UserUtils::reload()
{
    s_loaded = true;
    installTokenProvider();
    const quint64 writes = s_writes;
    const QString text = SpUtils::getString(QString::fromLatin1(prefKey), QString());
    std::optional<User> user = co_await getUserFromLocal();
    if (writes != s_writes)
        co_return;
    if (!user && User::fromJsonStr(text)) {
        // A record whose token cannot be read back is a sign-in that lasted one run only: signed out now,
        // never signed in with an empty token.
        qCWarning(lcUser) << "the stored sign-in has no readable token; signed out";
        co_await SpUtils::remove(QString::fromLatin1(prefKey));
        if (writes != s_writes)
            co_return;
    }
    if (user)
        s_secrets = Secrets{user->id, user->token, user->password};
    else
        s_secrets = Secrets{};
    current().set(user);
    ++s_session;
    // An older record kept its secrets in the plain preference: move them to the credential store now.
    const std::optional<User> plain = User::fromJsonStr(text);
    if (user && plain && (!plain->token.isEmpty() || !plain->password.isEmpty())) {
        try {
            co_await saveUserToLocal(*user);
        } catch (const std::exception &e) {
            qCWarning(lcUser) << "moving the secrets out of the preference failed:" << e.what();
        }
    }
}

QCoro::Task<std::optional<User>> UserUtils::getUserFromLocal()
{
    std::optional<User> user = User::fromJsonStr(SpUtils::getString(QString::fromLatin1(prefKey), QString()));
    if (!user)
        co_return std::nullopt;
    if (!user->token.isEmpty() || !user->password.isEmpty())
        co_return user;
    user->token = co_await readSecret(QString::fromLatin1(tokenKey), user->id, &Secrets::token);
    if (user->token.isEmpty())
        co_return std::nullopt;
    user->password = co_await readSecret(QString::fromLatin1(passwordKey), user->id, &Secrets::password);
    co_return user;
}

QCoro::Task<bool> UserUtils::saveUserToLocal(User user)
{
    const std::optional<User> &before = current().value();
    if (!before || before->id != user.id || s_signingOut)
        ++s_session;
    s_signingOut = false;
    s_loaded = true;
    const quint64 writes = ++s_writes;
    s_secrets = Secrets{user.id, user.token, user.password};

    co_await SpUtils::putString(QString::fromLatin1(prefKey), storedJson(user));
    bool stored = co_await storeSecret(QString::fromLatin1(tokenKey), user.token);
    // A sign-out that started meanwhile has removed (or will remove) everything; nothing more goes back in.
    if (writes != s_writes)
        co_return false;
    stored = co_await storeSecret(QString::fromLatin1(passwordKey), user.password) && stored;
    if (writes != s_writes)
        co_return false;
    // A store may report a write as done and still be unable to give it back (no usable collection).
    stored = stored && co_await tokenReadsBack(user.token);
    if (writes != s_writes)
        co_return false;
    if (!stored)
        qCWarning(lcUser) << "the credential store cannot keep the secrets; the sign-in lasts for this run only";

    std::optional<User> local = co_await getUserFromLocal();
    if (writes != s_writes)
        co_return false;
    // Without a token there is nobody to sign in (getUserFromLocal gave none); the run keeps what it was given.
    current().set(local ? std::move(local) : std::optional<User>(std::move(user)));
    co_return stored;
}

QCoro::Task<> UserUtils::refreshUser()
{
    co_await load();
    if (!hasLogin())
        co_return;
    const quint64 session = s_session;
    const User before = *current().value();
    const Result<QJsonObject> result = co_await Api::getUserInfo();
    if (session != s_session || !hasLogin() || !result.isSuccess())
        co_return;
    std::optional<User> fresh = User::fromMap(*result.data);
    if (!fresh || fresh->id != before.id)
        co_return;
    // The record may come without the secrets; the ones of this sign-in stay.
    if (fresh->token.isEmpty())
        fresh->token = before.token;
    if (fresh->password.isEmpty())
        fresh->password = before.password;
    try {
        co_await saveUserToLocal(*fresh);
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "storing the refreshed user failed:" << e.what();
        co_return;
    }
    if (fresh->frozen && session == s_session)
        co_await exitLoginByDeleteAccount();
}

QCoro::Task<> UserUtils::_exitLogin()
{
    // The tables are about to be emptied: a chapter whose text is not stored goes only as the writer chooses.
    co_await ArticleHelper::flushPendingSaves();
    if (!co_await ArticleCloseGuard::mayClose()) {
        qCInfo(lcUser) << "sign-out put off: the writer kept chapters that are not saved";
        co_return;
    }
    // From here on nobody counts as signed in, and every answer still on its way writes nothing.
    s_signingOut = true;
    ++s_session;
    ++s_writes;
    SyncUtils::stopSyncService();
    try {
        co_await ArticleHelper::flushPendingSaves();
        co_await AppDb::clearAllTables();
        co_await SpUtils::remove(QString::fromLatin1(prefKey));
    } catch (...) {
        s_signingOut = false;
        SyncUtils::startSyncService();
        throw;
    }
    co_await removeBookTraces();
    const bool tokenGone = co_await storeSecret(QString::fromLatin1(tokenKey), QString());
    const bool passwordGone = co_await storeSecret(QString::fromLatin1(passwordKey), QString());
    if (!tokenGone || !passwordGone)
        qCWarning(lcUser) << "the credential store kept a secret after the sign-out";
    s_secrets = Secrets{};
    current().set(std::nullopt);
    s_signingOut = false;
    AppUtils::restartApp();
}

QCoro::Task<> UserUtils::exitLoginByDeleteAccount()
{
    co_await _exitLogin();
    // Nothing the writer typed stays behind: the searched words, and any exported text waiting to be shared.
    try {
        co_await HistoryUtils::clear();
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "the search history stayed after the account was closed:" << e.what();
    }
    if (!emptyFolder(PathUtils::tempDir()))
        qCWarning(lcUser) << "the temporary folder kept files after the account was closed";
    co_await QCoro::sleepFor(500ms);
    co_await UiBridge::instance().showMessage(
        QStringLiteral("提示"), QStringLiteral("此账号已注销！"), QStringLiteral("知道了"), false);
}

QCoro::Task<> UserUtils::checkSyncAndExitLogin()
{
    const bool confirmed = co_await UiBridge::instance().confirm(
        QStringLiteral("退出登录"), QStringLiteral("确定要退出登录吗？"), QStringLiteral("确定"), false);
    if (!confirmed)
        co_return;
    if (SyncUtils::isSyncing().value()) {
        UiBridge::toast(QStringLiteral("正在同步，请稍后重试"));
        co_return;
    }
    bool pending = true;
    {
        const auto loading = UiBridge::instance().showLoading(QStringLiteral("正在检查同步数据，并退出登录……"), false);
        co_await QCoro::sleepFor(300ms);
        co_await ArticleHelper::flushPendingSaves();
        co_await SyncUtils::pushSync(false);
        pending = co_await SyncHelper::checkDbNeedPush();
        loading->dismiss();
    }
    if (pending) {
        co_await UiBridge::instance().showMessage(QStringLiteral("退出登录失败"),
            QStringLiteral("您有本地修改信息未同步至云端，请先同步后重试"), QStringLiteral("知道了"), true);
        co_return;
    }
    try {
        co_await _exitLogin();
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "sign-out failed:" << e.what();
        const auto *db = dynamic_cast<const DbError *>(&e);
        UiBridge::toast(db ? db->userMessage() : QString::fromUtf8(e.what()));
        co_return;
    }
    co_await QCoro::sleepFor(500ms);
    UiBridge::toast(QStringLiteral("退出登录成功"));
}

QString UserUtils::getLoginType()
{
    if (!hasLogin())
        return QStringLiteral("未登录");
    const User &user = *current().value();
    if (!user.qqUnionid.isEmpty())
        return QStringLiteral("QQ");
    if (!user.wxUnionid.isEmpty())
        return QStringLiteral("微信");
    if (!user.phone.isEmpty()) {
        if (user.phone.size() < 4)
            return QStringLiteral("手机号") + user.phone;
        return QStringLiteral("手机号") + user.phone.left(3) + QStringLiteral("****") + user.phone.right(4);
    }
    if (!user.appleUid.isEmpty())
        return QStringLiteral("Apple");
    return QStringLiteral("未知");
}

void UserUtils::copyUserId()
{
    if (!hasLogin()) {
        UiBridge::toast(QStringLiteral("请先登录"));
        return;
    }
    ClipboardUtils::copy(QString::number(current().value()->id));
    UiBridge::toast(QStringLiteral("复制成功"));
}

QCoro::Task<> UserUtils::changeLoginType()
{
    const QString text = QStringLiteral("1.多种登录方式互相独立，暂不支持同时绑定，如需变更绑定请联系客服处理。\n"
                                        "2.联系客服可以通过官方邮箱（")
        + QString::fromLatin1(supportEmail)
        + QStringLiteral("）或微信公众号（墨舟），我们会在最多7个工作日内为您处理，并在处理完成后及时回复处理结果。");
    co_await UiBridge::instance().showMessage(QStringLiteral("变更登录方式"), text, QStringLiteral("确定"), true);
}

QCoro::Task<> UserUtils::modifyNickName()
{
    const std::optional<User> &user = current().value();
    co_await UiBridge::instance().input(QStringLiteral("修改昵称"), QStringLiteral("请输入昵称"),
        user ? user->nickName : QString(), QStringLiteral("确认修改"),
        [](QString text) { return submitNickName(std::move(text)); });
}

QCoro::Task<> UserUtils::modifyAvatar()
{
    const QString picture = co_await (s_avatarPicker ? s_avatarPicker() : pickSquare());
    if (picture.isEmpty())
        co_return;
    const Result<QString> uploaded = co_await Api::uploadFile(picture);
    if (!uploaded.isSuccess()) {
        UiBridge::toast(QStringLiteral("头像上传失败：") + uploaded.msg);
        co_return;
    }
    const Result<QString> changed = co_await Api::updateAvatar(*uploaded.data);
    if (!changed.isSuccess()) {
        UiBridge::toast(changed.msg);
        co_return;
    }
    UiBridge::toast(QStringLiteral("修改成功"));
    co_await refreshUser();
}

void UserUtils::setAvatarPicker(AvatarPicker picker)
{
    s_avatarPicker = std::move(picker);
}
