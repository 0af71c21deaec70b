/*
 * Drives UserUtils from sign-in through refresh and profile edits to sign-out, against the test
 * server held by the fixture. init builds a new SyncFixture for each test or row; a test then
 * signs in or plants a stored record, calls UserUtils and compares what is left in memory, in the
 * preference file, in the credential store and in the log of dialogs and toasts. Server replies
 * and dialog answers have to be scripted before the call that uses them. Static switches are not
 * part of the fixture, so cleanup puts them back.
 */
#include "test_user_utils.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTest>

#include "core/database/app_db.h"
#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/setting/book_prefs.h"
#include "core/setting/quick_words_setting.h"
#include "core/setting/sp_utils.h"
#include "core/sync/sync_utils.h"
#include "core/user/credential_store.h"
#include "core/user/user_utils.h"
#include "core/utils/history_utils.h"
#include "core/utils/path_utils.h"
#include "core/utils/task_utils.h"

namespace {

QString path(const char *call)
{
    return AppServer::path(QString::fromLatin1(call));
}

// Reads the bytes on disk instead of asking SpUtils, so a test sees what was really written. A
// file that cannot be opened gives an empty array and so counts as holding nothing.
QByteArray preferenceFile()
{
    QFile file(SpUtils::filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives only the status, which is enough to tell a removed secret (NotFound) from one still kept
// (Ok).
CredentialResult::Status storedSecret(const char *key)
{
    return await(CredentialStore::read(QString::fromLatin1(key))).status;
}

// The result is dereferenced at once, so the insert has to succeed. A new book is marked
// SyncMark::add, which gives the sign-out tests their pending change.
Book addBook(const QString &name)
{
    return *await(BookHelper::insert(name, QString(), QString(), QString(), false, false));
}

// Wraps a text as the task an avatar picker must return. The text is taken by value so that the
// coroutine keeps its own copy and does not depend on the caller's variable.
QCoro::Task<QString> answer(QString text)
{
    co_return text;
}

// Called afresh for each check, because refresh, reload and sign-out change the current user in
// between.
const std::optional<User> &current()
{
    return UserUtils::user().value();
}

} // namespace

void TestUserUtils::init()
{
    m_fx = std::make_unique<SyncFixture>();
}

// QtTest calls this after a failed test too, so the switches never leak into the next one.
// Replacing the picker also drops the lambda of the profile test, which refers to a local variable
// of that test.
void TestUserUtils::cleanup()
{
    CredentialStore::setReadsFindNothing(false);
    UserUtils::setAvatarPicker({});
    m_fx.reset();
}

void TestUserUtils::secretsLiveOnlyInTheCredentialStore()
{
    QVERIFY(!UserUtils::hasLogin());
    const User user = m_fx->signIn({{QStringLiteral("phone"), QStringLiteral("13800138000")}});
    QVERIFY(UserUtils::hasLogin());
    QCOMPARE(current()->token, user.token);

    // The preference holds the record, never the two secrets.
    const QByteArray stored = preferenceFile();
    // This check comes first because it shows that the file was read and holds the record. Without
    // it the two checks below would also pass on an empty file.
    QVERIFY(stored.contains(user.nickName.toUtf8()));
    QVERIFY(!stored.contains(user.token.toUtf8()));
    QVERIFY(!stored.contains(user.password.toUtf8()));
    QCOMPARE(await(CredentialStore::read(QString::fromLatin1(UserUtils::tokenKey))).value, user.token);
    QCOMPARE(await(CredentialStore::read(QString::fromLatin1(UserUtils::passwordKey))).value, user.password);

    // The next start joins them again, and every request carries the token as it is.
    UserUtils::user().setForced(std::nullopt);
    // With the user in memory cleared, reload can only build it from the preference and the
    // credential store. Comparing the whole user then shows that the record and both secrets were
    // joined.
    await(UserUtils::reload());
    QCOMPARE(current(), std::optional<User>(user));
    await(UserUtils::refreshUser());
    QCOMPARE(m_fx->http().lastRequest(path("user/get")).header("Authorization"), user.token.toUtf8());

    // Signing out with nothing pending removes both places and restarts the screens.
    addBook(QStringLiteral("书"));
    // One answer for the one confirm dialog. A dialog without a scripted answer counts as
    // cancelled, as the refusal test further down uses.
    m_fx->ui().confirmAnswers = {true};
    await(UserUtils::checkSyncAndExitLogin());
    QVERIFY(!UserUtils::hasLogin());
    QVERIFY(!current());
    QCOMPARE(storedSecret(UserUtils::tokenKey), CredentialResult::Status::NotFound);
    QCOMPARE(storedSecret(UserUtils::passwordKey), CredentialResult::Status::NotFound);
    QVERIFY(!preferenceFile().contains("nickName"));
    QVERIFY(SyncFixture::allMarks().isEmpty());
    QCOMPARE(m_fx->restarts(), 1);
    QCOMPARE(m_fx->uiLog(),
        (QStringList{QStringLiteral("confirm:退出登录|确定要退出登录吗？"),
            QStringLiteral("loading:正在检查同步数据，并退出登录……"),
            QStringLiteral("dismiss:正在检查同步数据，并退出登录……"), QStringLiteral("toast:退出登录成功")}));
    // The book went to the server before the tables were emptied.
    QCOMPARE(m_fx->sync().liveRows(user.id, QStringLiteral("books")).size(), 1);
    // Requests no longer carry a token.
    QCOMPARE(UserUtils::token(), QString());
}

// Plants the complete record, secrets included, straight under prefKey. The token is first shown
// to be in the file, so its absence afterwards is the work of reload, which must move it to the
// credential store and not merely delete it.
void TestUserUtils::plainRecordOfAnOlderVersionMovesItsSecrets()
{
    const QJsonObject record = m_fx->app().addUser({});
    const User user = *User::fromMap(record);
    await(SpUtils::putString(QString::fromLatin1(UserUtils::prefKey), user.toJsonStr()));
    QVERIFY(preferenceFile().contains(user.token.toUtf8()));

    await(UserUtils::reload());
    QCOMPARE(current(), std::optional<User>(user));
    QVERIFY(!preferenceFile().contains(user.token.toUtf8()));
    QVERIFY(!preferenceFile().contains(user.password.toUtf8()));
    QCOMPARE(await(CredentialStore::read(QString::fromLatin1(UserUtils::tokenKey))).value, user.token);
}

void TestUserUtils::signInWhoseTokenCannotBeReadBackLastsThisRun()
{
    CredentialStore::setReadsFindNothing(true);
    const QJsonObject record = m_fx->app().addUser({});
    const User user = *User::fromMap(record);
    // A false result does not mean that the sign-in failed. It says the token could not be read
    // back from the store, while the user stays signed in with the token held in memory.
    QVERIFY(!await(UserUtils::saveUserToLocal(user)));
    QVERIFY(UserUtils::hasLogin());
    QCOMPARE(UserUtils::token(), user.token);
    await(UserUtils::refreshUser());
    QCOMPARE(m_fx->http().lastRequest(path("user/get")).header("Authorization"), user.token.toUtf8());

    // Within the run the record read again keeps the token of the sign-in.
    await(UserUtils::reload());
    QCOMPARE(current(), std::optional<User>(user));
}

// Two ways to the same end: in the first row the store finds nothing at all, in the second it
// works but this test has saved no token to it.
void TestUserUtils::startWithoutReadableTokenSignsOut_data()
{
    QTest::addColumn<bool>("storeFindsNothing");
    QTest::newRow("store keeps nothing") << true;
    QTest::newRow("token never stored") << false;
}

void TestUserUtils::startWithoutReadableTokenSignsOut()
{
    QFETCH(bool, storeFindsNothing);
    // The record an earlier run left behind, its token never readable.
    const User earlier = *User::fromMap(m_fx->app().addUser({}));
    // Builds what the preference normally holds, a record without token and password. There was no
    // sign-in during this run either, so unlike in the test above no token in memory can fill the
    // gap.
    QJsonObject bare = earlier.toMap();
    bare.remove(QStringLiteral("token"));
    bare.remove(QStringLiteral("password"));
    await(SpUtils::putString(QString::fromLatin1(UserUtils::prefKey), QString::fromUtf8(QJsonDocument(bare).toJson())));
    CredentialStore::setReadsFindNothing(storeFindsNothing);

    await(UserUtils::reload());
    QVERIFY(!UserUtils::hasLogin());
    QVERIFY(!current());
    QCOMPARE(UserUtils::token(), QString());
    QCOMPARE(SpUtils::getString(QString::fromLatin1(UserUtils::prefKey), QString()), QString());
    // Looks for the digits of the id in the raw file, so that a record left under another key
    // would be noticed as well.
    QVERIFY(!preferenceFile().contains(QByteArray::number(earlier.id)));
}

void TestUserUtils::refreshStoresTheRecordAndSignsOutAFrozenAccount()
{
    const User user = m_fx->signIn();
    // Changes the server's record only; the new name can reach the current user through
    // refreshUser alone.
    m_fx->app().users[user.id].insert(QStringLiteral("nickName"), QStringLiteral("新名字"));
    await(UserUtils::refreshUser());
    QCOMPARE(current()->nickName, QStringLiteral("新名字"));
    QVERIFY(preferenceFile().contains("新名字"));

    // A record without its secrets keeps the ones of this sign-in.
    QJsonObject bare = m_fx->app().users.value(user.id);
    bare.remove(QStringLiteral("token"));
    bare.remove(QStringLiteral("password"));
    bare.insert(QStringLiteral("avatar"), QStringLiteral("https://example.invalid/a.png"));
    // A scripted reply serves one request. Later requests to the same path get the test server's
    // ordinary answer again, so each special case needs its own script call.
    m_fx->http().script(path("user/get"), TestReply::answer(0, QStringLiteral("成功"), bare));
    await(UserUtils::refreshUser());
    QCOMPARE(current()->avatar, QStringLiteral("https://example.invalid/a.png"));
    QCOMPARE(current()->token, user.token);

    // A failed refresh changes nothing.
    m_fx->http().script(path("user/get"), TestReply::withStatus(502));
    await(UserUtils::refreshUser());
    QCOMPARE(current()->nickName, QStringLiteral("新名字"));

    // Frozen: signed out without sending anything, then told so.
    addBook(QStringLiteral("没发出去的书"));
    // The number 1 is read as frozen by User::fromMap. The book added above is still unsent, so
    // the zero count of exchanges below shows that this sign-out skips the upload.
    m_fx->app().users[user.id].insert(QStringLiteral("frozen"), 1);
    await(UserUtils::refreshUser());
    QVERIFY(!UserUtils::hasLogin());
    QVERIFY(SyncFixture::allMarks().isEmpty());
    QCOMPARE(m_fx->restarts(), 1);
    QCOMPARE(m_fx->http().countTo(path("sync/all/v2")), 0);
    QCOMPARE(m_fx->uiLog().last(), QStringLiteral("message:提示|此账号已注销！"));
    QCOMPARE(storedSecret(UserUtils::tokenKey), CredentialResult::Status::NotFound);
}

void TestUserUtils::answerAfterSignOutOrSwitchWritesNothing()
{
    const User first = m_fx->signIn();
    QJsonObject changed = m_fx->app().users.value(first.id);
    changed.insert(QStringLiteral("nickName"), QStringLiteral("迟到的名字"));

    // Signed out while the answer is on its way.
    m_fx->http().script(path("user/get"), TestReply::answer(0, QStringLiteral("成功"), changed).delayedBy(400));
    bool done = false;
    // Started without waiting, so that the test can sign out while the request is open. The flag
    // is passed as a parameter because a capture would live in the temporary lambda, which is gone
    // once this statement ends, while the coroutine is still suspended.
    [](bool &finished) -> QCoro::Task<> {
        co_await UserUtils::refreshUser();
        finished = true;
    }(done);
    // Waits until the request has reached the server. Signing out earlier could stop it from being
    // sent, and there would be no late answer to test; the delay of 400 ms leaves time for the
    // sign-out.
    QTRY_COMPARE(m_fx->http().countTo(path("user/get")), 1);
    await(UserUtils::_exitLogin());
    // Only after refreshUser has finished has the late answer been handled. Checking earlier would
    // pass before it had a chance to write anything.
    QTRY_VERIFY(done);
    QVERIFY(!current());
    QVERIFY(!preferenceFile().contains("迟到的名字"));
    QCOMPARE(storedSecret(UserUtils::tokenKey), CredentialResult::Status::NotFound);

    // Another account signed in while the answer (about the account before it) is on its way.
    const User before = m_fx->signIn();
    changed = m_fx->app().users.value(before.id);
    changed.insert(QStringLiteral("nickName"), QStringLiteral("迟到的名字"));
    m_fx->http().script(path("user/get"), TestReply::answer(0, QStringLiteral("成功"), changed).delayedBy(400));
    done = false;
    [](bool &finished) -> QCoro::Task<> {
        co_await UserUtils::refreshUser();
        finished = true;
    }(done);
    // The count goes on from the first half of the test, so this request is the second one.
    QTRY_COMPARE(m_fx->http().countTo(path("user/get")), 2);
    const User second = m_fx->signIn();
    QTRY_VERIFY(done);
    // Here somebody is signed in when the answer arrives, so checking for a login would not be
    // enough: the answer must be dropped because it belongs to another account.
    QCOMPARE(current(), std::optional<User>(second));
    QVERIFY(!preferenceFile().contains("迟到的名字"));
}

void TestUserUtils::signOutRefusesWhileChangesRemain()
{
    const User user = m_fx->signIn();
    const Book book = addBook(QStringLiteral("书"));

    // Cancelled: nothing happens.
    await(UserUtils::checkSyncAndExitLogin());
    QCOMPARE(m_fx->uiLog(), QStringList{QStringLiteral("confirm:退出登录|确定要退出登录吗？")});

    // An exchange is running.
    m_fx->ui().log.clear();
    m_fx->ui().confirmAnswers = {true};
    // Sets the flag by hand in place of a real exchange. It has to be cleared again before the
    // next step, which would otherwise be refused for this reason and never reach the scripted
    // 503.
    SyncUtils::isSyncing().set(true);
    await(UserUtils::checkSyncAndExitLogin());
    SyncUtils::isSyncing().set(false);
    QCOMPARE(m_fx->uiLog().last(), QStringLiteral("toast:正在同步，请稍后重试"));

    // The changes cannot be sent.
    m_fx->ui().log.clear();
    m_fx->ui().confirmAnswers = {true};
    m_fx->http().script(path("sync/all/v2"), TestReply::withStatus(503));
    await(UserUtils::checkSyncAndExitLogin());
    QCOMPARE(m_fx->uiLog(),
        (QStringList{QStringLiteral("confirm:退出登录|确定要退出登录吗？"),
            QStringLiteral("loading:正在检查同步数据，并退出登录……"),
            QStringLiteral("dismiss:正在检查同步数据，并退出登录……"),
            QStringLiteral("message:退出登录失败|您有本地修改信息未同步至云端，请先同步后重试")}));
    QVERIFY(UserUtils::hasLogin());
    // The mark is still add, so a later exchange can send the book. Together with the kept token
    // and zero restarts, this shows that the refused sign-out left the session as it was.
    QCOMPARE(SyncFixture::stored<Book>(book.id)->sync, SyncMark::add);
    QCOMPARE(storedSecret(UserUtils::tokenKey), CredentialResult::Status::Ok);
    QCOMPARE(m_fx->restarts(), 0);
    QCOMPARE(current()->id, user.id);
}

void TestUserUtils::signOutSendsPendingSavesFirst()
{
    const User user = m_fx->signIn();
    const Book book = addBook(QStringLiteral("书"));
    const Article chapter
        = *await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("第一章"), book.id, QString(), false));
    // Sends the book and the chapter first, so that the text saved below is the only change left
    // for the sign-out to deliver.
    QVERIFY(await(SyncUtils::syncAll(false)));

