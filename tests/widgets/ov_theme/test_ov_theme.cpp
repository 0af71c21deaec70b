/*
 * Checks the colours, mode switching, widget styling and fonts of the theme layer against tables
 * written out by hand. Two tables hold the expected values: one row per colour role, read through
 * member pointers, and one row per light preset, in list order. The tests drive the settings and
 * the theme calls, then read back the theme shown, the stored preset name, the application palette
 * and font, or measured text. State is global to the process, so each run starts with a new
 * environment and a light system. Tests that change the mode or the font rely on that start or put
 * the value back themselves.
 */
#include <memory>

#include <QApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QProxyStyle>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextLayout>

#include "core/font/font_setting_utils.h"
#include "core/setting/setting_utils.h"
#include "core/setting/sp_utils.h"
#include "support/test_env.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_theme/ov_font_utils.h"
#include "widgets/ov_theme/ov_scroll_bar_style.h"
#include "widgets/ov_theme/ov_text_paint.h"
#include "widgets/ov_theme/ov_theme_utils.h"

namespace {

using Role = QColor OvBaseTheme::*;

// The colour roles with their light and dark values as the design tables give them.
struct RoleRow
{
    const char *name;
    // A member pointer lets the same row read its colour from a light preset, the dark set or a
    // blend of both.
    Role role;
    // Takes part in a truth test, so a role that really was fully transparent black could not be
    // written here as 0.
    quint32 light; // 0 for the two roles that take the preset's colour
    quint32 dark;
};

// A role without a row here goes unchecked by the loops below. selectedBg has none and is compared
// on its own in the two colour tests. The alpha byte counts too, as with barTranslucent at 0xBB in
// light and 0x80 in dark.
const RoleRow roleTable[] = {
    {"theme", &OvBaseTheme::theme, 0, 0xFF129B78},
    {"titleBarBg", &OvBaseTheme::titleBarBg, 0, 0xFF212229},
    {"titleBarText", &OvBaseTheme::titleBarText, 0xFFFFFFFF, 0xFFBBBBBB},
    {"text00", &OvBaseTheme::text00, 0xFF000000, 0xFFBBBBBB},
    {"text33", &OvBaseTheme::text33, 0xFF333333, 0xFFB0B0B0},
    {"text66", &OvBaseTheme::text66, 0xFF666666, 0xFFAAAAAA},
    {"grey80", &OvBaseTheme::grey80, 0xFF808080, 0xFF808080},
    {"text99", &OvBaseTheme::text99, 0xFF999999, 0xFF888888},
    {"textAA", &OvBaseTheme::textAA, 0xFFAAAAAA, 0xFF999999},
    {"iconC7", &OvBaseTheme::iconC7, 0xFFC7C7C7, 0xFF777777},
    {"danger", &OvBaseTheme::danger, 0xFFF55B5C, 0xFFDB3B3B},
    {"textFF", &OvBaseTheme::textFF, 0xFFFFFFFF, 0xFFEEEEEE},
    {"hintC8", &OvBaseTheme::hintC8, 0xFFC8C8C8, 0xFF777777},
    {"link", &OvBaseTheme::link, 0xFF009BEE, 0xFF009BEE},
    {"itemBgF4", &OvBaseTheme::itemBgF4, 0xFFF4F6F9, 0xFF1E1F21},
    {"buttonEE", &OvBaseTheme::buttonEE, 0xFFEEEEEE, 0xFF444444},
    {"pageF7", &OvBaseTheme::pageF7, 0xFFF5F6F9, 0xFF15161A},
    {"cardFF", &OvBaseTheme::cardFF, 0xFFFFFFFF, 0xFF212229},
    {"barTranslucent", &OvBaseTheme::barTranslucent, 0xBBFFFFFF, 0x80333333},
    {"toolText", &OvBaseTheme::toolText, 0xFF666666, 0xFFDDDDDD},
    {"overlay22", &OvBaseTheme::overlay22, 0x22AAAAAA, 0x22666666},
    {"borderF4", &OvBaseTheme::borderF4, 0xFFF4F4F4, 0xFF3B3B3B},
    {"checkBorder", &OvBaseTheme::checkBorder, 0xFFE0E0E0, 0xFF666666},
    {"dividerE8", &OvBaseTheme::dividerE8, 0xFFE8E8E8, 0xFF555555},
    {"borderCC", &OvBaseTheme::borderCC, 0xFFCCCCCC, 0xFF999999},
    {"hoverF4", &OvBaseTheme::hoverF4, 0xFFF4F4F4, 0xFF555555},
    {"fillEE", &OvBaseTheme::fillEE, 0xFFEEEEEE, 0xFF555555},
};

// The order is part of the check: a row's position is the index looked up in
// OvThemeUtils::themes(). A preset added, removed or moved there needs the same change here.
const std::pair<const char *, quint32> presetTable[] = {
    {"默认", 0xFF1BB28B},
    {"太空灰", 0xFF6A7798},
    {"蔷薇粉", 0xFFFD7A99},
    {"浪漫紫", 0xFF937CCC},
    {"格调红", 0xFFE55051},
    {"薄荷青", 0xFF3DB3BC},
    {"宝石蓝", 0xFF3073C0},
    {"活力橙", 0xFFFB9B3D},
    {"炫酷黑", 0xFF393A3F},
    {"琉璃紫", 0xFF7189C5},
    {"咖啡褐", 0xFFA68483},
    {"抹茶绿", 0xFF8CBB65},
    {"洋葱粉", 0xFFC77EB5},
    {"翡翠绿", 0xFF61935F},
    {"珊瑚红", 0xFFF07358},
    {"尼罗蓝", 0xFF235787},
    {"海鸥灰", 0xFF7E8A97},
    {"豆瓣绿", 0xFF8AA07B},
    {"豆沙粉", 0xFFEF9B9B},
    {"田园绿", 0xFF71B8B2},
    {"羊驼棕", 0xFFCBAF87},
    {"香叶红", 0xFFF37C74},
    {"香芋紫", 0xFF9281B6},
    {"冰川蓝", 0xFF5689D7},
    {"火岩棕", 0xFF847A8A},
    {"古铜黑", 0xFF222831},
    {"橄榄绿", 0xFF457E77},
    {"胭脂红", 0xFFE84A5F},
    {"云杉绿", 0xFF0A4958},
    {"釉底红", 0xFFCF3B4A},
    {"孔雀蓝", 0xFF374174},
    {"鸦青灰", 0xFF383E56},
};

// No padding, so a leading zero of the alpha byte is lost: 0x0D091844 reads D091844. It serves
// only the failure messages; the comparisons use the numbers.
QString hex(const QColor &c)
{
    return QString::number(c.rgba(), 16).toUpper();
}

// The variable is set before the theme code is told of the change, so that the new value is in
// place when it reacts.
void setSystemDark(bool dark)
{
    qputenv("PLUMEO_SYSTEM_DARK", dark ? "1" : "0");
    OvThemeUtils::systemAppearanceChanged();
}

} // namespace

