/*
 * Works the user page and the account deletion from the outside. A test signs in through the sync
 * fixture, presses widgets by object name, and compares toasts, dialogs, requests, server records
 * and stored credentials with what it expects. An answer scripted for a path is set before the
 * press that sends the request and serves one request; later ones get the server's ordinary
 * answer. Because requests run asynchronously, the visible outcome is polled first and the
 * remaining state is read once it has appeared.
 */
#include "test_user_page_desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextEdit>

#include "core/helper/book_helper.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/user/user_utils.h"
#include "core/utils/task_utils.h"
#include "core/utils/time_utils.h"
#include "desktop/user_page_desktop.h"
#include "pages/delete_account_page/delete_account_dialog.h"
#include "pages/delete_account_page/delete_account_page.h"
#include "widgets/ov_image/ov_avatar.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_toast/toast_utils.h"

namespace {

// Turns the short name of a call into the server path, the key under which requests are scripted,
// counted and looked up.
QString path(const char *call)
{
    return AppServer::path(QString::fromLatin1(call));
}

// Gives an empty string while the row is absent, so that QTRY_COMPARE can wait for the row to
// appear instead of reading through a null pointer.
QString valueOf(AccountFixture &f, const char *label)
{
    auto *text = f.find<OvText>(QStringLiteral("userValue_") + QString::fromUtf8(label));
    return text ? text->text() : QString();
}

void typeInto(OvTextField *field, const QString &text)
{
    QVERIFY(field);
    // Chinese arrives as the input method commits it.
    field->edit()->setFocus();
    // The commit goes in as one event at the cursor and does not clear what the field holds, so
    // callers empty the field first.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field->edit(), &event);
}

// Looks only at the top route. The result is empty when something other than a message lies there,
// which lets callers poll until the message arrives.
QString messageOnTop(AccountFixture &f)
{
    auto *text = f.findOnTop<QTextEdit>(QStringLiteral("ovMessageText"));
    return text ? text->toPlainText() : QString();
}

// The account entry kept in the preferences, or an empty string when there is none. The sign-out
// tests use it to tell whether the user was forgotten.
QString preference()
{
    return SpUtils::getString(QString::fromLatin1(UserUtils::prefKey), QString());
}

} // namespace

void TestUserPageDesktop::init()
{
    m_f = std::make_unique<AccountFixture>();
}

void TestUserPageDesktop::cleanup()
{
    // Needed above all after pagesInLightAndDark(), whose last round leaves dark mode set.
    await(SettingUtils::themeMode().setValue(ThemeMode::System));
    m_f.reset();
}

void TestUserPageDesktop::showPage()
{
    // The page becomes the second route, above the root. That is why the tests expect a
    // routeCount() of 2 whenever no dialog or further page is open.
    m_f->navigator()->pushPage(new UserPageDesktop);
    TestWindow::settle();
}

void TestUserPageDesktop::showsTheAccount()
{
    // The page is opened before the sign-in on purpose: it has to change from signed out to the
    // account without being opened again.
    showPage();
    QTRY_VERIFY(m_f->find(QStringLiteral("userPageSignedOut")));

    const User user = m_f->sync().signIn({{QStringLiteral("nickName"), QStringLiteral("青山")},
        {QStringLiteral("phone"), QStringLiteral("13812345678")}});
    QTRY_COMPARE(valueOf(*m_f, "昵称"), QStringLiteral("青山"));
    // The phone number keeps its first three and last four digits: 13812345678 becomes
    // 138****5678.
    QCOMPARE(valueOf(*m_f, "登录方式"), QStringLiteral("手机号138****5678"));
    QCOMPARE(valueOf(*m_f, "用户ID"), QString::number(user.id));
    QCOMPARE(valueOf(*m_f, "注册日期"), TimeUtils::msToStr(user.createTime, u"yyyy-MM-dd"));
    // No address: the default picture.
    QVERIFY(!m_f->find<OvAvatar>(QStringLiteral("userAvatar"))->showsAddress());

    QVERIFY(m_f->click(QStringLiteral("userButton_复制")));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::number(user.id));
    QTRY_COMPARE(AccountFixture::toast(), QStringLiteral("复制成功"));

    QVERIFY(m_f->click(QStringLiteral("userButton_变更")));
    QTRY_VERIFY(messageOnTop(*m_f).contains(QStringLiteral("7个工作日")));
    QVERIFY(m_f->clickOnTop(QStringLiteral("ovDialogConfirmButton")));
    // Confirming only closes the message, which brings the count back from 3 to 2.
    QTRY_COMPARE(m_f->routeCount(), 2);
}

