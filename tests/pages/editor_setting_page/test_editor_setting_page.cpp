/*
 * Tests the editor's settings panels, both as desktop side panels and as phone sheets, following a
 * value from a click or slider signal into its setting, the stored text and the label. Each test
 * gets its own environment, UI recorder and 1000 by 700 window from init, and cleanup takes them
 * down again. Writes finish asynchronously, so a test awaits the setters it calls itself and polls
 * with the QTRY macros for writes that a widget started. main runs this class and the phone page
 * tests one after the other under a single QApplication.
 */
#include <cmath>
#include <memory>

#include <QAbstractAnimation>
#include <QApplication>
#include <QPointer>
#include <QTest>

#include "core/font/font_setting_utils.h"
#include "core/services/orientation_utils.h"
#include "core/setting/setting_editor_colors.h"
#include "core/setting/setting_editor_layout.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "pages/editor_setting_page/editor_base_dialog.h"
#include "pages/editor_setting_page/editor_color_dialog.h"
#include "pages/editor_setting_page/editor_font_desktop.h"
#include "pages/editor_setting_page/editor_font_dialog.h"
#include "pages/editor_setting_page/editor_layout_desktop.h"
#include "pages/editor_setting_page/editor_layout_dialog.h"
#include "pages/editor_setting_page/editor_right_area.h"
#include "pages/editor_setting_page/editor_row_line_dialog.h"
#include "pages/editor_setting_page/editor_setting_labels.h"
#include "pages/editor_setting_page/editor_setting_view_desktop.h"
#include "pages/editor_setting_page/editor_theme_page_desktop.h"
#include "support/recording_ui_bridge.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "test_editor_phone_pages.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_color_picker/ov_color_picker.h"
#include "widgets/ov_container/ov_container.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_slider.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_popup/ov_popup_view.h"
#include "widgets/ov_popup/popup_utils.h"
#include "widgets/ov_slider/ov_slider.h"
#include "widgets/ov_switch/ov_switch.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_view/ov_view_base.h"

class TestEditorSettingPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rightAreaTypeIsStoredAsText_data();
    void rightAreaTypeIsStoredAsText();
    void panelForEveryType();
    void closeButtonsStoreHide();
    void closeButtonClosesTheSheet();
    void percentLabels_data();
    void percentLabels();
    void barOpacityRoundTrip();
    void rowLinePanelRows();
    void rowLineWidthPositions();
    void bottomSpaceStepsAreWholePercents();
    void themeTabSurvivesRebuildsOnly();
    void fontPanelLists();
    void boldToggle();
    void colourPopupPlacementAndPicks();
    void backgroundSwatchOfAPicture();
    void phoneSheets();

private:
    void tap(QWidget *widget);
    template <typename T> T *show(T *panel);

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<UiRecorder> m_ui;
    std::unique_ptr<TestWindow> m_window;
};

// Runs once before the first test, unlike init, which runs before each one.
void TestEditorSettingPage::initTestCase()
{
    OvThemeUtils::install();
}

void TestEditorSettingPage::init()
{
    KitTest::useFixedFont();
    m_env = std::make_unique<TestEnv>();
    m_ui = std::make_unique<UiRecorder>();
    m_window = std::make_unique<TestWindow>(QSize(1000, 700));
    // Reports the same size as the window above, wider than high, so that orientation and window
    // agree in each test.
    OrientationUtils::updateFromSize(QSizeF(1000, 700));
}

void TestEditorSettingPage::cleanup()
{
    // cleanup also runs after a failed test, so a popup may still be open here; it is dismissed
    // while its window still exists.
    PopupUtils::dismiss();
    // The members go in the reverse of the order in which init made them, so the environment
    // outlasts the window and the recorder.
    m_window.reset();
    m_ui.reset();
    m_env.reset();
}

// Clicks the widget in its middle; the click goes to the innermost child there and travels up from it, as a real
// click does.
void TestEditorSettingPage::tap(QWidget *widget)
{
    // On null this records the failure but returns from tap only; the calling test goes on with
    // its next line.
    QVERIFY(widget);
    const QPoint middle = widget->rect().center();
    // childAt gives null when no child covers the middle, and then the widget itself takes the
    // click.
    QWidget *target = widget->childAt(middle);
    target = target ? target : widget;
    // The point has to be in the target's own coordinates. In a widget of 100 by 40 the middle is
    // (49, 19), so a child sitting at (10, 5) is clicked at (39, 14).
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, middle));
}

