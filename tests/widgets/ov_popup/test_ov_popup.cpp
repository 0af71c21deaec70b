/*
 * Checks where a popup card is placed, how wide a menu becomes, how it closes and how its entries
 * look and act. PopupUtils opens a popup over a navigator at an anchor point and refuses a second
 * one while the first is open, so a test has to close a popup before it can show another. The
 * placement rule is tested alone through OvPopupView::place(); the other tests use an 800 x 600
 * window with one plain page in it. Card positions are in the coordinates of the popup's parent,
 * so tests that look inside the popup convert them first.
 */
#include <memory>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/setting/setting_utils.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/ov_list_popup.h"
#include "widgets/ov_popup/ov_popup_view.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_text_paint.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

// Whether some pixel of the picture is close to the colour (anti-aliased text has few exact pixels).
bool hasColourNear(const QImage &image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The three channel differences are added up and alpha is ignored. The two reds
            // compared in the dark theme test differ by 26 + 32 + 33 = 91, so a pixel of exactly
            // one never passes for the other.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < 30)
                return true;
        }
    }
    return false;
}

} // namespace

class TestOvPopup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void placementKeepsTheCardInsideTheWindow_data();
    void placementKeepsTheCardInsideTheWindow();
    void menuShowsNextToItsAnchor();
    void menuIsAsWideAsItsLongestEntry_data();
    void menuIsAsWideAsItsLongestEntry();
    void onlyOnePopupAtATime();
    void pressOutsideClosesAndStillReachesWhatIsBelow();
    void entriesCloseThenAct();
    void removingARouteClosesThePopup();
    void dangerEntriesStayRedInTheDark();

private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<TestWindow> m_window;
};

void TestOvPopup::init()
{
    m_env = std::make_unique<TestEnv>();
    m_window = std::make_unique<TestWindow>(QSize(800, 600));
    // Gives the navigator a bottom page, so that popups and layers open above something.
    m_window->navigator()->pushPage(new QWidget);
}

void TestOvPopup::cleanup()
{
    // Taken down in the reverse order of init(), so the window never outlives the environment it
    // was created in.
    m_window.reset();
    m_env.reset();
}

void TestOvPopup::placementKeepsTheCardInsideTheWindow_data()
{
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QSize>("card");
    QTest::addColumn<int>("navBar");
    QTest::addColumn<QPoint>("placed");
    // 138 px is the height of a menu of four entries: 4 * 32 + 10.
    const QSize menu(96, 138);
    // With room on both sides the card starts one pixel right of and below the anchor.
    QTest::newRow("room around") << QPoint(100, 100) << menu << 0 << QPoint(101, 101);
    // 780 + 96 passes the limit of 800 - 6 = 794, so the card is moved left to start at 698.
    QTest::newRow("20 px from the right") << QPoint(780, 100) << menu << 0 << QPoint(800 - 6 - 96, 101);
    QTest::newRow("near the bottom") << QPoint(100, 560) << menu << 0 << QPoint(101, 600 - 6 - 138);
    QTest::newRow("bottom right corner") << QPoint(799, 599) << menu << 0 << QPoint(698, 456);
    // The bar's height is taken off before the 6 px margin, which gives a top of 416.
    QTest::newRow("above a navigation bar") << QPoint(100, 500) << menu << 40 << QPoint(101, 600 - 40 - 6 - 138);
    // The anchor itself is measured against the limit, without the one pixel offset: 698 + 96 =
    // 794 still fits, and the card goes to 699. One pixel further gives 795, and the card is moved
    // to 698.
    QTest::newRow("ending exactly 6 px in") << QPoint(698, 100) << menu << 0 << QPoint(699, 101);
    QTest::newRow("one px further") << QPoint(699, 100) << menu << 0 << QPoint(698, 101);
    // Only the right and bottom edges are limited. A negative anchor gets its one pixel offset and
    // nothing else.
    QTest::newRow("no change at the left and top") << QPoint(-10, -10) << menu << 0 << QPoint(-9, -9);
}

void TestOvPopup::placementKeepsTheCardInsideTheWindow()
{
    QFETCH(QPoint, anchor);
    QFETCH(QSize, card);
    QFETCH(int, navBar);
    QFETCH(QPoint, placed);
    QCOMPARE(OvPopupView::place(anchor, card, QSize(800, 600), navBar), placed);
}

void TestOvPopup::menuShowsNextToItsAnchor()
{
    OvNavigator *nav = m_window->navigator();
    OvPopupView *popup = PopupUtils::showList(
        nav, {{QStringLiteral("重命名"), {}}, {QStringLiteral("删除"), {}, true}}, QPoint(100, 100));
    QVERIFY(popup);
    // 96 px wide, two rows of 32 px and 5 px above and below.
    QCOMPARE(popup->cardGeometry(), QRect(101, 101, 96, 2 * 32 + 10));
    // Without this the next call would return null, since one popup is already open.
    PopupUtils::dismiss();

    popup = PopupUtils::showList(nav, {{QStringLiteral("重命名"), {}}}, QPoint(780, 590));
    // QRect::right() is left + width - 1, so one is added to get the true edge. The same goes for
    // bottom() below.
    QCOMPARE(popup->cardGeometry().right() + 1, 800 - 6);
    QCOMPARE(popup->cardGeometry().bottom() + 1, 600 - 6);
}

