/*
 * Opens the about page in a test window and checks the texts it shows, the addresses its rows open
 * and what its contact rows copy and explain. init() pushes the page above a plain label for each
 * test, and an opener installed there collects the requested addresses in m_opened, which the
 * tests compare as a whole list. Rows are looked up by their visible title through row(), so the
 * titles in the tests have to match the page's exactly. cleanup() takes everything down in an
 * order that keeps the environment alive longest.
 */
#include <memory>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include "core/config/app_utils.h"
#include "core/http/urls.h"
#include "core/logic/logic_registry.h"
#include "core/setting/setting_utils.h"
#include "core/user/user_utils.h"
#include "core/utils/open_utils.h"
#include "pages/about_page/about_page.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_dialog/ov_message_dialog.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_title_bar/ov_title_bar.h"

namespace {

// Walks all items below root, at any depth, and gives the first whose title is equal to the wanted
// one, or null when there is none.
OvItem *row(QWidget *root, const QString &title)
{
    for (OvItem *item : root->findChildren<OvItem *>()) {
        if (item->title() == title)
            return item;
    }
    return nullptr;
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, not once per function, so every row of a
// _data table gets a new window and page while the test object itself stays the same.
class TestAboutPage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KitTest::useFixedFont(); }
    void init()
    {
        // The environment is made before the window and destroyed last in cleanup(), so it is
        // there for as long as widgets and logic objects exist.
        m_env = std::make_unique<TestEnv>();
        // The closure writes to a member of this object; cleanup() replaces it with an empty
        // opener before it clears the list.
        OpenUtils::setOpener([this](const QUrl &url) { m_opened << url; });
        m_window = std::make_unique<TestWindow>(QSize(420, 820));
        // The label is the route below, so the about page is not the navigator's only one.
        m_window->navigator()->pushPage(new QLabel(QStringLiteral("个人")));
        m_route = AboutPage::start();
        TestWindow::settle();
    }
    void cleanup()
    {
        // The widgets go before the registry is cleared, so none of them outlives the logic
        // objects held there.
        m_window.reset();
        TestWindow::settle();
        LogicRegistry::instance().clear();
        OpenUtils::setOpener({});
        // The same object serves the next test, where a left-over address would break the
        // comparison of the whole list.
        m_opened.clear();
        m_env.reset();
    }

    void showsNameVersionAndFiling();
    void rowsOpenTheirPages_data();
    void rowsOpenTheirPages();
    void contactRowsCopyAndExplain_data();
    void contactRowsCopyAndExplain();
    void screenshots();

private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<TestWindow> m_window;
    // Turns null by itself when the navigator destroys the route, so a page that has gone is not
    // mistaken for an open one.
    QPointer<OvRoute> m_route;
    QList<QUrl> m_opened;
};

void TestAboutPage::showsNameVersionAndFiling()
{
    QWidget *root = m_window->window();
    // The null check comes first: without it a missing route could compare equal to a missing top
    // route.
    QVERIFY(m_route && m_window->navigator()->topRoute() == m_route);
    QCOMPARE(root->findChild<OvTitleBar *>()->title(), QStringLiteral("关于我们"));
    QVERIFY(KitTest::showsText(root, QStringLiteral("墨舟 v") + AppUtils::appVersion()));
    QVERIFY(KitTest::showsText(root, QString::fromUtf8(AboutPage::slogan)));
    QVERIFY(KitTest::showsText(
        root, QStringLiteral("APP备案号：") + QString::fromUtf8(AboutPage::filingNumber) + QStringLiteral("  >")));
    // QVERIFY2 prints the title, which tells which of the ten rows is missing.
    for (const char *title : {"检查更新", "版本说明", "隐私政策", "个人信息收集清单", "第三方信息共享清单", "用户协议",
             "微信公众号", "新浪微博", "墨舟官网", "电子邮箱"})
        QVERIFY2(row(root, QString::fromUtf8(title)), title);
    QVERIFY(KitTest::showsText(root, QStringLiteral("支持反馈与咨询")));
    QVERIFY(KitTest::showsText(root, Urls::website().host()));
    QVERIFY(KitTest::showsText(root, QString::fromLatin1(UserUtils::supportEmail)));
    // "检查更新" has no store page on this platform: nothing opens.
    KitTest::tap(row(root, QStringLiteral("检查更新")));
    QVERIFY(m_opened.isEmpty());
}