    // A save still on its way when the user signs out.
    TaskUtils::fireAndForget(ArticleHelper::updateText(chapter.id, QStringLiteral("最后一句")), QStringLiteral("save"));
    // The save is not awaited here. Sign-out must let it finish, then send it, then empty the
    // tables; in any other order the sentence would be missing on the server or a row would
    // remain.
    m_fx->ui().confirmAnswers = {true};
    await(UserUtils::checkSyncAndExitLogin());
    QVERIFY(!UserUtils::hasLogin());
    const QJsonObject onServer = m_fx->sync().row(user.id, QStringLiteral("articles"), chapter.id);
    QCOMPARE(onServer.value(QStringLiteral("text")).toString(), QStringLiteral("最后一句"));
    QVERIFY(SyncFixture::allRows<Article>().isEmpty());
}

// Both ways out must remove the books and what belongs to them. They differ in the search history,
// which is cleared when the account is closed and kept on a plain sign-out.
void TestUserUtils::signOutLeavesNothingOfTheBooks_data()
{
    QTest::addColumn<bool>("closeAccount");
    QTest::newRow("account closed") << true;
    QTest::newRow("signed out") << false;
}

void TestUserUtils::signOutLeavesNothingOfTheBooks()
{
    QFETCH(bool, closeAccount);
    m_fx->signIn();
    // What the writer made: a book with a cover, a chapter with its history, quick phrases, open tabs, a search.
    const QString picture = QDir(m_fx->env().root()).filePath(QStringLiteral("picked.jpg"));
    QFile source(picture);
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("JPEG 封面像素");
    source.close();
    const QString cover = BookHelper::copyCover(picture);
    QVERIFY(QFile::exists(cover));
    const Book book = *await(
        BookHelper::insert(QStringLiteral("雾港秘密书名"), QStringLiteral("某"), QString(), cover, false, false));
    const Article chapter
        = *await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("第一章"), book.id, QString(), false));
    await(ArticleHelper::updateText(chapter.id, QStringLiteral("灯塔下的暗号是三声鸟鸣")));
    // The second save replaces the first sentence, so the earlier one is no longer the chapter's
    // text. Both are searched for below, because deleting the current text alone is not enough.
    await(ArticleHelper::updateText(chapter.id, QStringLiteral("改写过的句子")));
    QuickWordsSetting phrases(book.id);
    await(phrases.add(QStringLiteral("私人快捷短语")));
    await(SpUtils::putString(BookPrefs::tabIdsKey(book.id), chapter.id));
    await(SpUtils::putString(BookPrefs::tabCurIdKey(book.id), chapter.id));
    await(HistoryUtils::add(QStringLiteral("搜过的词语")));

    if (closeAccount)
        await(UserUtils::exitLoginByDeleteAccount());
    else
        await(UserUtils::_exitLogin());
    QVERIFY(!UserUtils::hasLogin());

    // Every file of the data folder (the preferences among them) and of the database's folder (the database and
    // its journal), read as it is on the disk.
    QStringList texts{QStringLiteral("雾港秘密书名"), QStringLiteral("灯塔下的暗号是三声鸟鸣"),
        QStringLiteral("改写过的句子"), QStringLiteral("私人快捷短语")};
    if (closeAccount)
        texts << QStringLiteral("搜过的词语");
    const QString database = AppDb::path();
    QVERIFY(!database.isEmpty());
    bool databaseRead = false;
    int read = 0;
    for (const QString &folder : {PathUtils::appDir(), QFileInfo(database).absolutePath()}) {
        // Hidden and system files are listed too, since a plain QDir::Files filter would pass over
        // them.
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            ++read;
            // Canonical paths are compared, so a link or a different spelling of the folder still
            // matches the database file.
            databaseRead
                = databaseRead || QFileInfo(file).canonicalFilePath() == QFileInfo(database).canonicalFilePath();
            for (const QString &text : texts) {
                // The text is searched for in both encodings it may be stored in. The book name
                // has 6 characters, which makes 12 bytes here in the machine's byte order and 18
                // bytes in UTF-8.
                const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
                QVERIFY2(!bytes.contains(text.toUtf8()) && !bytes.contains(utf16),
                    qPrintable(file.fileName() + QStringLiteral(" holds ") + text));
            }
        }
    }
    // These two checks prove that the search had something to search: with an empty or wrong
    // folder the loop above would pass without reading the database.
    QVERIFY(read > 1);
    QVERIFY(databaseRead);
    QVERIFY(!QFile::exists(cover));
    QVERIFY(!SpUtils::getString(BookPrefs::tabIdsKey(book.id), QString()).contains(chapter.id));
    QVERIFY(!SpUtils::getString(BookPrefs::tabCurIdKey(book.id), QString()).contains(chapter.id));
    // Expects an empty list exactly when the account was closed.
    QCOMPARE(HistoryUtils::getList().isEmpty(), closeAccount);
}