void TestOvPopup::menuIsAsWideAsItsLongestEntry_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("whole");
    // The text field's menu names its keys the way this platform's keyboard does.
    const QStringList field{"全选  Ctrl+A", "剪切  Ctrl+X", "复制  Ctrl+C", "粘贴  Ctrl+V"};
    QTest::newRow("the text field's menu") << field << 800 << true;
    QTest::newRow("the text field's menu, narrowest window") << field << 700 << true;
    QTest::newRow("one long entry among short ones")
        << QStringList{"删除", "移动到另一个分组并保留原有排序"} << 700 << true;
    // Longer than the window: the card stays inside it and the entry ends in an ellipsis.
    QTest::newRow("longer than the window") << QStringList{QStringLiteral("长").repeated(80)} << 700 << false;
}

void TestOvPopup::menuIsAsWideAsItsLongestEntry()
{
    QFETCH(QStringList, titles);
    QFETCH(int, windowWidth);
    QFETCH(bool, whole);
    m_window->window()->resize(windowWidth, 400);
    TestWindow::settle();
    OvNavigator *nav = m_window->navigator();
    // Makes sure the resize took effect; otherwise the limits below would be checked against the
    // wrong width.
    QCOMPARE(nav->width(), windowWidth);
    QList<OvPopupItem> items;
    for (const QString &title : titles)
        items.append({title, {}});
    OvPopupView *popup = PopupUtils::showList(nav, items, QPoint(windowWidth / 2, 100));
    QVERIFY(popup);
    TestWindow::settle();
    const QRect card = popup->cardGeometry();
    QVERIFY2(card.left() >= 6 && card.right() < windowWidth - 6,
        qPrintable(QStringLiteral("card %1..%2").arg(card.left()).arg(card.right())));
    // Has to match the font and line limit the rows draw with, or the check below would measure a
    // different text from the one on screen.
    OvTextPaint::Style style;
    style.font = OvFontUtils::px(13.5);
    style.maxLines = 1;
    for (const QString &title : titles) {
        QWidget *row = nullptr;
        for (QWidget *child : popup->findChildren<QWidget *>()) {
            // Rows are found by their accessible name, which has to be the full title even when
            // the drawn text is cut.
            if (child->accessibleName() == title)
                row = child;
        }
        QVERIFY2(row, qPrintable(title));
        QCOMPARE(row->width(), card.width());
        // What the row draws in the room inside its 15 px on either side.
        const QStringList drawn = OvTextPaint::lines(title, row->width() - 30, style);
        QCOMPARE(drawn.size(), 1);
        if (whole)
            QCOMPARE(drawn.constFirst(), title);
        else
            QVERIFY2(drawn.constFirst().endsWith(QChar(0x2026)), qPrintable(drawn.constFirst()));
    }
    QImage picture = m_window->window()->grab().toImage();
    // The picture is for looking at and is not compared. Each data row gets its own file, for
    // example menu_longer_than_the_window.png.
    picture.save(TestEnv::outputDir(QStringLiteral("widgets_ov_popup"))
        + QStringLiteral("/menu_%1.png")
              .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))));
}

void TestOvPopup::onlyOnePopupAtATime()
{
    OvNavigator *nav = m_window->navigator();
    OvPopupView *first = PopupUtils::showList(nav, {{QStringLiteral("一"), {}}}, QPoint(50, 50));
    QPointer<QLabel> dropped = new QLabel(QStringLiteral("第二个"));
    // A refused call still takes over the widget it was given and has to delete it, which the last
    // check confirms.
    QCOMPARE(PopupUtils::show(nav, QPoint(300, 300), dropped), nullptr);
    QCOMPARE(PopupUtils::showList(nav, {{QStringLiteral("二"), {}}}, QPoint(300, 300)), nullptr);
    QCOMPARE(PopupUtils::current(), first);
    QCOMPARE(nav->findChildren<OvPopupView *>().size(), 1);
    TestWindow::settle();
    QVERIFY(dropped.isNull()); // a dropped view is not left without an owner
}