void TestAboutPage::rowsOpenTheirPages_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QUrl>("address");
    // The agreement pages append a path with its own leading slash to this text, and the website
    // row expects just the slash added.
    const QString site = Urls::website().toString();
    QTest::newRow("release notes") << QStringLiteral("版本说明") << Urls::versionInfo();
    QTest::newRow("privacy") << QStringLiteral("隐私政策") << QUrl(site + QStringLiteral("/page/agreement.html"));
    QTest::newRow("collected") << QStringLiteral("个人信息收集清单")
                               << QUrl(site + QStringLiteral("/page/infoList.html"));
    QTest::newRow("shared") << QStringLiteral("第三方信息共享清单")
                            << QUrl(site + QStringLiteral("/page/sdkList.html"));
    QTest::newRow("terms") << QStringLiteral("用户协议") << QUrl(site + QStringLiteral("/page/agreementUser.html"));
    QTest::newRow("weibo") << QStringLiteral("新浪微博") << QUrl(QString::fromLatin1(AboutPage::weiboProfile));
    QTest::newRow("website") << QStringLiteral("墨舟官网") << QUrl(site + QStringLiteral("/"));
    // The filing line is no titled row. Its empty title tells the test to find it by object name.
    QTest::newRow("filing") << QString() << QUrl(QString::fromLatin1(AboutPage::filingRegistry));
}

void TestAboutPage::rowsOpenTheirPages()
{
    QFETCH(QString, title);
    QFETCH(QUrl, address);
    QWidget *root = m_window->window();
    if (title.isEmpty())
        KitTest::tap(root->findChild<QWidget *>(QStringLiteral("aboutFiling")));
    else
        KitTest::tap(row(root, title));
    // The list must hold exactly this one address, so a row that opens its page twice fails as
    // well.
    QCOMPARE(m_opened, QList<QUrl>{address});
    // The page stays where it was.
    TestWindow::settle();
    QCOMPARE(m_window->navigator()->topRoute(), m_route.data());
}

void TestAboutPage::contactRowsCopyAndExplain_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("message");
    QTest::newRow("official account") << QStringLiteral("微信公众号") << QString::fromUtf8(AboutPage::officialAccount)
                                      << QStringLiteral("公众号已复制")
                                      << QStringLiteral("打开微信搜索关注后，可以给客服留言反馈与咨询。");
    QTest::newRow("e-mail") << QStringLiteral("电子邮箱") << QString::fromLatin1(UserUtils::supportEmail)
                            << QStringLiteral("邮箱地址已复制")
                            << QStringLiteral("请使用您自己的邮箱发送邮件联系我们。");
}

// Follows one contact row from the tap to the closed dialog: the clipboard, the explanation, the
// confirming button, and the page on top again.
void TestAboutPage::contactRowsCopyAndExplain()
{
    QFETCH(QString, title);
    QFETCH(QString, copied);
    QFETCH(QString, heading);
    QFETCH(QString, message);
    QWidget *root = m_window->window();
    KitTest::tap(row(root, title));
    // Checked without waiting, so the copy has to be made during the tap itself; the dialog may
    // take longer and is polled for.
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QTRY_VERIFY(KitTest::dialogButton(root, QStringLiteral("我知道了")));
    auto *dialog = root->findChild<OvMessageDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), heading);
    QCOMPARE(dialog->message(), message);
    KitTest::tap(KitTest::dialogButton(root, QStringLiteral("我知道了")));
    // Polled, since the dialog may need some turns of the event loop to leave after its button is
    // tapped.
    QTRY_COMPARE(m_window->navigator()->topRoute(), m_route.data());
    // Contact rows only copy: no address may have been requested along the way.
    QVERIFY(m_opened.isEmpty());
}

void TestAboutPage::screenshots()
{
    // Light comes first and dark last, so the theme is still dark for the e-mail dialog pictured
    // after the loop.
    for (const bool dark : {false, true}) {
        await(SettingUtils::themeMode().setValue(dark ? ThemeMode::Dark : ThemeMode::Light));
        TestWindow::settle();
        KitTest::grab(m_window->window(), QStringLiteral("about_page"),
            dark ? QStringLiteral("about_page_dark") : QStringLiteral("about_page_light"));
    }
    KitTest::tap(row(m_window->window(), QStringLiteral("电子邮箱")));
    // The dialog has to be there before settle() and the grab, or the picture would show the bare
    // page.
    QTRY_VERIFY(KitTest::dialogButton(m_window->window(), QStringLiteral("我知道了")));
    TestWindow::settle();
    KitTest::grab(m_window->window(), QStringLiteral("about_page"), QStringLiteral("about_email_dark"));
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

// The test class is declared in this source file, so the moc output has to be included at its end
// for Q_OBJECT to link.
QTEST_MAIN(TestAboutPage)
#include "test_about_page.moc"