// Puts a panel on a new page of the window's navigator and returns the same pointer once it is
// built and settled. The page becomes the parent and owns the panel, so callers need not delete
// it.
template <typename T> T *TestEditorSettingPage::show(T *panel)
{
    auto *page = new QWidget;
    panel->setParent(page);
    panel->setGeometry(0, 0, 260, 680);
    m_window->navigator()->pushPage(page);
    TestWindow::settle();
    // Views derived from OvViewBase are told to build here, so that findChild works right after
    // show returns; other panels skip this step.
    if (auto *view = qobject_cast<OvViewBase *>(panel))
        view->ensureBuilt();
    TestWindow::settle();
    return panel;
}

// Each row pairs a stored text with the type it must be read as. Text that matches no type
// exactly, such as "Theme" with a capital, falls back to Hide.
void TestEditorSettingPage::rightAreaTypeIsStoredAsText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("type");

    QTest::newRow("hide is the empty text") << "" << int(EditorRightAreaType::Hide);
    QTest::newRow("layout") << "layout" << int(EditorRightAreaType::Layout);
    QTest::newRow("line") << "line" << int(EditorRightAreaType::Line);
    QTest::newRow("case matters") << "Theme" << int(EditorRightAreaType::Hide);
    QTest::newRow("unknown") << "colours" << int(EditorRightAreaType::Hide);
}

void TestEditorSettingPage::rightAreaTypeIsStoredAsText()
{
    QFETCH(QString, stored);
    QFETCH(int, type);

    Setting<EditorRightAreaType> &setting = SettingUtils::editorRightAreaType();
    // The text is written underneath the setting, so reload is needed before getValue can reflect
    // it.
    await(SpUtils::putString(setting.key(), stored));
    setting.reload();
    QCOMPARE(int(setting.getValue()), type);
    await(setting.setValue(EditorRightAreaType(type)));
    // The fallback "?" tells a missing key from a stored empty text. The row "Theme" reads as
    // Hide, and setting Hide once more must still replace the old text with the empty one.
    QCOMPARE(SpUtils::getString(setting.key(), QStringLiteral("?")),
        type == int(EditorRightAreaType::Hide) ? QString() : stored);
}

void TestEditorSettingPage::panelForEveryType()
{
    // Hide has no panel, so null is the expected result and not a failure to build one.
    QVERIFY(!EditorRightArea::buildPanel(EditorRightAreaType::Hide, nullptr));
    // The panels are built without a parent, so the unique_ptr is their owner and frees them at
    // the end of the test.
    std::unique_ptr<QWidget> theme(EditorRightArea::buildPanel(EditorRightAreaType::Theme, nullptr));
    QVERIFY(qobject_cast<EditorThemePageDesktop *>(theme.get()));
    std::unique_ptr<QWidget> font(EditorRightArea::buildPanel(EditorRightAreaType::Font, nullptr));
    QVERIFY(qobject_cast<EditorFontDesktop *>(font.get()));
    std::unique_ptr<QWidget> layout(EditorRightArea::buildPanel(EditorRightAreaType::Layout, nullptr));
    QVERIFY(qobject_cast<EditorLayoutDesktop *>(layout.get()));
    std::unique_ptr<QWidget> line(EditorRightArea::buildPanel(EditorRightAreaType::Line, nullptr));
    QVERIFY(qobject_cast<EditorRowLineDialog *>(line.get()));
    QCOMPARE(qobject_cast<EditorBaseDialog *>(theme.get())->getTitle(), QStringLiteral("编辑器主题"));
    QCOMPARE(qobject_cast<EditorBaseDialog *>(font.get())->getTitle(), QStringLiteral("字体"));
    QCOMPARE(qobject_cast<EditorBaseDialog *>(line.get())->getTitle(), QStringLiteral("行间线"));

    QList<EditorRightAreaType> asked;
    EditorRightArea::Options options;
    // Records each type passed on to the callback. History and More are built through it, which
    // the list compared below proves, together with the order of the calls.
    options.buildOther = [&asked](EditorRightAreaType t) -> QWidget * {
        asked.append(t);
        return new QWidget;
    };
    std::unique_ptr<QWidget> history(EditorRightArea::buildPanel(EditorRightAreaType::History, nullptr, options));
    std::unique_ptr<QWidget> more(EditorRightArea::buildPanel(EditorRightAreaType::More, nullptr, options));
    QVERIFY(history && more);
    QCOMPARE(asked, (QList<EditorRightAreaType>{EditorRightAreaType::History, EditorRightAreaType::More}));
    // Without a buildOther callback there is nobody to build the More panel, and the result is
    // null.
    QVERIFY(!EditorRightArea::buildPanel(EditorRightAreaType::More, nullptr));
}