// QtTest calls init() and cleanup() around every test, and around every row of a test with data,
// so no row sees the environment of the one before.
class TestOvTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyPresetHasTheTabledColours_data();
    void everyPresetHasTheTabledColours();
    void darkSetHasTheTabledColours();
    void storedPresetNameFallsBackToDefault_data();
    void storedPresetNameFallsBackToDefault();
    void themeModeChoosesTheSetShown_data();
    void themeModeChoosesTheSetShown();
    void choosingAPresetWhileDarkSwitchesToLight();
    void choosingAPresetWhileFollowingALightSystemKeepsTheMode();
    void blendMovesOnlySevenRoles();
    void stockWidgetsTakeThePaletteOfTheSetShown();
    void everyScrollBarIsTheKitsHandle();
    void digitsAndLatinComeInTheWeightOfTheChinese_data();
    void digitsAndLatinComeInTheWeightOfTheChinese();
    void fontsKeepFractionalPixelSizes();

private:
    // Held from init() to cleanup(). Resetting it in cleanup() matters: assigning over a live one
    // would construct the new environment before destroying the old.
    std::unique_ptr<TestEnv> m_env;
};

// Runs once, after QTEST_MAIN has created the application, so the style, palette and font it has
// are there for every test.
void TestOvTheme::initTestCase()
{
    OvThemeUtils::install();
}