void TestUserPageDesktop::nickNameIsCheckedThenSent()
{
    m_f->sync().signIn({{QStringLiteral("nickName"), QStringLiteral("旧名")}});
    showPage();
    QVERIFY(m_f->click(QStringLiteral("userButton_修改")));
    QTRY_VERIFY(m_f->findOnTop<OvTextField>(QStringLiteral("ovInputField")));
    auto *field = m_f->findOnTop<OvTextField>(QStringLiteral("ovInputField"));
    // The dialog starts with the present name, so the user edits it instead of typing it anew.
    QCOMPARE(field->controller()->text(), QStringLiteral("旧名"));
    TestWindow::settle();
    m_f->shot(QStringLiteral("user_nick_name_dialog"));

    // Blanks alone are asked for again without a request.
    field->controller()->setText(QStringLiteral("  "));
    QVERIFY(m_f->clickOnTop(QStringLiteral("ovDialogConfirmButton")));
    QTRY_COMPARE(AccountFixture::toast(), QStringLiteral("请输入昵称"));
    QCOMPARE(m_f->http().countTo(path("user/updateNickName")), 0);

    // The server refuses: its message, the dialog stays.
    m_f->http().script(path("user/updateNickName"), TestReply::answer(1003, QStringLiteral("昵称含有敏感词")));
    field->controller()->setText(QStringLiteral("坏名"));
    QVERIFY(m_f->clickOnTop(QStringLiteral("ovDialogConfirmButton")));
    QTRY_COMPARE(AccountFixture::toast(), QStringLiteral("昵称含有敏感词"));
    // The dialog must survive the refusal, also because the next step goes on using the field
    // pointer taken from it.
    QVERIFY(m_f->findOnTop<OvTextField>(QStringLiteral("ovInputField")));

    // Accepted: the dialog closes and the page shows the refreshed record.
    field->controller()->setText(QString());
    typeInto(field, QStringLiteral("新名"));
    QVERIFY(m_f->clickOnTop(QStringLiteral("ovDialogConfirmButton")));
    QTRY_COMPARE(valueOf(*m_f, "昵称"), QStringLiteral("新名"));
    QTRY_COMPARE(m_f->routeCount(), 2);
    // Reads the body of the request, so the name is known to have been sent as typed and not only
    // shown on the page.
    QCOMPARE(m_f->http().lastRequest(path("user/updateNickName")).json().value(QStringLiteral("nickName")),
        QStringLiteral("新名"));

    // A dialog closed while its request runs: the answer still lands, and closes nothing else.
    QVERIFY(m_f->click(QStringLiteral("userButton_修改")));
    QTRY_VERIFY(m_f->findOnTop<OvTextField>(QStringLiteral("ovInputField")));
    // The delay of 400 ms leaves time to press again and to close the dialog before the answer
    // comes.
    m_f->http().script(path("user/updateNickName"), TestReply::answer(0, QString(), QString()).delayedBy(400));
    m_f->findOnTop<OvTextField>(QStringLiteral("ovInputField"))->controller()->setText(QStringLiteral("慢名"));
    // The change accepted above may have left the same text behind. Without clearing it, the wait
    // for the toast below could end before the slow answer arrives.
    ToastUtils::clearToast();
    QVERIFY(m_f->clickOnTop(QStringLiteral("ovDialogConfirmButton")));
    QVERIFY(m_f->clickOnTop(QStringLiteral("ovDialogConfirmButton"))); // a second press while busy: ignored
    m_f->navigator()->removeRoute(m_f->navigator()->topRoute());
    QTRY_COMPARE(AccountFixture::toast(), QStringLiteral("修改成功"));
    // Three requests in all: the refused one, the accepted one and the slow one. The blank name
    // and the second press added none.
    QCOMPARE(m_f->http().countTo(path("user/updateNickName")), 3);
    // If the late answer closed whatever lies on top, the user page would go and the count would
    // be 1.
    QCOMPARE(m_f->routeCount(), 2);
}

