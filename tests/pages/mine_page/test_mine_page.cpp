/*
 * Drives the personal page and the account, theme, dark mode and orientation pages through their
 * widgets, and compares what they show with stored settings, book counts and the credential store.
 * Each test works on a fresh AccountFixture: a page is pushed or started, left to settle, clicked
 * by object name and read back from the top route. Theme mode, orientation and the current light
 * theme live outside the fixture, so cleanup puts them back between tests. Results that arrive
 * later are polled with the QTRY macros; a plain comparison after one relies on the polled state
 * having brought its own value along.
 */
#include <memory>

#include <QTest>

#include "core/event/event_bus_utils.h"
#include "core/helper/article_helper.h"
#include "core/helper/book_helper.h"
#include "core/logic/logic_registry.h"
#include "core/logic/logic_utils.h"
#include "core/services/orientation_utils.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/user/user_utils.h"
#include "pages/dark_mode_page/dark_mode_page.h"
#include "pages/delete_account_page/delete_account_page.h"
#include "pages/main_page/main_page_logic.h"
#include "pages/mine_page/mine_page.h"
#include "pages/mine_page/mine_page_logic.h"
#include "pages/screen_orientation_page/screen_orientation_page.h"
#include "pages/theme_page/theme_page.h"
#include "pages/user_page/user_page.h"
#include "support/account_fixture.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_image/ov_avatar.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// A widget that is not there yet reads as an empty string, so a polled comparison keeps trying
// while the page is being built instead of dereferencing null.
QString textOf(AccountFixture &f, const QString &name)
{
    auto *text = f.findOnTop<OvText>(name);
    return text ? text->text() : QString();
}

// Gathers every checked row, not just the first, so comparing with a one-element list also proves
// that the row chosen before has lost its check. The prefix is cut off: "darkMode_system" gives
// "system". An item without a "checked" property yields an invalid variant, which counts as
// unchecked.
QStringList checkedRows(AccountFixture &f, const QString &prefix)
{
    QStringList rows;
    for (OvItem *item : f.topRoute()->findChildren<OvItem *>()) {
        if (item->objectName().startsWith(prefix) && item->property("checked").toBool())
            rows << item->objectName().mid(prefix.size());
    }
    return rows;
}

QString stored(const QString &key)
{
    return SpUtils::getString(key, QStringLiteral("<none>"));
}

// Waits for the insert and dereferences its result unchecked, so it may only be used where the
// insert is bound to succeed.
Book addBook(const QString &name)
{
    return *await(BookHelper::insert(name, QString(), QString(), QString(), false, false));
}

} // namespace

class TestMinePage final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KitTest::useFixedFont(); }
    void init() { m_f = std::make_unique<AccountFixture>(); }
    // Runs after each test, also after a failed one, so a test that stops halfway does not pass
    // its theme or orientation on to the next.
    void cleanup()
    {
        await(SettingUtils::themeMode().setValue(ThemeMode::System));
        await(SettingUtils::orientationMode().setValue(QStringLiteral("portrait")));
        OrientationUtils::setOrientationMode();
        m_f.reset();
        // This theme value outlives the fixture, so it is set again once the fixture is gone.
        OvThemeUtils::currentLightTheme().set(OvThemeUtils::getTheme());
    }

    void countersCountBooksChaptersAndWords();
    void enteringTheUserPageRecounts();
    void accountRowLeadsToTheUserOrTheSignIn();
    void lockSwitchOpensTheCodeDialogs();
    void themeModePageStoresTheMode();
    void themePageSwitchesToTheLightPreset();
    void orientationPageStoresThenApplies();
    void phoneUserPageShowsTheAccountAndItsActions();
    void pagesInLightAndDark();

private:
    // Made anew by init() and destroyed by cleanup(), so routes pushed in one test are not there
    // in the next.
    std::unique_ptr<AccountFixture> m_f;
};