void TestOvTheme::init()
{
    m_env = std::make_unique<TestEnv>();
    setSystemDark(false);
}

void TestOvTheme::cleanup()
{
    m_env.reset();
    qunsetenv("PLUMEO_SYSTEM_DARK");
}

void TestOvTheme::everyPresetHasTheTabledColours_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("main");
    int i = 0;
    for (const auto &[name, color] : presetTable) {
        QTest::newRow(name) << i << QString::fromUtf8(name) << color;
        ++i;
    }
}

// The size is compared first, so a list that is too short fails there and at() is not reached with
// an index beyond its end. The expected selectedBg alpha is 0.05 × 255 = 12.75, rounded to 13,
// which is 0x0D.
void TestOvTheme::everyPresetHasTheTabledColours()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(quint32, main);
    QCOMPARE(OvThemeUtils::themes().size(), qsizetype(std::size(presetTable)));
    const OvLightTheme &preset = OvThemeUtils::themes().at(index);
    QCOMPARE(preset.name, name);
    QVERIFY(!preset.isDark);
    QCOMPARE(preset.imageOpacity, 1.0);
    for (const RoleRow &row : roleTable) {
        // A zero in the light column means the preset's own colour: for 默认 the theme row expects
        // 0xFF1BB28B, while link expects 0xFF009BEE under every preset.
        const quint32 expected = row.light ? row.light : main;
        if ((preset.*row.role).rgba() != expected)
            QFAIL(
                qPrintable(QStringLiteral("%1: %2 instead of %3")
                               .arg(QLatin1String(row.name), hex(preset.*row.role), hex(QColor::fromRgba(expected)))));
    }
    // 0xFF091844 at opacity 0.05.
    QCOMPARE(preset.selectedBg.rgba(), 0x0D091844u);
}

void TestOvTheme::darkSetHasTheTabledColours()
{
    const OvDarkTheme dark;
    QCOMPARE(dark.name, QStringLiteral("深色模式"));
    QVERIFY(dark.isDark);
    QCOMPARE(dark.imageOpacity, 0.9);
    for (const RoleRow &row : roleTable) {
        if ((dark.*row.role).rgba() != row.dark)
            QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3")
                                 .arg(QLatin1String(row.name), hex(dark.*row.role), hex(QColor::fromRgba(row.dark)))));
    }
    // 0xFFFFFFFF at opacity 0.06.
    QCOMPARE(dark.selectedBg.rgba(), 0x0FFFFFFFu);
}

void TestOvTheme::storedPresetNameFallsBackToDefault_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing stored") << QString() << "默认";
    QTest::newRow("a preset") << "鸦青灰"
                              << "鸦青灰";
    QTest::newRow("not a preset") << "不存在的主题"
                                  << "默认";
    // The space at the end makes this a different name from the preset two rows up, so it must not
    // match.
    QTest::newRow("only exact names") << "鸦青灰 "
                                      << "默认";
}

void TestOvTheme::storedPresetNameFallsBackToDefault()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    if (!stored.isNull())
        await(SpUtils::putString(QStringLiteral("appTheme"), stored));
    // The name went straight into the store, past the settings, so they have to be read again
    // before the theme can follow it.
    SettingUtils::reloadAll();
    QCOMPARE(OvThemeUtils::getTheme().name, shown);
    QCOMPARE(OvThemeUtils::currentLightTheme().value().name, shown);
    // Reading never rewrites what is stored.
    QCOMPARE(SpUtils::getString(QStringLiteral("appTheme"), QStringLiteral("<none>")),
        stored.isNull() ? QStringLiteral("<none>") : stored);
}