void TestEditorSettingPage::closeButtonsStoreHide()
{
    for (const EditorRightAreaType type : {EditorRightAreaType::Theme, EditorRightAreaType::Font,
             EditorRightAreaType::Layout, EditorRightAreaType::Line}) {
        // Stores the open type first, so that the Hide seen after the tap can only come from the
        // close button.
        await(SettingUtils::editorRightAreaType().setValue(type));
        QWidget *panel = show(EditorRightArea::buildPanel(type, nullptr));
        QWidget *close = nullptr;
        // A panel derived from EditorBaseDialog offers its close button itself; for the others the
        // button belongs to an EditorSettingViewDesktop inside the panel.
        if (auto *base = qobject_cast<EditorBaseDialog *>(panel))
            close = base->closeButton();
        else
            close = panel->findChild<EditorSettingViewDesktop *>()->closeButton();
        tap(close);
        QTRY_COMPARE(SettingUtils::editorRightAreaType().getValue(), EditorRightAreaType::Hide);
        // Checks the stored text as well as the value in memory, since Hide is kept as the empty
        // text.
        QCOMPARE(SpUtils::getString(SettingUtils::editorRightAreaType().key(), QStringLiteral("?")), QString());
    }
}

void TestEditorSettingPage::closeButtonClosesTheSheet()
{
    // QPointer turns null when the dialog is destroyed, which is how the test sees that closing
    // also deletes it. The test must not delete the panel itself.
    QPointer<EditorRowLineDialog> panel = new EditorRowLineDialog;
    panel->show();
    TestWindow::settle();
    // On screen at once: no entrance animation to wait for.
    QVERIFY(panel->isVisible());
    QVERIFY(panel->isInSheet());
    tap(panel->closeButton());
    QTRY_VERIFY(!panel);
    QCOMPARE(SettingUtils::editorRightAreaType().getValue(), EditorRightAreaType::Hide);
}

// The rows cover values that binary fractions make awkward: 0.29 * 100 comes out as
// 28.999999999999996, so simply cutting it off would show 28%. Still, 0.255 has to read 25% and
// not 26%. The bar column has a leading space below 100%, and shows 0.34 as 35% and 0.04 as 5%,
// while 0.29 stays 29%.
void TestEditorSettingPage::percentLabels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("bar");

    QTest::newRow("0.29") << 0.29 << "29%"
                          << " 29%";
    QTest::newRow("0.58") << 0.58 << "58%"
                          << " 58%";
    QTest::newRow("0.25") << 0.25 << "25%"
                          << " 25%";
    QTest::newRow("0.255 truncates") << 0.255 << "25%"
                                     << " 25%";
    QTest::newRow("0.34 reads as 35 on the bar") << 0.34 << "34%"
                                                 << " 35%";
    QTest::newRow("0.04") << 0.04 << "4%"
                          << " 5%";
    QTest::newRow("0.6") << 0.6 << "60%"
                         << " 60%";
    QTest::newRow("zero") << 0.0 << "0%"
                          << " 0%";
    QTest::newRow("one") << 1.0 << "100%"
                         << "100%";
}

void TestEditorSettingPage::percentLabels()
{
    QFETCH(double, value);
    QFETCH(QString, percent);
    QFETCH(QString, bar);
    QCOMPARE(EditorSettingLabels::percentLabel(value), percent);
    QCOMPARE(EditorSettingLabels::barOpacityLabel(value), bar);
}