void TestUserPageDesktop::avatarGoesThroughTheCropDialog()
{
    m_f->sync().signIn();
    showPage();
    const QString picture = QDir(m_f->sync().env().root()).filePath(QStringLiteral("portrait.png"));
    // Wider than high, so that an upload without cropping could not pass for a square.
    QImage wide(300, 200, QImage::Format_RGB32);
    wide.fill(QColor(0x3366CC));
    QVERIFY(wide.save(picture));

    // Cancelled at the file dialog: nothing happens.
    m_f->pickImage(std::nullopt);
    QVERIFY(m_f->click(QStringLiteral("userAvatarButton")));
    TestWindow::settle();
    QCOMPARE(m_f->routeCount(), 2);

    // A failed upload is told.
    m_f->pickImage(picture);
    // The refusal serves one upload only. The picked picture stays chosen, so the second round
    // below starts with just the click.
    m_f->http().script(path("oss/upload"), TestReply::answer(413, QStringLiteral("文件过大")));
    QVERIFY(m_f->click(QStringLiteral("userAvatarButton")));
    QTRY_VERIFY(m_f->findOnTop(QStringLiteral("cropImageDialog")));
    QVERIFY(m_f->clickOnTop(QStringLiteral("cropConfirm")));
    QTRY_COMPARE(AccountFixture::toast(), QStringLiteral("头像上传失败：文件过大"));
    // The refused upload must leave nothing on the server, which also makes the count of 1 below
    // belong to the second round alone.
    QVERIFY(m_f->app().uploads.isEmpty());

    // Cropped to a square, uploaded, set, and shown from the server without the sign-in header.
    QVERIFY(m_f->click(QStringLiteral("userAvatarButton")));
    QTRY_VERIFY(m_f->findOnTop(QStringLiteral("cropImageDialog")));
    m_f->shot(QStringLiteral("user_avatar_crop"));
    QVERIFY(m_f->clickOnTop(QStringLiteral("cropConfirm")));
    QTRY_COMPARE(AccountFixture::toast(), QStringLiteral("修改成功"));
    QCOMPARE(m_f->app().uploads.size(), 1);
    QImage uploaded;
    QVERIFY(uploaded.loadFromData(m_f->app().uploads.first().body));
    // The square is as large as the shorter side allows: min(300, 200) gives 200 by 200.
    QCOMPARE(uploaded.size(), QSize(200, 200));
    // The new address must lie on the test server, because its path is used below to find the
    // request that fetched the picture.
    QTRY_VERIFY(UserUtils::user().value()->avatar.startsWith(m_f->http().baseUrl().toString()));
    const QString address = UserUtils::user().value()->avatar;
    // Waiting for the avatar to show the address comes before the request is looked up, since the
    // fetch runs on its own after the record changes.
    QTRY_VERIFY(m_f->find<OvAvatar>(QStringLiteral("userAvatar"))
        && m_f->find<OvAvatar>(QStringLiteral("userAvatar"))->showsAddress());
    const TestRequest fetched = m_f->http().lastRequest(QUrl(address).path());
    QCOMPARE(fetched.method, QByteArray("GET"));
    QVERIFY(!fetched.hasHeader("Authorization"));
    m_f->shot(QStringLiteral("user_page_avatar"));
}

void TestUserPageDesktop::avatarAddressIsFetchedOnlyFromTheWeb_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("web");
    QTest::newRow("http") << QStringLiteral("http://127.0.0.1:1/a.png") << true;
    QTest::newRow("https, upper case") << QStringLiteral("HTTPS://example.invalid/a.png") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("local path") << QStringLiteral("{picture}") << false;
    QTest::newRow("file address") << QStringLiteral("file://{picture}") << false;
    QTest::newRow("asset") << QStringLiteral("assets/images/img_book_cover_default.png") << false;
    QTest::newRow("no host") << QStringLiteral("http:///a.png") << false;
    QTest::newRow("other scheme") << QStringLiteral("ftp://example.invalid/a.png") << false;
}