// The expected figures leave out what must not count: three books are made and one removed, which
// gives 2; two chapters and one related note give 2 chapters; the texts have 7 and 2 characters,
// which gives 9 words.
void TestMinePage::countersCountBooksChaptersAndWords()
{
    // Counted once at registration: nothing yet.
    MinePageLogic *logic = MinePage::ensureLogic();
    // A second request must hand back the registered logic; otherwise the page would update
    // another object than the one watched here.
    QCOMPARE(MinePage::ensureLogic(), logic);
    QTRY_COMPARE(logic->wordCount().value(), 0);

    const Book book = addBook(QStringLiteral("第一本"));
    addBook(QStringLiteral("第二本"));
    const Article first
        = *await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("一"), book.id, QString(), false));
    const Article second
        = *await(ArticleHelper::insert(ArticleType::chapter, QStringLiteral("二"), book.id, QString(), false));
    // Belongs to the same book but is not a chapter, so the chapter figure has to stay at 2.
    await(ArticleHelper::insert(ArticleType::relate, QStringLiteral("设定"), book.id, QString(), false));
    await(ArticleHelper::updateText(first.id, QStringLiteral("春风又绿江南岸")));
    await(ArticleHelper::updateText(second.id, QStringLiteral("明月")));
    const Book gone = addBook(QStringLiteral("删掉的"));
    await(BookHelper::remove(gone));

    // Shown on the page: a successful synchronisation recounts.
    m_f->navigator()->pushPage(new MinePage);
    TestWindow::settle();
    // Checked before the event is fired, because a logic that is not listening would miss it and
    // the wait below would run out.
    QVERIFY(logic->isListening());
    EventBusUtils::fire(EventSyncSuccess{});
    // Only the word figure is waited for. The two plain comparisons after it hold because one
    // recount is expected to have delivered all three figures by then.
    QTRY_COMPARE(textOf(*m_f, QStringLiteral("mineWords")), QStringLiteral("9"));
    QCOMPARE(textOf(*m_f, QStringLiteral("mineBooks")), QStringLiteral("2"));
    QCOMPARE(textOf(*m_f, QStringLiteral("mineChapters")), QStringLiteral("2"));

    // So does the refresh when the page comes into view; the page gone, nothing listens.
    addBook(QStringLiteral("第三本"));
    logic->onShow();
    QTRY_COMPARE(textOf(*m_f, QStringLiteral("mineBooks")), QStringLiteral("3"));
    // Taking the route away ends the page; the settling after it lets that finish before the logic
    // is asked whether it still listens.
    m_f->navigator()->removeRoute(m_f->navigator()->topRoute());
    TestWindow::settle();
    QVERIFY(!logic->isListening());
}

void TestMinePage::enteringTheUserPageRecounts()
{
    // The main window's logic keeps the personal page's counters without the page.
    MainPageLogic::setStartupJobFilter([](MainPageLogic::StartupJob job) {
        // Swaps the job's work for a coroutine that ends at once and keeps the rest of the job, so
        // startup does nothing real here. The filter must be in place before MainPageLogic is made
        // below.
        job.run = []() -> QCoro::Task<> { co_return; };
        return job;
    });
    auto *main = LogicUtils::putPermanent(new MainPageLogic);
    // Nothing in this test has asked for the personal page's logic yet, so finding it shows that
    // the main logic brought it along. ensureLogic() must then return that one and not register a
    // second.
    MinePageLogic *mine = LogicUtils::find<MinePageLogic>();
    QVERIFY(mine);
    QCOMPARE(MinePage::ensureLogic(), mine);
    QTRY_COMPARE(mine->bookCount().value(), 0);
    addBook(QStringLiteral("书"));
    // Another page is entered first, so the following call is a real change to the user page
    // wherever the logic started.
    main->onPageChanged(MainPageLogic::RecyclePage);
    main->onPageChanged(MainPageLogic::UserPage);
    QTRY_COMPARE(mine->bookCount().value(), 1);
    // The filter is static and would otherwise still empty the startup jobs of later tests.
    MainPageLogic::setStartupJobFilter({});
}

// The same row has two targets: signed out it opens the login page, signed in it opens the user
// page.
void TestMinePage::accountRowLeadsToTheUserOrTheSignIn()
{
    m_f->navigator()->pushPage(new MinePage);
    TestWindow::settle();
    QTRY_COMPARE(textOf(*m_f, QStringLiteral("mineName")), QStringLiteral("点击此处登录"));
    QVERIFY(!m_f->find<OvAvatar>(QStringLiteral("mineAvatar"))->showsAddress());
    QVERIFY(m_f->click(QStringLiteral("mineAccountRow")));
    QTRY_VERIFY(m_f->findOnTop(QStringLiteral("loginPage")));
    // The personal page has to be the top route again, since textOf() looks nowhere else.
    m_f->navigator()->removeRoute(m_f->navigator()->topRoute());
    TestWindow::settle();

    // Signing in happens while the page is open, so the name must change in place without the page
    // being built again.
    m_f->sync().signIn({{QStringLiteral("nickName"), QStringLiteral("北窗")}});
    QTRY_COMPARE(textOf(*m_f, QStringLiteral("mineName")), QStringLiteral("北窗"));
    QVERIFY(m_f->click(QStringLiteral("mineAccountRow")));
    QTRY_VERIFY(m_f->findOnTop<UserPage>(QStringLiteral("userPage")));
}