// Slider to stored value to label for the bar opacity of the custom page.
void TestEditorSettingPage::barOpacityRoundTrip()
{
    // The alpha is kept as one byte: 0.35 * 255 = 89.25 is stored as 89. Reading back, 89 / 255 =
    // 0.349 is cut to 0.34, and the label shows that as 35% again.
    await(SettingEditorBarColor::setAlpha(0.35, false));
    // The alpha is the top byte of the ARGB value, so shifting right by 24 bits leaves it alone.
    QCOMPARE(quint32(SettingEditorBarColor::setting(false).getValue()) >> 24, 89u);
    QCOMPARE(SettingEditorBarColor::getAlpha(false), 0.34);
    auto *panel = show(new EditorThemePageDesktop);
    // Tab 1 is the custom page, which holds the bar opacity slider; tab 0 shows the presets.
    panel->selectTab(1);
    TestWindow::settle();
    auto *slider = panel->findChild<OvItemSlider *>(QStringLiteral("barOpacity"));
    QVERIFY(slider);
    QCOMPARE(OvItemSlider::toReal(slider->value()), 0.34);
    QCOMPARE(slider->label(), QStringLiteral(" 35%"));
    // A move of the slider stores the shown mode's bar with the new alpha; dark mode stays.
    const qint64 dark = SettingEditorBarColor::setting(true).getValue();
    // Sends the inner slider's signal in place of a real drag. 0.6 * 255 = 153 = 0x99, which
    // becomes the top byte of the stored colour while the white below it is unchanged.
    Q_EMIT slider->slider()->valueChanged(0.6);
    QTRY_COMPARE(quint32(SettingEditorBarColor::setting(false).getValue()), 0x99FFFFFFu);
    QCOMPARE(SettingEditorBarColor::setting(true).getValue(), dark);
    QCOMPARE(slider->label(), QStringLiteral(" 60%"));
    KitTest::grab(panel, QStringLiteral("editor_setting_page"), QStringLiteral("theme_custom"));
}

void TestEditorSettingPage::rowLinePanelRows()
{
    auto *panel = show(new EditorRowLineDialog);
    // Collects the titles of the visible rows only, because findChildren also returns rows that
    // are hidden. It is called anew on each poll, so it sees rows come and go.
    const auto titles = [panel] {
        QStringList list;
        for (OvItem *item : panel->findChildren<OvItem *>()) {
            if (item->isVisible())
                list.append(item->title());
        }
        return list;
    };
    QCOMPARE(titles(), QStringList{QStringLiteral("显示")});
    await(SettingUtils::editorRowLineShow().setValue(true));
    // The rows follow the setting a little later than the awaited write, hence the polling.
    // Switching the line on adds four rows below the switch, and switching it off takes them away
    // again.
    QTRY_COMPARE(titles(),
        (QStringList{QStringLiteral("显示"), QStringLiteral("文字居中"), QStringLiteral("虚线"),
            QStringLiteral("线宽　　"), QStringLiteral("不透明度")}));
    // The sliders carry the key of their setting as object name, so a test finds them by key and
    // not by title.
    auto *opacity = panel->findChild<OvItemSlider *>(SettingUtils::editorRowLineOpacity().key());
    QCOMPARE(opacity->label(), QStringLiteral("30%"));
    TestWindow::settle();
    KitTest::grab(panel, QStringLiteral("editor_setting_page"), QStringLiteral("row_line_panel"));
    await(SettingUtils::editorRowLineShow().setValue(false));
    QTRY_COMPARE(titles(), QStringList{QStringLiteral("显示")});
}