void TestOvPopup::pressOutsideClosesAndStillReachesWhatIsBelow()
{
    OvNavigator *nav = m_window->navigator();
    auto *button = new QPushButton(QStringLiteral("下面的按钮"));
    button->setFixedSize(120, 40);
    OvRoute *route = nav->pushLayer(OvRouteKind::CenterDialog, button);
    QSignalSpy clicked(button, &QPushButton::clicked);
    auto *card = new QLabel(QStringLiteral("面板"));
    card->setFixedSize(100, 60);
    QVERIFY(PopupUtils::show(nav, QPoint(10, 10), card));

    // A click on the card itself must not count as a press outside.
    QTest::mouseClick(card, Qt::LeftButton);
    QVERIFY(PopupUtils::isShowing());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!PopupUtils::isShowing());
    // The click that closes the popup is not swallowed: the button below gets it too, and the
    // dialog holding the button stays open.
    QCOMPARE(clicked.size(), 1);
    QVERIFY(!route->isRemoved());

    // A secondary click elsewhere closes the open menu, and the next menu opens at once.
    PopupUtils::show(nav, QPoint(10, 10), new QLabel(QStringLiteral("旧菜单")));
    QTest::mousePress(button, Qt::RightButton);
    QVERIFY(!PopupUtils::isShowing());
    // The new menu opens between press and release, as a context menu does. The release that
    // follows belongs to the old press and must not close it.
    QVERIFY(PopupUtils::showList(nav, {{QStringLiteral("新菜单"), {}}}, QPoint(400, 300)));
    QTest::mouseRelease(button, Qt::RightButton);
    QVERIFY(PopupUtils::isShowing());
}

void TestOvPopup::entriesCloseThenAct()
{
    OvNavigator *nav = m_window->navigator();
    QStringList acted;
    OvPopupView *popup = PopupUtils::showList(nav,
        {
            {QStringLiteral("导出"),
                [&] { acted << QStringLiteral("export") << (PopupUtils::isShowing() ? "open" : "closed"); }},
            {QStringLiteral("移动"), [&] { acted << QStringLiteral("move"); }, false, false},
        },
        QPoint(100, 100));
    // The card starts at y 101 and has 5 px of padding, so the second row begins at 138 and its
    // middle is at 154. The point is in the parent's coordinates and childAt() needs the popup's
    // own.
    QWidget *disabled = popup->childAt(popup->mapFromParent(QPoint(120, 101 + 5 + 32 + 16)));
    QVERIFY(disabled);
    QTest::mouseClick(disabled, Qt::LeftButton);
    // A disabled entry does nothing and also leaves the menu open.
    QVERIFY(acted.isEmpty());
    QVERIFY(PopupUtils::isShowing());

    QWidget *enabled = popup->childAt(popup->mapFromParent(QPoint(120, 101 + 5 + 16)));
    QTest::mouseClick(enabled, Qt::LeftButton);
    QCOMPARE(acted, (QStringList{"export", "closed"}));
}

void TestOvPopup::removingARouteClosesThePopup()
{
    OvNavigator *nav = m_window->navigator();
    OvRoute *dialog = nav->pushLayer(OvRouteKind::CenterDialog, new QLabel(QStringLiteral("对话框")));
    PopupUtils::showList(nav, {{QStringLiteral("一"), {}}}, QPoint(50, 50));
    // Opening a route leaves it open.
    OvRoute *sheet = nav->pushLayer(OvRouteKind::BottomSheet, new QLabel(QStringLiteral("面板")));
    QVERIFY(PopupUtils::isShowing());
    nav->removeRoute(sheet);
    // Removing any route closes the popup, even though this one was opened before the sheet. The
    // dialog below is not affected.
    QVERIFY(!PopupUtils::isShowing());
    QVERIFY(!dialog->isRemoved());
}

void TestOvPopup::dangerEntriesStayRedInTheDark()
{
    // The theme is a stored setting, so the test waits for the change before it builds the menu
    // and sets the light theme again at the end.
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    OvNavigator *nav = m_window->navigator();
    OvPopupView *popup = PopupUtils::showList(nav,
        {
            {QStringLiteral("删除作品"), {}, true},
            {QStringLiteral("不可用"), {}, false, false},
        },
        QPoint(100, 100));
    TestWindow::settle();
    const QImage image = popup->grab().toImage();
    // The picture starts at the popup's own corner, so the card's position in the parent is
    // shifted by the popup's position.
    const QRect card = popup->cardGeometry().translated(-popup->pos());
    // Two pixels in from the corner is still inside the 5 px padding, above the first row, so no
    // text is hit.
    QCOMPARE(image.pixelColor(card.left() + 2, card.top() + 2).rgba(), 0xFF212229u); // dark card
    // Each strip is one 32 px row, so a colour found in it cannot come from the other entry.
    const QImage danger = image.copy(card.left(), card.top() + 5, card.width(), 32);
    const QImage grey = image.copy(card.left(), card.top() + 5 + 32, card.width(), 32);
    QVERIFY(hasColourNear(danger, QColor::fromRgba(0xFFF55B5C)));
    // The darker red must not appear: in the dark theme the danger colour has to be the brighter
    // one.
    QVERIFY(!hasColourNear(danger, QColor::fromRgba(0xFFDB3B3B)));
    QVERIFY(hasColourNear(grey, QColor::fromRgba(0xFF999999)));
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

QTEST_MAIN(TestOvPopup)
#include "test_ov_popup.moc"