void TestOvTheme::themeModeChoosesTheSetShown_data()
{
    QTest::addColumn<ThemeMode>("mode");
    QTest::addColumn<bool>("systemDark");
    QTest::addColumn<bool>("dark");
    // The first two rows set the system against the mode, so a result taken from the system would
    // fail; the last two differ in the system alone.
    QTest::newRow("light, dark system") << ThemeMode::Light << true << false;
    QTest::newRow("dark, light system") << ThemeMode::Dark << false << true;
    QTest::newRow("system, light") << ThemeMode::System << false << false;
    QTest::newRow("system, dark") << ThemeMode::System << true << true;
}

void TestOvTheme::themeModeChoosesTheSetShown()
{
    QFETCH(ThemeMode, mode);
    QFETCH(bool, systemDark);
    QFETCH(bool, dark);
    // The preset comes before the mode: choosing one while dark moves the mode to Light, as the
    // next test checks, and would undo a mode set earlier.
    await(OvThemeUtils::setLightTheme(QStringLiteral("宝石蓝")));
    setSystemDark(systemDark);
    await(SettingUtils::themeMode().setValue(mode));
    QCOMPARE(OvThemeUtils::isDarkMode(), dark);
    QCOMPARE(OvThemeUtils::appTheme().value().name, dark ? QStringLiteral("深色模式") : QStringLiteral("宝石蓝"));
}

// Choosing a preset has three effects to check here: the mode leaves Dark, the name is stored, and
// the theme shown carries the preset's colour from presetTable.
void TestOvTheme::choosingAPresetWhileDarkSwitchesToLight()
{
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    QVERIFY(OvThemeUtils::isDarkMode());
    await(OvThemeUtils::setLightTheme(QStringLiteral("活力橙")));
    QCOMPARE(SettingUtils::themeMode().getValue(), ThemeMode::Light);
    QCOMPARE(SpUtils::getString(QStringLiteral("appTheme"), {}), QStringLiteral("活力橙"));
    QCOMPARE(OvThemeUtils::appTheme().value().theme.rgba(), 0xFFFB9B3Du);
}

// Depends on init() having made the system light; the mode is System, yet nothing dark is on show,
// so there is no reason to leave it.
void TestOvTheme::choosingAPresetWhileFollowingALightSystemKeepsTheMode()
{
    await(SettingUtils::themeMode().setValue(ThemeMode::System));
    await(OvThemeUtils::setLightTheme(QStringLiteral("不存在的主题")));
    QCOMPARE(SettingUtils::themeMode().getValue(), ThemeMode::System);
    // A name that is no preset shows the default, though it is what is stored.
    QCOMPARE(OvThemeUtils::appTheme().value().name, QStringLiteral("默认"));
    QCOMPARE(SpUtils::getString(QStringLiteral("appTheme"), {}), QStringLiteral("不存在的主题"));
}

void TestOvTheme::blendMovesOnlySevenRoles()
{
    const OvLightTheme light(QStringLiteral("默认"), QColor::fromRgba(0xFF1BB28B));
    const OvDarkTheme dark;
    const OvBaseTheme half = light.lerp(dark, 0.5);
    // Every role outside this list is expected to keep the colour of the set the blend starts
    // from.
    const QList<Role> blended = {&OvBaseTheme::theme, &OvBaseTheme::titleBarBg, &OvBaseTheme::text00,
        &OvBaseTheme::text33, &OvBaseTheme::pageF7, &OvBaseTheme::cardFF, &OvBaseTheme::hoverF4};
    for (const RoleRow &row : roleTable) {
        const QColor from = light.*row.role;
        const QColor to = dark.*row.role;
        const QColor got = half.*row.role;
        if (blended.contains(row.role)) {
            // At 0.5 a channel should be the mean of both ends, with 1 allowed for rounding. For
            // cardFF, red goes from 255 to 33, so the mean is 144, and 143 to 145 pass.
            QVERIFY2(std::abs(got.red() - (from.red() + to.red()) / 2) <= 1, row.name);
            QVERIFY2(std::abs(got.blue() - (from.blue() + to.blue()) / 2) <= 1, row.name);
        } else {
            QVERIFY2(got == from, row.name);
        }
    }
    // Name and darkness come from the starting set as well, even halfway to the dark one.
    QVERIFY(!half.isDark);
    QCOMPARE(half.name, light.name);
    // The two ends of the range: at 1.0 a blended role equals the target exactly, and at 0.0 the
    // result equals the start. dark is cut down to its base so that both sides have the same type.
    QCOMPARE(light.lerp(dark, 1.0).cardFF, dark.cardFF);
    QCOMPARE(dark.lerp(light, 0.0), OvBaseTheme(dark));
}