void TestUserUtils::profileEditsReportTheServersAnswer()
{
    const User user = m_fx->signIn();

    // Nick name: a refused text keeps the dialog open, an accepted one closes it.
    m_fx->http().script(path("user/updateNickName"), TestReply::answer(1003, QStringLiteral("昵称不可用")));
    // Two answers for a single dialog: the first meets the scripted refusal, the second the
    // server's ordinary reply. The log below shows one input entry and two confirmations, so the
    // dialog was not opened again.
    m_fx->ui().inputAnswers = {QStringLiteral("坏名"), QStringLiteral("好名")};
    await(UserUtils::modifyNickName());
    QCOMPARE(m_fx->uiLog(),
        (QStringList{QStringLiteral("input:修改昵称|") + user.nickName, QStringLiteral("inputConfirm:坏名"),
            QStringLiteral("toast:昵称不可用"), QStringLiteral("inputConfirm:好名"),
            QStringLiteral("toast:修改成功")}));
    // Polls instead of checking once, which allows the new name to arrive after modifyNickName has
    // returned.
    QTRY_COMPARE(current()->nickName, QStringLiteral("好名"));

    // Avatar: cancelled, failed upload, then uploaded and set.
    QString picked;
    // The picker reads the variable by reference at each call, so one picker serves all three
    // steps: the variable is unset for the cancelled one and holds the file's path for the other
    // two.
    UserUtils::setAvatarPicker([&picked] { return answer(picked); });
    m_fx->ui().log.clear();
    await(UserUtils::modifyAvatar());
    QVERIFY(m_fx->uiLog().isEmpty());

    picked = QDir(m_fx->env().root()).filePath(QStringLiteral("avatar.png"));
    QFile file(picked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("avatar bytes");
    file.close();
    m_fx->http().script(path("oss/upload"), TestReply::answer(413, QStringLiteral("文件过大")));
    await(UserUtils::modifyAvatar());
    QCOMPARE(m_fx->uiLog(), QStringList{QStringLiteral("toast:头像上传失败：文件过大")});

    m_fx->ui().log.clear();
    await(UserUtils::modifyAvatar());
    QCOMPARE(m_fx->uiLog(), QStringList{QStringLiteral("toast:修改成功")});
    // The server must have received the file's own bytes, and the avatar now set must be an
    // address on that server, not the local path.
    QCOMPARE(m_fx->app().uploads.last().body, QByteArray("avatar bytes"));
    QVERIFY(current()->avatar.startsWith(m_fx->http().baseUrl().toString()));

    // The id goes to the clipboard only while signed in.
    m_fx->ui().log.clear();
    UserUtils::copyUserId();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::number(user.id));
    await(UserUtils::_exitLogin());
    // Clears the id copied above, otherwise the check after the refused copy would find the old
    // text.
    QGuiApplication::clipboard()->clear();
    UserUtils::copyUserId();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QCOMPARE(m_fx->uiLog(), (QStringList{QStringLiteral("toast:复制成功"), QStringLiteral("toast:请先登录")}));
}