void TestUserPageDesktop::avatarAddressIsFetchedOnlyFromTheWeb()
{
    QFETCH(QString, address);
    QFETCH(bool, web);
    // A real picture on disk, so that a reader of local files would show it.
    const QString picture = QDir(m_f->sync().env().root()).filePath(QStringLiteral("local.png"));
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(picture));
    address.replace(QStringLiteral("{picture}"), picture);

    QCOMPARE(OvAvatar::isWebAddress(address), web);
    // Only refused addresses are drawn. Building an avatar for the web rows would start a real
    // request.
    if (!web) {
        OvAvatar avatar(address, 40);
        TestWindow::settle();
        QVERIFY(!avatar.showsAddress());
        // The fallback is what is drawn.
        const QImage drawn = avatar.grab().toImage();
        // Point (20, 20) is the middle of the avatar of size 40. The picture on disk is red all
        // over, so reading it would turn this pixel red.
        QVERIFY(drawn.pixelColor(20, 20) != QColor(Qt::red));
    }
}

void TestUserPageDesktop::signOutEmptiesTheCredentialStore()
{
    m_f->sync().signIn();
    // Both secrets must be there beforehand; otherwise finding them gone at the end would prove
    // nothing.
    QCOMPARE(AccountFixture::secret(UserUtils::tokenKey), CredentialResult::Status::Ok);
    QCOMPARE(AccountFixture::secret(UserUtils::passwordKey), CredentialResult::Status::Ok);
    // Gives the sign-out a local change to send, which the check of the server's books below
    // relies on.
    await(BookHelper::insert(QStringLiteral("书"), QString(), QString(), QString(), false, false));
    showPage();

    // Cancelled: nothing changes.
    QVERIFY(m_f->click(QStringLiteral("userSignOut")));
    QTRY_VERIFY(m_f->findOnTop(QStringLiteral("ovConfirmDialog")));
    m_f->shot(QStringLiteral("user_sign_out_confirm"));
    QVERIFY(m_f->clickOnTop(QStringLiteral("ovDialogCancelButton")));
    QTRY_COMPARE(m_f->routeCount(), 2);
    // Closing the question with cancel must leave the user signed in; the same button is then
    // pressed again for the real sign-out.
    QVERIFY(UserUtils::hasLogin());

    QVERIFY(m_f->click(QStringLiteral("userSignOut")));
    QTRY_VERIFY(m_f->findOnTop(QStringLiteral("ovConfirmDialog")));
    QVERIFY(m_f->clickOnTop(QStringLiteral("ovDialogConfirmButton")));
    QTRY_COMPARE(AccountFixture::toast(), QStringLiteral("退出登录成功"));
    QVERIFY(!UserUtils::hasLogin());
    // The fixture counts restarts of the interface; a completed sign-out asks for exactly one.
    QCOMPARE(m_f->sync().restarts(), 1);
    QCOMPARE(AccountFixture::secret(UserUtils::tokenKey), CredentialResult::Status::NotFound);
    QCOMPARE(AccountFixture::secret(UserUtils::passwordKey), CredentialResult::Status::NotFound);
    QCOMPARE(preference(), QString());
    // The book reached the server before the tables were emptied.
    QCOMPARE(m_f->sync().sync().liveRows(m_f->sync().userId(), QStringLiteral("books")).size(), 1);
    QVERIFY(SyncFixture::allMarks().isEmpty());
    QTRY_VERIFY(m_f->find(QStringLiteral("userPageSignedOut")));
}

void TestUserPageDesktop::signOutKeepsTheUserWhileChangesCannotBeSent()
{
    m_f->sync().signIn();
    await(BookHelper::insert(QStringLiteral("书"), QString(), QString(), QString(), false, false));
    showPage();
    // Fails the sync that the sign-out runs first, so the new book cannot reach the server.
    m_f->http().script(path("sync/all/v2"), TestReply::withStatus(500));
    QVERIFY(m_f->click(QStringLiteral("userSignOut")));
    QTRY_VERIFY(m_f->findOnTop(QStringLiteral("ovConfirmDialog")));
    QVERIFY(m_f->clickOnTop(QStringLiteral("ovDialogConfirmButton")));
    QTRY_COMPARE(messageOnTop(*m_f), QStringLiteral("您有本地修改信息未同步至云端，请先同步后重试"));
    m_f->shot(QStringLiteral("user_sign_out_refused"));
    QVERIFY(UserUtils::hasLogin());
    QCOMPARE(m_f->sync().restarts(), 0);
    // Token and account entry must both remain, so that the user can sync and try again without
    // signing in.
    QCOMPARE(AccountFixture::secret(UserUtils::tokenKey), CredentialResult::Status::Ok);
    QVERIFY(!preference().isEmpty());
}