void TestOvTheme::stockWidgetsTakeThePaletteOfTheSetShown()
{
    // The program's style over Fusion.
    const auto *style = qobject_cast<const QProxyStyle *>(QApplication::style());
    // The cast gives null for any style that is not a proxy; stopping here keeps the next line
    // from using it.
    QVERIFY(style);
    QCOMPARE(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
    await(SettingUtils::themeMode().setValue(ThemeMode::Dark));
    // These are the values roleTable gives for cardFF and pageF7 in the dark set, so stock widgets
    // sit on the same grounds as the kit's.
    QCOMPARE(QApplication::palette().color(QPalette::Base).rgba(), 0xFF212229u);
    QCOMPARE(QApplication::palette().color(QPalette::Window).rgba(), 0xFF15161Au);
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
    QCOMPARE(QApplication::palette().color(QPalette::Base).rgba(), 0xFFFFFFFFu);
    QCOMPARE(QApplication::palette().color(QPalette::Highlight), OvThemeUtils::currentLightTheme().value().theme);

    // The interface font family goes to every widget, and the empty family gives the one Chinese face back.
    FontSettingUtils::defaultFontFamily().set(QStringLiteral("Noto Serif CJK SC"));
    QCOMPARE(QApplication::font().families().first(), QStringLiteral("Noto Serif CJK SC"));
    QCOMPARE(OvFontUtils::px(15).families().first(), QStringLiteral("Noto Serif CJK SC"));
    // Besides checking the fallback, this takes the serif family away again for the font tests
    // that follow, which compare with interfaceFamily().
    FontSettingUtils::defaultFontFamily().set(QString());
    QCOMPARE(OvFontUtils::interfaceFamily(), QStringLiteral("Noto Sans CJK SC"));
    QCOMPARE(QApplication::font().family(), OvFontUtils::interfaceFamily());
}

// A scroll area as any screen builds it, with no style of its own, scrolls under the kit's thin handle in the
// theme's text colour, in light and dark; a press on its bar offers no menu of the base style's.
void TestOvTheme::everyScrollBarIsTheKitsHandle()
{
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        await(SettingUtils::themeMode().setValue(mode));
        // Read after the mode is set, and copied, so the window's ground and the expected colours
        // belong to the set now shown.
        const OvBaseTheme colors = OvThemeUtils::appTheme().value();
        QWidget window;
        window.resize(300, 200);
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, colors.pageF7);
        window.setPalette(ground);
        window.setAutoFillBackground(true);
        auto *area = new QScrollArea(&window);
        area->setFrameShape(QFrame::NoFrame);
        area->setGeometry(window.rect());
        auto *content = new QWidget;
        // Content 900 high in a window 200 high is what makes the vertical bar appear.
        content->setFixedSize(280, 900);
        area->setWidget(content);
        // The viewport paints no ground of its own, leaving the window's pageF7 ground, the colour
        // handed to scrollBarFaults() below.
        area->viewport()->setAutoFillBackground(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QScrollBar *bar = area->verticalScrollBar();
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->width(), OvScrollBarStyle::defaultWidth);
        QVERIFY(!bar->style()->styleHint(QStyle::SH_ScrollBar_ContextMenu, nullptr, bar));
        const QStringList faults = KitTest::scrollBarFaults(&window, colors.pageF7);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        // Paging and dragging still move it.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 4));
        // The bar starts at 0 with its handle at the top, so a press 4 pixels above the lower end
        // falls below the handle and pages down.
        QVERIFY(bar->value() > 0);
        KitTest::grab(&window, QStringLiteral("ov_theme"),
            mode == ThemeMode::Dark ? QStringLiteral("scroll_bar_dark") : QStringLiteral("scroll_bar_light"));
    }
    // The loop ends in Dark.
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