void TestEditorSettingPage::rowLineWidthPositions()
{
    await(SettingUtils::editorRowLineShow().setValue(true));
    auto *panel = show(new EditorRowLineDialog);
    auto *width = panel->findChild<OvItemSlider *>(SettingUtils::editorRowLineWidth().key());
    QVERIFY(width);
    QCOMPARE(width->slider()->divisions(), 10);
    QList<qint64> stored;
    // Ten divisions give eleven positions, 0.9 apart: 1, 1.9, 2.8, 3.7 and so on up to 10. The
    // stored width is a whole number with the fraction cut off, so 1 and 1.9 both give 1, and 2.8
    // gives 2.
    for (int i = 0; i <= 10; ++i) {
        Q_EMIT width->slider()->valueChanged(1 + 0.9 * i);
        TestWindow::settle();
        // Waits until the setting's observable lets its signals through again before the value is
        // read and the next position is sent.
        QTRY_VERIFY(!SettingUtils::editorRowLineWidth().observable().signalsBlocked());
        stored.append(SettingUtils::editorRowLineWidth().getValue());
    }
    QCOMPARE(stored, (QList<qint64>{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QTRY_COMPARE(width->label(), QStringLiteral("10"));
}

// A click on each of the 81 places of the bottom-space slider stores that many hundredths, as the number itself.
void TestEditorSettingPage::bottomSpaceStepsAreWholePercents()
{
    auto *panel = show(new EditorLayoutDesktop(nullptr));
    DoubleSetting &bottom = SettingEditorLayoutBottomSafeDistance::setting();
    auto *row = panel->findChild<OvItemSlider *>(bottom.key());
    QVERIFY(row);
    OvSlider *slider = row->slider();
    // More than 160 pixels for 80 steps leaves over two pixels a step. Rounding the click to a
    // whole pixel moves it by half a pixel at most, so it stays nearest to the step meant.
    QVERIFY(slider->trackRect().width() > 2 * 80);
    // Gathers the wrong positions instead of stopping at the first, so that one run lists them
    // together.
    QStringList wrong;
    for (int k = 0; k <= 80; ++k) {
        const QPoint at(int(std::lround(slider->thumbX(k / 100.0))), slider->height() / 2);
        QTest::mouseClick(slider, Qt::LeftButton, {}, at);
        // The wait allows a tiny difference and the comparison below does not. A result like
        // 0.30000000000000004 for 0.3 ends the wait and is then listed as wrong, instead of
        // running into the timeout.
        QTRY_VERIFY(std::abs(bottom.getValue() - k / 100.0) < 1e-9);
        // The fallback -1 lies outside the range of 0 to 0.8, so a value that was never stored
        // shows up as wrong.
        const double stored = SpUtils::getDouble(bottom.key(), -1);
        if (bottom.getValue() != k / 100.0 || stored != k / 100.0)
            wrong << QStringLiteral("%1: %2").arg(k).arg(stored, 0, 'g', 17);
        if (row->label() != QString::number(k) + u'%')
            wrong << QStringLiteral("%1: label %2").arg(k).arg(row->label());
    }
    QCOMPARE(wrong, QStringList());
}

void TestEditorSettingPage::themeTabSurvivesRebuildsOnly()
{
    // The type stays Theme while the first two panels come and go. That is the difference between
    // a rebuild, which keeps the tab, and a close, which goes through Hide and resets it.
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Theme));
    auto *first = show(new EditorThemePageDesktop);
    QCOMPARE(first->tabIndex().value(), 0);
    tap(first->findChild<OvContainer *>(QStringLiteral("tab1")));
    QTRY_COMPARE(first->tabIndex().value(), 1);
    // Deleting the panel directly is fine although a page owns it, as Qt takes a destroyed child
    // off its parent.
    delete first;
    // Dragging the area's edge builds the panel anew: it keeps the custom page.
    auto *second = show(new EditorThemePageDesktop);
    QCOMPARE(second->tabIndex().value(), 1);
    delete second;
    // Closed and opened again: the presets.
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Hide));
    await(SettingUtils::editorRightAreaType().setValue(EditorRightAreaType::Theme));
    auto *third = show(new EditorThemePageDesktop);
    QCOMPARE(third->tabIndex().value(), 0);
    KitTest::grab(third, QStringLiteral("editor_setting_page"), QStringLiteral("theme_presets"));
    // A tap on a theme applies it.
    tap(third->findChild<OvContainer *>(QStringLiteral("护眼")));
    // The background is stored as decimal ARGB text: 4291946703 is 0xFFD1E8CF.
    QTRY_COMPARE(SettingUtils::editorLandscapeBg().getValue(), QStringLiteral("4291946703"));
}