void TestUserPageDesktop::deletionNeedsTheNoticeAndTheExactPhrase()
{
    const User user = m_f->sync().signIn();
    showPage();
    QVERIFY(m_f->click(QStringLiteral("userDeleteAccount")));
    QTRY_VERIFY(m_f->findOnTop<DeleteAccountPage>(QStringLiteral("deleteAccountPage")));
    m_f->shot(QStringLiteral("delete_account_page"));

    // A press beside the dialog closes it without a request; the notice stays.
    QVERIFY(m_f->click(QStringLiteral("deleteAccountButton")));
    QTRY_VERIFY(m_f->findOnTop(QStringLiteral("deleteAccountDialog")));
    // The route reaches beyond the dialog box, so the point (5, 5) near its corner lies beside the
    // box.
    QTest::mouseClick(m_f->topRoute(), Qt::LeftButton, {}, QPoint(5, 5));
    // Three routes are left: the root, the user page and the notice. The dialog was the fourth.
    QTRY_COMPARE(m_f->routeCount(), 3);
    QVERIFY(m_f->findOnTop(QStringLiteral("deleteAccountPage")));

    QVERIFY(m_f->click(QStringLiteral("deleteAccountButton")));
    QTRY_VERIFY(m_f->findOnTop<OvTextField>(QStringLiteral("deleteAccountField")));
    auto *field = m_f->findOnTop<OvTextField>(QStringLiteral("deleteAccountField"));
    // Empty, a blank before, a blank after, the traditional characters, and the phrase twice.
    // Together they rule out trimming, loose matching of characters and a test for mere
    // containment.
    for (const QString &wrong : {QString(), QStringLiteral(" 立即注销"), QStringLiteral("立即注销 "),
             QStringLiteral("立即註銷"), QStringLiteral("立即注销立即注销")}) {
        field->controller()->setText(wrong);
        // Each round expects the same toast, so the one from the round before has to go first or
        // the wait would end at once.
        ToastUtils::clearToast();
        QVERIFY(m_f->clickOnTop(QStringLiteral("ovDialogConfirmButton")));
        QTRY_COMPARE(AccountFixture::toast(), QStringLiteral("输入错误！"));
    }
    QCOMPARE(m_f->http().countTo(path("user/deleteAccount")), 0);

    // The server fails: told in Chinese, the dialog and the account stay.
    field->controller()->setText(QString());
    typeInto(field, QStringLiteral("立即注销"));
    m_f->shot(QStringLiteral("delete_account_dialog"));
    m_f->http().script(path("user/deleteAccount"), TestReply::answer(500, QStringLiteral("服务器繁忙")));
    QVERIFY(m_f->clickOnTop(QStringLiteral("ovDialogConfirmButton")));
    QTRY_COMPARE(AccountFixture::toast(), QStringLiteral("注销失败：服务器繁忙"));
    QVERIFY(m_f->findOnTop(QStringLiteral("deleteAccountDialog")));
    QVERIFY(UserUtils::hasLogin());
    // The record on the server is checked too, as the refusal must not have removed the account
    // there.
    QVERIFY(m_f->app().users.contains(user.id));

    // Accepted: the account goes on the server and here, with the message that says so.
    QVERIFY(m_f->clickOnTop(QStringLiteral("ovDialogConfirmButton")));
    // The phrase is still in the field and the scripted failure is used up, so the second press
    // gets the server's ordinary answer.
    QTRY_COMPARE(messageOnTop(*m_f), QStringLiteral("此账号已注销！"));
    m_f->shot(QStringLiteral("delete_account_done"));
    QVERIFY(!m_f->app().users.contains(user.id));
    QVERIFY(!UserUtils::hasLogin());
    QCOMPARE(m_f->sync().restarts(), 1);
    QCOMPARE(AccountFixture::secret(UserUtils::tokenKey), CredentialResult::Status::NotFound);
    QCOMPARE(AccountFixture::secret(UserUtils::passwordKey), CredentialResult::Status::NotFound);
    // Searches beyond the top route, so a dialog left open beneath the message would be found.
    QVERIFY(!m_f->find(QStringLiteral("deleteAccountDialog")));
    // Only its own button closes the message.
    QTest::mouseClick(m_f->topRoute(), Qt::LeftButton, {}, QPoint(5, 5));
    // The message is already there, so polling would succeed at once. Settling first gives the
    // press time to close it, if it could.
    TestWindow::settle();
    QCOMPARE(messageOnTop(*m_f), QStringLiteral("此账号已注销！"));
}