void TestUserUtils::loginTypeNamesTheSignInMethod_data()
{
    QTest::addColumn<QJsonObject>("fields"); // empty: nobody signed in
    QTest::addColumn<QString>("expected");
    QTest::newRow("signed out") << QJsonObject() << QStringLiteral("未登录");
    // With two identities present, QQ wins over the phone number.
    QTest::newRow("QQ before phone") << QJsonObject{{QStringLiteral("qqUnionid"), QStringLiteral("q")},
        {QStringLiteral("phone"), QStringLiteral("13800138000")}}
                                     << QStringLiteral("QQ");
    QTest::newRow("WeChat") << QJsonObject{{QStringLiteral("wxUnionid"), QStringLiteral("w")}}
                            << QStringLiteral("微信");
    // An 11-digit number keeps its first three and last four digits, with four asterisks between.
    // The next row has only three digits and is shown in full.
    QTest::newRow("phone") << QJsonObject{{QStringLiteral("phone"), QStringLiteral("13800138000")}}
                           << QStringLiteral("手机号138****8000");
    QTest::newRow("short phone") << QJsonObject{{QStringLiteral("phone"), QStringLiteral("110")}}
                                 << QStringLiteral("手机号110");
    QTest::newRow("Apple") << QJsonObject{{QStringLiteral("appleUid"), QStringLiteral("a")}} << QStringLiteral("Apple");
    // A record with none of the known identities still counts as signed in, so the answer differs
    // from that of the first row.
    QTest::newRow("unknown") << QJsonObject{{QStringLiteral("source"), QStringLiteral("x")}} << QStringLiteral("未知");
}

void TestUserUtils::loginTypeNamesTheSignInMethod()
{
    QFETCH(QJsonObject, fields);
    QFETCH(QString, expected);
    // Without fields nobody signs in, which is the state the first row needs.
    if (!fields.isEmpty())
        m_fx->signIn(fields);
    QCOMPARE(UserUtils::getLoginType(), expected);
}