void TestEditorSettingPage::fontPanelLists()
{
    const QList<double> sizes = EditorFontDesktop::getFontSizeList();
    // From 4 to 36 in steps of a half makes 32 / 0.5 + 1 = 65 sizes.
    QCOMPARE(sizes.size(), 65);
    QCOMPARE(sizes.first(), 4.0);
    QCOMPARE(sizes.last(), 36.0);
    // Counts the entries marked as default; exactly one may carry the mark, and it is 16.
    int withDefault = 0;
    for (const double s : sizes)
        withDefault += EditorFontDesktop::sizeEntryText(s).contains(QStringLiteral("默认")) ? 1 : 0;
    QCOMPARE(withDefault, 1);
    QCOMPARE(EditorFontDesktop::sizeEntryText(16), QStringLiteral("16.0 默认"));
    // Other sizes keep the space that separates the number from the mark, so the trailing blank is
    // expected.
    QCOMPARE(EditorFontDesktop::sizeEntryText(17.5), QStringLiteral("17.5 "));
    QCOMPARE(EditorFontDesktop::familyEntryText(QString()), QStringLiteral("默认字体"));
    // A family is stored as a name, a colon with a space, and a path. The cut is made at the first
    // separator, so a second one inside the path does no harm.
    QCOMPARE(EditorFontDesktop::familyEntryText(QStringLiteral("思源: /f/a: b.ttf")), QStringLiteral("思源"));
}

void TestEditorSettingPage::boldToggle()
{
    // Starts from a weight that is neither normal nor bold. The first tap leads to Bold, and the
    // second to Normal, not back to SlightlyThin.
    await(SettingUtils::ovFontWeight().setValue(OvFontWeight::SlightlyThin));
    auto *panel = show(new EditorFontDesktop(nullptr));
    tap(panel->findChild<OvContainer *>(QStringLiteral("bold")));
    QTRY_COMPARE(SettingUtils::ovFontWeight().getValue(), OvFontWeight::Bold);
    // Waits until the button itself shows the new state before it is tapped again. Looking it up
    // each time also works if the panel has replaced the button.
    QTRY_VERIFY(panel->findChild<OvContainer *>(QStringLiteral("bold"))->property("on").toBool());
    tap(panel->findChild<OvContainer *>(QStringLiteral("bold")));
    QTRY_COMPARE(SettingUtils::ovFontWeight().getValue(), OvFontWeight::Normal);
    tap(panel->findChild<OvContainer *>(QStringLiteral("italic")));
    QTRY_VERIFY(SettingUtils::editorFontItalic().getValue());
    TestWindow::settle();
    KitTest::grab(panel, QStringLiteral("editor_setting_page"), QStringLiteral("font_panel"));
}

void TestEditorSettingPage::colourPopupPlacementAndPicks()
{
    // Both cases give x = 660, which is 340 less than the width of 1000. The y is 16 below the
    // anchor, so 300 becomes 316, and without an anchor it is just 16.
    QCOMPARE(EditorColorDialog::placement(1000, QPoint(120, 300)), QPoint(660, 316));
    QCOMPARE(EditorColorDialog::placement(1000, std::nullopt), QPoint(660, 16));
    auto *panel = show(new EditorThemePageDesktop);
    panel->selectTab(1);
    TestWindow::settle();
    auto *diy = panel->findChild<EditorThemeDiyDesktop *>();
    diy->pickBackgroundColor(QPoint(0, 100), EditorThemeUtils::getEditorBg());
    TestWindow::settle();
    // The dialog is looked up inside the current popup; with no popup open the result is null and
    // the check below fails cleanly.
    auto *dialog = qobject_cast<EditorColorDialog *>(
        PopupUtils::current() ? PopupUtils::current()->findChild<EditorColorDialog *>() : nullptr);
    QVERIFY(dialog);
    QCOMPARE(dialog->defaultColor(), QColor::fromRgba(0xFFF5F6F9));
    QVERIFY(dialog->picker());
    QCOMPARE(dialog->picker()->swatches().size(), 6);
    KitTest::grab(m_window->window(), QStringLiteral("editor_setting_page"), QStringLiteral("colour_popup"));
    // Every colour of a drag is stored at once, as the decimal ARGB text.
    for (const QRgb rgb : {0xFF102030u, 0xFF405060u}) {
        Q_EMIT dialog->picker()->colorPicked(QColor::fromRgba(rgb));
        QTRY_COMPARE(SettingUtils::editorLandscapeBg().getValue(), QString::number(rgb));
        // Compared without waiting, so the portrait background must be written no later than the
        // landscape one.
        QCOMPARE(SettingUtils::editorPortraitBg().getValue(), QString::number(rgb));
    }
}