void TestUserPageDesktop::deletionSurvivesItsDialogClosingMidRequest()
{
    const User user = m_f->sync().signIn();
    // Opens the notice directly above the root; the user page is not needed here.
    DeleteAccountPage::start();
    QTRY_VERIFY(m_f->findOnTop(QStringLiteral("deleteAccountButton")));
    QVERIFY(m_f->click(QStringLiteral("deleteAccountButton")));
    QTRY_VERIFY(m_f->findOnTop<OvTextField>(QStringLiteral("deleteAccountField")));
    // A QPointer becomes null when the dialog is destroyed, which is how the test later sees that
    // it is gone.
    QPointer<DeleteAccountDialog> dialog = m_f->findOnTop<DeleteAccountDialog>(QStringLiteral("deleteAccountDialog"));
    dialog->input()->setText(QString::fromUtf8(DeleteAccountDialog::phrase));
    m_f->http().script(path("user/deleteAccount"), TestReply::answer(0, QString(), QString()).delayedBy(400));
    QVERIFY(m_f->find(QStringLiteral("ovDialogConfirmButton")));
    // Starts the confirmation without waiting for it, so that the test can take the screens away
    // meanwhile. The dialog has to be busy as soon as this call returns, which the next check
    // makes sure of.
    TaskUtils::fireAndForget(DeleteAccountDialog::confirm(dialog), QStringLiteral("deletion"));
    QVERIFY(dialog->isBusy());
    // The screens go away (as when the tree restarts) while the request runs.
    for (OvRoute *route : m_f->navigator()->routes().mid(1))
        m_f->navigator()->removeRoute(route);
    TestWindow::settle();
    QTRY_VERIFY(!dialog);
    // The dialog no longer exists at this point, so the rest of the confirmation has to finish
    // without it and show the message on what remains.
    QTRY_COMPARE(messageOnTop(*m_f), QStringLiteral("此账号已注销！"));
    QVERIFY(!UserUtils::hasLogin());
    QCOMPARE(m_f->http().countTo(path("user/deleteAccount")), 1);
    Q_UNUSED(user);
}

void TestUserPageDesktop::pagesInLightAndDark()
{
    // The account has a wxUnionid and no phone number, so the page names 微信 as the way of signing
    // in.
    m_f->sync().signIn({{QStringLiteral("nickName"), QStringLiteral("夜读人")},
        {QStringLiteral("wxUnionid"), QStringLiteral("wx-1")}});
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        // The mode is set before the page is built, so the pictures show pages created in that
        // mode.
        await(SettingUtils::themeMode().setValue(mode));
        const QString suffix = mode == ThemeMode::Dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        showPage();
        QTRY_COMPARE(valueOf(*m_f, "登录方式"), QStringLiteral("微信"));
        m_f->shot(QStringLiteral("user_page") + suffix);
        DeleteAccountPage::start();
        QTRY_VERIFY(m_f->findOnTop(QStringLiteral("deleteAccountButton")));
        m_f->shot(QStringLiteral("delete_account_page") + suffix);
        QVERIFY(m_f->click(QStringLiteral("deleteAccountButton")));
        QTRY_VERIFY(m_f->findOnTop(QStringLiteral("deleteAccountField")));
        TestWindow::settle();
        m_f->shot(QStringLiteral("delete_account_dialog") + suffix);
        // mid(1) leaves out the root and makes a list of its own, so removing routes does not
        // disturb the loop. The next mode then starts from the root alone.
        for (OvRoute *route : m_f->navigator()->routes().mid(1))
            m_f->navigator()->removeRoute(route);
        TestWindow::settle();
    }
}