void TestOvTheme::digitsAndLatinComeInTheWeightOfTheChinese_data()
{
    QTest::addColumn<int>("weight");
    // 300 is what the interface asks for ordinary text (lighter than the installed Chinese face offers).
    QTest::newRow("light") << 300;
    QTest::newRow("regular") << 400;
    QTest::newRow("bold") << 700;
}

// Lays out one line mixing digits, Chinese and Latin, then collects the family and style name of
// the font behind each glyph run. After duplicates go, one entry must remain: a fallback font for
// the digits, or another weight of the same family, would leave two.
void TestOvTheme::digitsAndLatinComeInTheWeightOfTheChinese()
{
    QFETCH(int, weight);
    QTextLayout layout(QStringLiteral("3卷 42章 128000字 Ab"), OvFontUtils::px(14, weight));
    // Glyph runs exist only once a line has been created and the layout ended.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        faces << run.rawFont().familyName() + QLatin1Char(' ') + run.rawFont().styleName();
    faces.removeDuplicates();
    QCOMPARE(faces.size(), 1);
    QVERIFY2(faces.first().startsWith(OvFontUtils::interfaceFamily()), qPrintable(faces.first()));
}

void TestOvTheme::fontsKeepFractionalPixelSizes()
{
    // QFont's own pixel size is an integer, so the exact size is asked of pixelSizeOf(). The next
    // line fixes the factor of scaled(): 14.25 is 0.95 of 15.
    QCOMPARE(OvFontUtils::pixelSizeOf(OvFontUtils::px(14.725)), 14.725);
    QCOMPARE(OvFontUtils::pixelSizeOf(OvFontUtils::scaled(15)), 14.25);
    QVERIFY(OvFontUtils::isFractional(OvFontUtils::px(13.5)));
    QVERIFY(!OvFontUtils::isFractional(OvFontUtils::px(14)));
    QCOMPARE(OvFontUtils::px(15, 700).weight(), QFont::Bold);

    // Painted text at a half-pixel size really comes out between its whole neighbours.
    const QString text = QStringLiteral("字字字字字字字字字字");
    // The limit of 10000 is far beyond ten characters of about 14 pixels, so the text stays on one
    // line and its width grows with the font size alone.
    const auto width = [&text](qreal px) {
        OvTextPaint::Style style;
        style.font = OvFontUtils::px(px);
        return OvTextPaint::measure(text, 10000, style).width();
    };
    const qreal lower = width(13);
    const qreal half = width(13.5);
    const qreal upper = width(14);
    // Strict on both sides: a size rounded to 13 or to 14 would give the width of that neighbour
    // and fail.
    QVERIFY2(lower < half && half < upper, qPrintable(QStringLiteral("%1 %2 %3").arg(lower).arg(half).arg(upper)));
    // The growth must also be in proportion. 13.5 / 13 is about 1.038, so ratios from about 1.018
    // to 1.058 pass, while 13 / 13 = 1 and 14 / 13 = 1.077 do not.
    QVERIFY(std::abs(half / lower - 13.5 / 13) < 0.02);

    // Line height is a factor of the exact size.
    OvTextPaint::Style style;
    style.font = OvFontUtils::px(17);
    // One line of 17 pixels at factor 1.1 is 18.7 high, not rounded to 19; wrapping onto a second
    // line would double it, and 500 leaves ample room for two characters.
    style.lineHeight = 1.1;
    QCOMPARE(OvTextPaint::measure(QStringLiteral("标题"), 500, style).height(), 17 * 1.1);
}

// Defines main() with an application object. The moc output is included after it because the
// Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestOvTheme)
#include "test_ov_theme.moc"