void TestEditorSettingPage::backgroundSwatchOfAPicture()
{
    // The background setting holds either a colour as decimal text or the path of a picture, as
    // here. A picture has no single colour, so the swatch is transparent and the dialog starts
    // from the grey 0xFF999999.
    await(EditorThemeUtils::setEditorBg(QStringLiteral("assets/papers/inner/03.png")));
    auto *panel = show(new EditorThemePageDesktop);
    panel->selectTab(1);
    TestWindow::settle();
    auto *swatch = panel->findChild<OvContainer *>(QStringLiteral("纯色背景"));
    QVERIFY(swatch);
    QCOMPARE(swatch->options().color, std::optional<QColor>(QColor(Qt::transparent)));
    panel->findChild<EditorThemeDiyDesktop *>()->pickBackgroundColor(QPoint(), EditorThemeUtils::getEditorBg());
    TestWindow::settle();
    auto *dialog = PopupUtils::current()->findChild<EditorColorDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->defaultColor(), QColor::fromRgba(0xFF999999));
}

void TestEditorSettingPage::phoneSheets()
{
    // Stores a family other than the default, so that the reset further down has something to
    // change.
    await(SettingUtils::editorFontFamily().setValue(QStringLiteral("楷体-简")));
    QPointer<EditorFontDialog> font = new EditorFontDialog;
    QCOMPARE(font->getTitle(), QStringLiteral("字体设置"));
    font->show();
    TestWindow::settle();
    QVERIFY(font->findChild<OvItemSlider *>(SettingUtils::editorFontSize().key()));
    KitTest::grab(m_window->window(), QStringLiteral("editor_setting_page"), QStringLiteral("font_sheet"));
    tap(font->findChild<OvItem *>(QStringLiteral("family")));
    TestWindow::settle();
    // The family sheet: a tap on a row closes it first, then resets the family.
    const auto findReset = [this]() -> OvItem * {
        // Searches the whole window and not only the font sheet, and gives null until the row
        // exists, so it can be polled.
        for (OvItem *item : m_window->window()->findChildren<OvItem *>()) {
            if (item->title() == QStringLiteral("恢复默认字体"))
                return item;
        }
        return nullptr;
    };
    QTRY_VERIFY(findReset());
    // The list sheet slides in; let it arrive before tapping it.
    for (QAbstractAnimation *a : m_window->window()->findChildren<QAbstractAnimation *>())
        a->setCurrentTime(a->totalDuration());
    // Lets the end positions just set take effect before the row is looked up and its middle is
    // clicked.
    TestWindow::settle();
    OvItem *reset = findReset();
    tap(reset);
    QTRY_COMPARE(SettingUtils::editorFontFamily().getValue(), QString());
    // The family that FontSettingUtils hands out must follow the setting, so both are checked.
    QTRY_COMPARE(FontSettingUtils::editorFontFamily().value(), QString());
    tap(font->closeButton());
    QTRY_VERIFY(!font);

    QPointer<EditorLayoutDialog> layout = new EditorLayoutDialog;
    QCOMPARE(layout->getTitle(), QStringLiteral("页面布局设置"));
    layout->show();
    TestWindow::settle();
    // The info bar is on in a new environment, so the single tap below has to switch it off.
    QVERIFY(SettingUtils::editorLayoutBottomInfoBar().getValue());
    tap(layout->findChild<OvSwitch *>(SettingUtils::editorLayoutBottomInfoBar().key()));
    QTRY_VERIFY(!SettingUtils::editorLayoutBottomInfoBar().getValue());
    // The switch must show the new value too; it is looked up again in case the sheet was rebuilt.
    QTRY_VERIFY(!layout->findChild<OvSwitch *>(SettingUtils::editorLayoutBottomInfoBar().key())->value());
    KitTest::grab(m_window->window(), QStringLiteral("editor_setting_page"), QStringLiteral("layout_sheet"));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // qExec returns non-zero when tests fail. Joining both results with a bitwise or keeps a
    // failure of the first class even if the second one passes.
    int status = 0;
    {
        // Each test object lives in its own block, so the first is gone before the second is
        // created.
        TestEditorSettingPage test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        TestEditorPhonePages test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "test_editor_setting_page.moc"