void TestMinePage::lockSwitchOpensTheCodeDialogs()
{
    m_f->navigator()->pushPage(new MinePage);
    TestWindow::settle();
    auto *toggle = m_f->findOnTop<OvSwitch>(QStringLiteral("mineLockSwitch"));
    QVERIFY(toggle);
    QVERIFY(!toggle->value());
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    QTRY_VERIFY(m_f->findOnTop(QStringLiteral("lockOpenPage")));
    // The switch waits for the code to be set.
    QVERIFY(!m_f->find<OvSwitch>(QStringLiteral("mineLockSwitch"))->value());
    // A tap on the row beside the switch does nothing.
    m_f->navigator()->removeRoute(m_f->navigator()->topRoute());
    TestWindow::settle();
    QVERIFY(m_f->click(QStringLiteral("mineItem_应用锁")));
    TestWindow::settle();
    // Two routes are the base route and the personal page; a lock page opened by the tap would
    // make three.
    QCOMPARE(m_f->routeCount(), 2);
}

void TestMinePage::themeModePageStoresTheMode()
{
    DarkModePage::start();
    TestWindow::settle();
    QCOMPARE(checkedRows(*m_f, QStringLiteral("darkMode_")), QStringList{QStringLiteral("system")});
    // "light" comes twice so that a tap on the row already chosen is covered too: it must stay
    // checked and stored.
    for (const char *mode : {"dark", "light", "light", "system"}) {
        QVERIFY(m_f->clickOnTop(QStringLiteral("darkMode_") + QString::fromLatin1(mode)));
        QTRY_COMPARE(checkedRows(*m_f, QStringLiteral("darkMode_")), QStringList{QString::fromLatin1(mode)});
        QCOMPARE(stored(QStringLiteral("themeMode")), QString::fromLatin1(mode));
        // For "system" the expected result depends on the machine the test runs on, so it is asked
        // for rather than fixed.
        QCOMPARE(OvThemeUtils::isDarkMode(),
            QByteArray(mode) == "dark" || (QByteArray(mode) == "system" && OvThemeUtils::isSystemDark()));
    }
}

void TestMinePage::themePageSwitchesToTheLightPreset()
{
    // Starts from dark, so that the turn to light below can only come from choosing the preset.
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    ThemePage::start();
    TestWindow::settle();
    // Needs at least six presets; the name taken here serves both as the end of the row's object
    // name and as the expected stored text.
    const OvLightTheme preset = OvThemeUtils::themes().at(5);
    QVERIFY(m_f->clickOnTop(QStringLiteral("themePreset_") + preset.name));
    QTRY_COMPARE(stored(QStringLiteral("appTheme")), preset.name);
    QTRY_VERIFY(!OvThemeUtils::isDarkMode());
    QCOMPARE(OvThemeUtils::appTheme().value().theme, preset.theme);
    // Opens the mode page afterwards to show that the mode setting itself became light, not merely
    // the colours on screen.
    DarkModePage::start();
    TestWindow::settle();
    QCOMPARE(checkedRows(*m_f, QStringLiteral("darkMode_")), QStringList{QStringLiteral("light")});
}

void TestMinePage::orientationPageStoresThenApplies()
{
    ScreenOrientationPage::start();
    TestWindow::settle();
    QCOMPARE(checkedRows(*m_f, QStringLiteral("orientation_")), QStringList{QStringLiteral("portrait")});
    // Pairs each stored word with the orientations it must allow. Portrait is listed twice to
    // cover a tap on the row already chosen.
    const QList<QPair<QString, AllowedOrientations>> cases{
        {QStringLiteral("landscape"), AllowedOrientations::landscapeBoth},
        {QStringLiteral("system"), AllowedOrientations::any},
        {QStringLiteral("portrait"), AllowedOrientations::portraitUp},
        {QStringLiteral("portrait"), AllowedOrientations::portraitUp}};
    for (const auto &[value, allowed] : cases) {
        QVERIFY(m_f->clickOnTop(QStringLiteral("orientation_") + value));
        QTRY_COMPARE(checkedRows(*m_f, QStringLiteral("orientation_")), QStringList{value});
        QCOMPARE(stored(QStringLiteral("orientationMode")), value);
        // Polled on its own, because the orientation is applied after the setting is stored and
        // may lag behind the checked row.
        QTRY_COMPARE(OrientationUtils::allowed(), allowed);
    }
}

// The page is opened signed out and must switch to the account rows, and back again after
// sign-out, without being reopened.
void TestMinePage::phoneUserPageShowsTheAccountAndItsActions()
{
    UserPage::start();
    TestWindow::settle();
    QTRY_VERIFY(m_f->findOnTop(QStringLiteral("userPageSignedOut")));

    // Only the phone number is given, so the nickname and id expected below are taken from the
    // user that signIn() returns.
    const User user = m_f->sync().signIn({{QStringLiteral("phone"), QStringLiteral("139")}});
    QTRY_VERIFY(m_f->findOnTop(QStringLiteral("userPageRow_昵称")));
    QVERIFY(!m_f->findOnTop<OvAvatar>(QStringLiteral("userPageAvatar"))->showsAddress());
    // Collected once, after the nickname row has appeared; earlier the list would hold the
    // signed-out texts. Label and value are matched as one text, as in "手机号139".
    const QStringList texts = [this] {
        QStringList all;
        for (OvText *text : m_f->topRoute()->findChildren<OvText *>())
            all << text->text();
        return all;
    }();
    QVERIFY(texts.contains(user.nickName));
    QVERIFY(texts.contains(QStringLiteral("手机号139")));
    QVERIFY(texts.contains(QString::number(user.id)));

    QVERIFY(m_f->clickOnTop(QStringLiteral("userPageRow_注销账号")));
    QTRY_VERIFY(m_f->findOnTop<DeleteAccountPage>(QStringLiteral("deleteAccountPage")));
    m_f->navigator()->removeRoute(m_f->navigator()->topRoute());
    TestWindow::settle();

    // Sign-out from this page empties the credential store too.
    QVERIFY(m_f->clickOnTop(QStringLiteral("userPageSignOut")));
    // Sign-out asks first, so the account is left only after the confirm button is clicked.
    QTRY_VERIFY(m_f->findOnTop(QStringLiteral("ovConfirmDialog")));
    QVERIFY(m_f->clickOnTop(QStringLiteral("ovDialogConfirmButton")));
    QTRY_COMPARE(AccountFixture::toast(), QStringLiteral("退出登录成功"));
    // NotFound means that the entry is gone, which an empty value or a read error would not show.
    QCOMPARE(AccountFixture::secret(UserUtils::tokenKey), CredentialResult::Status::NotFound);
    QCOMPARE(AccountFixture::secret(UserUtils::passwordKey), CredentialResult::Status::NotFound);
    QTRY_VERIFY(m_f->findOnTop(QStringLiteral("userPageSignedOut")));
}

void TestMinePage::pagesInLightAndDark()
{
    m_f->sync().signIn(
        {{QStringLiteral("nickName"), QStringLiteral("南山")}, {QStringLiteral("qqUnionid"), QStringLiteral("q")}});
    addBook(QStringLiteral("书"));
    // One narrow, upright size for both passes keeps the light and dark pictures comparable.
    m_f->window().window()->resize(420, 800);
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        await(SettingUtils::themeMode().setValue(mode));
        const QString suffix = mode == ThemeMode::Dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        m_f->navigator()->pushPage(new MinePage);
        // Waits for the recount, or the picture could be taken before the book figure is in.
        QTRY_COMPARE(textOf(*m_f, QStringLiteral("mineBooks")), QStringLiteral("1"));
        TestWindow::settle();
        m_f->shot(QStringLiteral("mine_page") + suffix);
        UserPage::start();
        QTRY_VERIFY(m_f->findOnTop(QStringLiteral("userPageRow_昵称")));
        TestWindow::settle();
        m_f->shot(QStringLiteral("user_page_phone") + suffix);
        ThemePage::start();
        TestWindow::settle();
        m_f->shot(QStringLiteral("theme_page") + suffix);
        DarkModePage::start();
        TestWindow::settle();
        m_f->shot(QStringLiteral("dark_mode_page") + suffix);
        ScreenOrientationPage::start();
        TestWindow::settle();
        m_f->shot(QStringLiteral("screen_orientation_page") + suffix);
        // mid(1) returns a separate list, so routes can be removed while it is walked. It also
        // skips the base route, which the next pass needs.
        for (OvRoute *route : m_f->navigator()->routes().mid(1))
            m_f->navigator()->removeRoute(route);
        TestWindow::settle();
    }
}

QTEST_MAIN(TestMinePage)
#include "test_mine_page.moc"
