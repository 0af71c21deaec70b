/*
 * Checks how the editing screen is drawn: the ruled lines under the text, the font weight
 * adjustments, and the background with its effects, frame cache and bundled pictures. The
 * calculations are tested directly, through plain painter, style and request values; the widgets
 * are then grabbed or asked for their frame to show that they follow the same results. Tests steer
 * the widgets through the settings and wait for each write to finish before looking. Each test
 * gets a new environment and an empty frame cache, so counts of composed frames start from a known
 * state.
 */
#include "test_editor_look.h"

#include <cmath>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "core/services/orientation_utils.h"
#include "core/setting/setting_utils.h"
#include "core/utils/editor_theme_utils.h"
#include "pages/editor_page/editor_bg.h"
#include "pages/editor_page/ov_row_line.h"
#include "pages/editor_setting_page/editor_bg_inner_dialog.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_assets/ov_assets.h"
#include "widgets/ov_text/ov_text_style.h"
#include "widgets/ov_theme/ov_theme_utils.h"

// Lets an optional weight travel through the data tables, so a row can tell "no weight given"
// apart from any number.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Sets only the values that decide where the rules lie. Stroke, opacity, dashes and inset keep the
// painter's defaults until a test that draws sets them.
OvRowLinePainter painterOf(double fontSize, qint64 rowSpacing, bool centred)
{
    OvRowLinePainter p;
    p.fontSize = fontSize;
    p.rowSpacing = rowSpacing;
    p.centred = centred;
    return p;
}

QRgb pixelAt(const QImage &image, QPoint at)
{
    return image.pixel(at);
}

} // namespace

void TestEditorLook::initTestCase()
{
    OvThemeUtils::install();
}

// Runs before every test and every data row. The window size is wider than high because the
// background tests write the landscape setting and expect the view to use it.
void TestEditorLook::init()
{
    KitTest::useFixedFont();
    m_env = std::make_unique<TestEnv>();
    m_ui = std::make_unique<UiRecorder>();
    OrientationUtils::updateFromSize(QSizeF(1000, 600));
    // The cache belongs to the class and not to one view, so frames left by an earlier test could
    // otherwise make a view ready without composing and upset the counts.
    EditorBg::clearCache();
}

// Also runs after a failed check, which returns early from its test. The members are dropped in
// the reverse of the order in which they were made.
void TestEditorLook::cleanup()
{
    m_ui.reset();
    m_env.reset();
}

// Saves a one-colour opaque picture in the environment's tmp folder, which must exist, since
// saving makes no folders. The ending of the name picks the format: PNG keeps the colour exactly,
// JPEG may shift it slightly, so exact pixel checks need a PNG.
QString TestEditorLook::writePicture(const QString &name, QColor colour, QSize size)
{
    const QString path = QDir(m_env->root()).filePath(QStringLiteral("tmp/") + name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

void TestEditorLook::rowLineGeometry_data()
{
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<qint64>("rowSpacing");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<double>("boxHeight");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<QList<double>>("rules");

    // Without the ink of the lines, characters one font size tall at the bottom of each line: the defaults give
    // a = 15.2, a pitch of 15.2 x 1.72 = 26.144, a blank of 10.944 between two lines, the rule in its middle.
    QTest::newRow("defaults") << 16.0 << qint64(18) << true << 80.0 << 26.144 << QList<double>{31.616, 57.76};
    QTest::newRow("no spacing, centred") << 16.0 << qint64(0) << true << 30.0 << 15.2 << QList<double>{15.2};
    QTest::newRow("no spacing") << 16.0 << qint64(0) << false << 30.0 << 15.2 << QList<double>{15.2};
    QTest::newRow("widest spacing, centred")
        << 16.0 << qint64(50) << true << 120.0 << 45.6 << QList<double>{60.8, 106.4};
    // Not centred, the rule lies a quarter into the blank: 26.144 + 10.944 / 4 = 28.88. That fits
    // a box 30 high but not one of 28, as the next row shows.
    QTest::newRow("short box") << 16.0 << qint64(18) << false << 30.0 << 26.144 << QList<double>{28.88};
    QTest::newRow("box above the first rule") << 16.0 << qint64(18) << false << 28.0 << 26.144 << QList<double>{};
    // Damaged or foreign preferences: a pitch below one pixel draws nothing instead of looping.
    QTest::newRow("size zero") << 0.0 << qint64(18) << true << 1000.0 << 0.0 << QList<double>{};
    QTest::newRow("negative size") << -16.0 << qint64(18) << true << 1000.0 << -26.144 << QList<double>{};
    // Spacing -25 makes the factor 1 - 25 x 0.04 = 0, so the lines would all fall on one another.
    QTest::newRow("negative spacing") << 16.0 << qint64(-25) << false << 1000.0 << 0.0 << QList<double>{};
    QTest::newRow("tiny size") << 0.5 << qint64(0) << false << 1000.0 << 0.475 << QList<double>{};
    QTest::newRow("not a number") << std::nan("") << qint64(18) << true << 1000.0 << 0.0 << QList<double>{};
}

// Checks each row twice, first the computed positions and then the painted pixels, so calculation
// and drawing can't drift apart.
void TestEditorLook::rowLineGeometry()
{
    QFETCH(double, fontSize);
    QFETCH(qint64, rowSpacing);
    QFETCH(bool, centred);
    QFETCH(double, boxHeight);
    QFETCH(double, pitch);
    QFETCH(QList<double>, rules);

    const OvRowLinePainter p = painterOf(fontSize, rowSpacing, centred);
    QVERIFY2(
        std::abs(p.pitch() - pitch) < 1e-9 || (p.pitch() == 0 && pitch == 0), qPrintable(QString::number(p.pitch())));
    const QList<double> got = p.rulesWithin(boxHeight, 0, boxHeight);
    QCOMPARE(got.size(), rules.size());
    for (int i = 0; i < rules.size(); ++i)
        QVERIFY2(std::abs(got.at(i) - rules.at(i)) < 1e-9, qPrintable(QString::number(got.at(i), 'g', 12)));

    // Drawing follows the same rules: one painted row of pixels per rule, none for a degenerate pitch.
    QImage image(100, int(std::ceil(boxHeight)) + 2, QImage::Format_ARGB32_Premultiplied);
    // The two spare rows below the box leave room for a stroke that reaches past its lower edge,
    // and the transparent fill makes any alpha above zero mean ink.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    OvRowLinePainter solid = p;
    solid.opacity = 1;
    solid.strokeWidth = 1;
    solid.inset = 16;
    solid.paint(painter, QSizeF(100, boxHeight));
    painter.end();
    // A rule seldom falls on a whole pixel, so ink may be in its own row or the one above: the
    // rule at 31.616, one pixel wide, covers 31.116 to 32.116 and is found in row 31.
    for (const double y : rules)
        QVERIFY(qAlpha(image.pixel(50, int(y))) > 0 || qAlpha(image.pixel(50, int(y) - 1)) > 0);
    if (rules.isEmpty()) {
        for (int y = 0; y < image.height(); ++y)
            QCOMPARE(qAlpha(image.pixel(50, y)), 0);
    }
    // Rules run from the inset to width - inset.
    if (!rules.isEmpty()) {
        // With a width of 100 and an inset of 16 the ink runs from 16 to 84, so columns 10 and 90
        // must stay empty in both rows the stroke can touch.
        const int y = int(std::round(rules.first()));
        QCOMPARE(qAlpha(image.pixel(10, y)) + qAlpha(image.pixel(10, y - 1)), 0);
        QCOMPARE(qAlpha(image.pixel(90, y)) + qAlpha(image.pixel(90, y - 1)), 0);
    }
}

// Guards the cost of painting a long chapter: the rules must be worked out from the visible range.
// At a pitch of 26.144, 100 pixels hold 100 / 26.144 = 3.8 pitches, hence three or four rules.
void TestEditorLook::rowLineDrawsOnlyWhatIsVisible()
{
    const OvRowLinePainter p = painterOf(16, 18, true);
    // A chapter of a million lines: only the three or four rules inside a 100-px window come back.
    const QList<double> rules = p.rulesWithin(26e6, 12.5e6, 12.5e6 + 100);
    QVERIFY(rules.size() == 3 || rules.size() == 4);
    QVERIFY(rules.first() >= 12.5e6 && rules.last() <= 12.5e6 + 100);
    // Rules found far down must still lie on the grid that starts at the first rule, so their
    // distance from it is a whole number of pitches. The small tolerance allows for rounding in
    // numbers this large.
    const double steps = (rules.first() - p.firstRule()) / p.pitch();
    QVERIFY(std::abs(steps - std::round(steps)) < 1e-6);

    // Dashes: 5 drawn, 3 left out, starting at 16.
    QImage image(60, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    OvRowLinePainter dashed = painterOf(16, 18, false);
    dashed.dashed = true;
    dashed.opacity = 1;
    dashed.strokeWidth = 2;
    dashed.inset = 16;
    dashed.paint(painter, QSizeF(60, 30));
    painter.end();
    const int y = 29; // rule at 28.88, 2 px wide
    // The first dash covers 16 to 21, the gap 21 to 24 and the second dash 24 to 29, so columns
    // 17, 22 and 25 test dash, gap and dash.
    QVERIFY(qAlpha(image.pixel(17, y)) > 0);
    QCOMPARE(qAlpha(image.pixel(22, y)), 0);
    QVERIFY(qAlpha(image.pixel(25, y)) > 0);
}

// The stored width counts quarter pixels: 1 gives 0.25 and 10 gives 2.5. The colour is stored as a
// 64-bit number because opaque ARGB values don't fit a signed 32-bit one.
void TestEditorLook::rowLineFollowsTheSettings()
{
    await(SettingUtils::editorRowLineWidth().setValue(1));
    QCOMPARE(OvRowLinePainter::fromSettings().strokeWidth, 0.25);
    await(SettingUtils::editorRowLineWidth().setValue(10));
    QCOMPARE(OvRowLinePainter::fromSettings().strokeWidth, 2.5);
    await(SettingUtils::editorRowLineDash().setValue(true));
    await(SettingUtils::editorRowLineCenter().setValue(false));
    await(SettingUtils::editorRowLineOpacity().setValue(0.5));
    await(SettingUtils::editorFontColor().setValue(qint64(0xFF123456)));
    const OvRowLinePainter p = OvRowLinePainter::fromSettings();
    QVERIFY(p.dashed);
    QVERIFY(!p.centred);
    QCOMPARE(p.opacity, 0.5);
    QCOMPARE(p.color, QColor::fromRgba(0xFF123456));
    // Font size and spacing were not written here, so these are the defaults that the geometry
    // rows build on.
    QCOMPARE(p.fontSize, 16.0);
    QCOMPARE(p.rowSpacing, qint64(18));
}

// Takes a picture of the plain view first, then adds the line widget with its setting off and on.
// The first comparison must be exact: while off, the widget may not change a single pixel.
void TestEditorLook::rowLineOffLeavesTheViewAlone()
{
    TestWindow window(QSize(300, 200));
    auto *view = new QWidget(window.window());
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->setGeometry(0, 0, 300, 200);
    view->show();
    TestWindow::settle();
    const QImage plain = view->grab().toImage();

    new OvRowLine(view);
    await(SettingUtils::editorFontColor().setValue(qint64(0xFF000000)));
    QCOMPARE(view->grab().toImage(), plain);

    await(SettingUtils::editorRowLineShow().setValue(true));
    const QImage lined = view->grab().toImage();
    KitTest::grab(view, QStringLiteral("editor_page"), QStringLiteral("row_line"));
    QVERIFY(lined != plain);
    // The first rule of the defaults, 31.6 down, in black at alpha 0.3 over white.
    const int grey = qRed(lined.pixel(150, 31)) + qRed(lined.pixel(150, 32));
    // The rule at 31.616 may spread over rows 31 and 32, so both are added up. Two white pixels
    // give 510, and anything less is ink.
    QVERIFY2(grey < 2 * 255, qPrintable(QString::number(grey)));
    // Row 10 is above the first rule and must look as it did without lines.
    QCOMPARE(lined.pixel(150, 10), plain.pixel(150, 10));
}

// A row with an inner blur expects the thin treatment, one with a shadow offset expects a new
// shadow, and one with neither expects the style's own shadows back. The amounts grow with the
// font size: thin 0.01 x 20 = 0.2, normal 0.01 x 16 = 0.16, bold 0.015 x 20 = 0.3. Without a size,
// thin reckons with 14 and normal with 16.
void TestEditorLook::fontWeightRoutines_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("family");
    QTest::addColumn<std::optional<int>>("fontWeightIn");
    QTest::addColumn<double>("size");
    QTest::addColumn<std::optional<int>>("fontWeightOut");
    QTest::addColumn<double>("innerBlur");
    QTest::addColumn<QPointF>("shadow");

    const std::optional<int> none;
    const int thin = int(OvFontWeight::SlightlyThin);
    const int normal = int(OvFontWeight::Normal);
    const int slightlyBold = int(OvFontWeight::SlightlyBold);
    const int bold = int(OvFontWeight::Bold);
    // size 0 stands for a style without a size.
    QTest::newRow("thin, size 20") << thin << QString() << none << 20.0 << none << 0.2 << QPointF();
    QTest::newRow("thin, no size") << thin << QString() << none << 0.0 << none << 0.14 << QPointF();
    QTest::newRow("normal, system font") << normal << QString() << none << 16.0 << std::optional<int>(300) << 0.0
                                         << QPointF(0.16, 0.16);
    QTest::newRow("normal, PingFang") << normal << QStringLiteral("PingFang SC") << none << 20.0
                                      << std::optional<int>(300) << 0.0 << QPointF(0.2, 0.2);
    // Only an empty family or PingFang gets the lighter weight and the shadow. Another family is
    // left alone at normal and takes the real weight 700 for bold.
    QTest::newRow("normal, other family")
        << normal << QStringLiteral("宋体-简") << none << 16.0 << none << 0.0 << QPointF();
    QTest::newRow("normal keeps w500") << normal << QString() << std::optional<int>(500) << 16.0
                                       << std::optional<int>(500) << 0.0 << QPointF();
    QTest::newRow("normal, no size") << normal << QString() << none << 0.0 << std::optional<int>(300) << 0.0
                                     << QPointF(0.16, 0.16);
    QTest::newRow("slightly bold") << slightlyBold << QString() << none << 16.0 << none << 0.0 << QPointF(0.4, 0.1);
    QTest::newRow("bold, system font") << bold << QString() << none << 20.0 << std::optional<int>(400) << 0.0
                                       << QPointF(0.3, 0.3);
    QTest::newRow("bold, other family") << bold << QStringLiteral("宋体-简") << none << 20.0 << std::optional<int>(700)
                                        << 0.0 << QPointF();
}

void TestEditorLook::fontWeightRoutines()
{
    QFETCH(int, weight);
    QFETCH(QString, family);
    QFETCH(std::optional<int>, fontWeightIn);
    QFETCH(double, size);
    QFETCH(std::optional<int>, fontWeightOut);
    QFETCH(double, innerBlur);
    QFETCH(QPointF, shadow);

    OvTextStyle style;
    style.color = QColor(0x11, 0x22, 0x33);
    style.fontFamily = family;
    style.fontWeight = fontWeightIn;
    if (size > 0)
        style.fontSize = size;
    // A conspicuous red shadow goes in, so the checks can tell whether the routine kept it or put
    // its own in its place.
    style.shadows = {OvTextShadow{Qt::red, QPointF(3, 3), 2}};
    const OvTextStyle given = style;

    // The call without a weight reads this setting, so it must give the same style as the call
    // that names the weight. The input must come out unchanged.
    await(SettingUtils::ovFontWeight().setValue(OvFontWeight(weight)));
    const OvTextStyle out = FontWeightUtils::applyOvFontWeight(style);
    QCOMPARE(style, given);
    QCOMPARE(out, FontWeightUtils::applyOvFontWeight(style, OvFontWeight(weight)));
    QCOMPARE(out.fontWeight, fontWeightOut);
    QCOMPARE(out.paintColor(), QColor(0x11, 0x22, 0x33));
    // Thin text is painted through the foreground, which carries the blur. The plain colour must
    // then be unset, while the colour in effect, checked above, stays the same.
    if (innerBlur > 0) {
        QVERIFY(out.foreground);
        QVERIFY(!out.color);
        QVERIFY(std::abs(out.foreground->innerBlurSigma - innerBlur) < 1e-12);
        QCOMPARE(out.shadows, given.shadows);
        return;
    }
    QVERIFY(!out.foreground);
    if (shadow.isNull()) {
        // No weight adjustment: the style's own shadows stay.
        QCOMPARE(out.shadows, given.shadows);
        return;
    }
    // The adjustment replaces the given red shadow instead of adding to it. The new one has no
    // blur and takes the text's colour, so it thickens the strokes.
    QCOMPARE(out.shadows.size(), 1);
    QVERIFY(std::abs(out.shadows.first().offset.x() - shadow.x()) < 1e-12);
    QVERIFY(std::abs(out.shadows.first().offset.y() - shadow.y()) < 1e-12);
    QCOMPARE(out.shadows.first().blurRadius, 0.0);
    QCOMPARE(out.shadows.first().color.rgb(), QColor(0x11, 0x22, 0x33).rgb());
    // Normal and bold draw the shadow at 0.9 opacity and add fallback families. Slightly bold
    // draws it fully opaque and adds none.
    if (OvFontWeight(weight) != OvFontWeight::SlightlyBold) {
        QVERIFY(std::abs(out.shadows.first().color.alphaF() - 0.9) < 0.01);
        // Every pass appends the three fallback families.
        QCOMPARE(out.fontFamilyFallback,
            (QStringList{QStringLiteral("Helvetica Neue"), QStringLiteral("苹方-简"), QStringLiteral("PingFang TC")}));
        QCOMPARE(FontWeightUtils::applySytOptimization(out).fontFamilyFallback.size(), 6);
    } else {
        QCOMPARE(out.shadows.first().color.alpha(), 255);
        QVERIFY(out.fontFamilyFallback.isEmpty());
    }
}

// A colour is stored as the decimal text of its ARGB value: 4279900700 is 0xFF1A1A1C.
void TestEditorLook::backgroundColour_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("effect");
    QTest::addColumn<QRgb>("pixel");

    QTest::newRow("dark grey") << "4279900700"
                               << "原图" << QRgb(0xFF1A1A1C);
    QTest::newRow("effects leave a colour alone") << "4291946703"
                                                  << "暗色" << QRgb(0xFFD1E8CF);
    QTest::newRow("a fraction reads as the default") << "1.5"
                                                     << "原图" << QRgb(0xFFF5F6F9);
}

void TestEditorLook::backgroundColour()
{
    QFETCH(QString, stored);
    QFETCH(QString, effect);
    QFETCH(QRgb, pixel);

    await(SettingUtils::editorLandscapeBg().setValue(stored));
    await(SettingUtils::editorBgEffects().setValue(effect));
    TestWindow window(QSize(300, 200));
    auto *bg = new EditorBg(window.window());
    bg->setGeometry(0, 0, 300, 200);
    bg->show();
    // A plain colour needs no work in the background, so the view is ready at once, without
    // waiting, and has composed nothing.
    QVERIFY(bg->isFrameReady());
    QCOMPARE(bg->grab().toImage().pixel(150, 100), pixel);
    QCOMPARE(bg->composeCount(), 0);
}

void TestEditorLook::backgroundEffects_data()
{
    QTest::addColumn<QString>("effect");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QRgb>("centre");

    const QRgb red = 0xFFFF0000;
    QTest::newRow("original") << "原图" << true << red;
    QTest::newRow("unknown effect draws the picture alone") << "旧特效" << true << red;
    // Black at 0.6 over red: 255 x 0.4 = 102.
    QTest::newRow("darken") << "暗色" << true << qRgb(102, 0, 0);
    // 0xDBE0EA at 0.6 over red.
    QTest::newRow("lighten") << "浅色" << true << qRgb(233, 134, 140);
    QTest::newRow("unreadable picture: placeholder box") << "暗色" << false << QRgb(0xFFE8E8E8);
    QTest::newRow("unreadable picture, paper texture: nothing") << "纸张纹理" << false << QRgb(0);
}

// Composes the frame directly, then compares it with the one the view makes from the settings. The
// request must therefore match the view: the same picture and effect, 200 x 100 pixels, landscape.
void TestEditorLook::backgroundEffects()
{
    QFETCH(QString, effect);
    QFETCH(bool, readable);
    QFETCH(QRgb, centre);

    const QString picture = readable ? writePicture(QStringLiteral("red.png"), Qt::red)
                                     : QDir(m_env->root()).filePath(QStringLiteral("tmp/missing.png"));
    await(SettingUtils::editorLandscapeBg().setValue(picture));
    await(SettingUtils::editorBgEffects().setValue(effect));
    EditorBgRequest request;
    request.value = EditorBgValue::parse(picture);
    request.effect = effect;
    request.landscape = true;
    request.pixelSize = QSize(200, 100);
    const QImage frame = EditorBgEffects::compose(request);
    const QRgb got = frame.pixel(100, 50);
    // One step of difference per channel is allowed for rounding. For the lighter effect, red is
    // 219 x 0.6 + 255 x 0.4 = 233.4, expected as 233.
    QVERIFY2(std::abs(qRed(got) - qRed(centre)) <= 1 && std::abs(qGreen(got) - qGreen(centre)) <= 1
            && std::abs(qBlue(got) - qBlue(centre)) <= 1 && std::abs(qAlpha(got) - qAlpha(centre)) <= 1,
        qPrintable(QString::number(got, 16)));

    // The view shows the same frame once it is composed.
    TestWindow window(QSize(200, 100));
    auto *bg = new EditorBg(window.window());
    bg->setGeometry(0, 0, 200, 100);
    bg->show();
    QTRY_VERIFY(bg->isFrameReady());
    QCOMPARE(bg->frame(), frame);
}

void TestEditorLook::backgroundFramesAreCached()
{
    const QString picture = writePicture(QStringLiteral("half.png"), Qt::blue, QSize(40, 30));
    await(SettingUtils::editorLandscapeBg().setValue(picture));
    await(SettingUtils::editorBgEffects().setValue(QStringLiteral("毛玻璃·暗")));
    TestWindow window(QSize(300, 200));
    auto *first = new EditorBg(window.window());
    first->setGeometry(0, 0, 300, 200);
    first->show();
    QTRY_VERIFY(first->isFrameReady());
    // The count belongs to each view, not to the cache: the first view composed its frame once,
    // and the second, below, must stay at zero.
    QCOMPARE(first->composeCount(), 1);
    for (int i = 0; i < 5; ++i) {
        first->repaint();
        TestWindow::settle();
    }
    // Painting copies the frame; nothing is decoded or blurred again.
    QCOMPARE(first->composeCount(), 1);

    auto *second = new EditorBg(window.window());
    second->setGeometry(0, 0, 300, 200);
    second->show();
    // Checked without waiting, since a frame already in the cache has to be there as soon as the
    // view is shown.
    QVERIFY(second->isFrameReady());
    QCOMPARE(second->composeCount(), 0);
    QCOMPARE(second->frame(), first->frame());

    // Another size is a new frame.
    second->setGeometry(0, 0, 320, 200);
    QTRY_VERIFY(second->isFrameReady());
    QCOMPARE(second->composeCount(), 1);
}

// The older picture is far larger, 3000 x 2000 against 40 x 30, so its frame is likely to finish
// last. It must then be dropped and not shown over the newer choice.
void TestEditorLook::lateFrameNeverReplacesNewerBackground()
{
    const QString older = writePicture(QStringLiteral("older.jpg"), Qt::red, QSize(3000, 2000));
    const QString newer = writePicture(QStringLiteral("newer.png"), Qt::green, QSize(40, 30));
    TestWindow window(QSize(300, 200));
    auto *bg = new EditorBg(window.window());
    bg->setGeometry(0, 0, 300, 200);
    bg->show();
    await(SettingUtils::editorLandscapeBg().setValue(older));
    // Chosen while the older picture may still be decoding.
    await(SettingUtils::editorLandscapeBg().setValue(newer));
    QTRY_VERIFY(bg->isFrameReady());
    QCOMPARE(bg->frame().pixel(150, 100), QColor(Qt::green).rgb());
    // A frame can be ready before the older one has finished, so the event loop gets ten more
    // turns in which a late result could still arrive and be painted.
    for (int i = 0; i < 10; ++i) {
        TestWindow::settle();
        QCOMPARE(bg->grab().toImage().pixel(150, 100), QColor(Qt::green).rgb());
    }
}

// The result has exactly the size asked for, although 4000 x 3000 has another aspect than 160 x
// 100. An empty size or an unreadable file gives a null image and no error.
void TestEditorLook::pictureDecodedAtShownSize()
{
    const QString large = writePicture(QStringLiteral("photo.jpg"), Qt::yellow, QSize(4000, 3000));
    const QImage shown = EditorBgEffects::decodeStretched(EditorBgValue::parse(large), QSize(160, 100));
    QCOMPARE(shown.size(), QSize(160, 100));
    QVERIFY(EditorBgEffects::decodeStretched(EditorBgValue::parse(large), QSize()).isNull());
    // A text that is not a picture is no picture.
    const QString text = QDir(m_env->root()).filePath(QStringLiteral("tmp/notes.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    QVERIFY(EditorBgEffects::decodeStretched(EditorBgValue::parse(text), QSize(10, 10)).isNull());
}

void TestEditorLook::builtInPicturesKeepTheirAspect()
{
    // Compares colour channels with a tolerance of 8, since scaling to different sizes rounds and
    // smooths a little differently. Images of unequal size never match.
    const auto sameImage = [](const QImage &a, const QImage &b) {
        if (a.size() != b.size())
            return false;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8
                    || std::abs(qBlue(p) - qBlue(q)) > 8)
                    return false;
            }
        }
        return true;
    };
    const auto decode = [](const QString &path, QSize size) {
        return EditorBgEffects::decodeStretched(EditorBgValue::parse(path), size).convertToFormat(QImage::Format_RGB32);
    };
    // A wide or a tall window shows the middle of the square picture at its own scale: its circles stay round.
    for (const QString &path : EditorBgInnerDialog::pictures().mid(1, 3)) {
        // The 200 x 100 view should equal the middle band of the 200 x 200 one, which starts at
        // (200 - 100) / 2 = 50. The tall view is cut the same way from the left.
        const QImage square = decode(path, QSize(200, 200));
        QVERIFY2(sameImage(decode(path, QSize(200, 100)), square.copy(0, 50, 200, 100)), qPrintable(path));
        QVERIFY2(sameImage(decode(path, QSize(100, 200)), square.copy(50, 0, 100, 200)), qPrintable(path));
    }
    // A theme's picture is made for the window's orientation and fills it whole.
    const QString theme = QStringLiteral("assets/papers/远山_landscape.png");
    const QImage square = decode(theme, QSize(200, 200));
    QVERIFY(!sameImage(decode(theme, QSize(200, 100)), square.copy(0, 50, 200, 100)));
}

// Puts a real, readable picture in the working folder under an asset path. A null result then
// shows that the path was looked up in the resources alone, and not that the file was missing or
// damaged.
void TestEditorLook::assetPathsOnlyFromResources()
{
    // A file at the same relative path in the working folder must never be read.
    QDir here = QDir::current();
    QVERIFY(here.mkpath(QStringLiteral("assets/papers")));
    const QString relative = QStringLiteral("assets/papers/not_compiled_in.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(here.filePath(relative)));
    const QImage got = EditorBgEffects::decodeStretched(EditorBgValue::parse(relative), QSize(8, 8));
    // Removed before the check, because a failing check returns at once and would leave the file
    // behind.
    QFile::remove(here.filePath(relative));
    QVERIFY(got.isNull());
}

// Gathers the paths first: theme backgrounds in both orientations, thumbnails, dialog pictures,
// effect icons and overlays. Themes with a plain colour name no picture and are left out.
void TestEditorLook::everyNamedPictureIsCompiledIn()
{
    QStringList paths;
    for (const EditorTheme &theme : EditorThemeUtils::editorThemes()) {
        if (EditorBgValue::parse(theme.background).isPicture())
            paths << theme.background << theme.getBackgroundLandscape() << theme.getThumb();
    }
    paths << EditorBgInnerDialog::pictures();
    for (const EffectsBean &effect : EditorBgEffects::effects(0)) {
        paths << effect.icon;
        for (const bool landscape : {false, true}) {
            // An effect without an overlay returns an empty path, which is skipped. Both
            // orientations are asked for because each may name its own file.
            if (const QString overlay = EditorBgEffects::overlayPicture(effect.name, landscape); !overlay.isEmpty())
                paths << overlay;
        }
    }
    paths << QStringLiteral("assets/icons/ic_common_close.png")
          << QStringLiteral("assets/icons/ic_common_arrow_right.png");
    // Adding or removing a picture in the dialog means changing this number. It also keeps a list
    // that came back empty from passing unnoticed.
    QCOMPARE(EditorBgInnerDialog::pictures().size(), 19);
    for (const QString &path : std::as_const(paths)) {
        // Being present is not enough: each file must also decode, so a damaged picture or an
        // unsupported format fails here too.
        QVERIFY2(OvAssets::exists(path), qPrintable(path));
        QVERIFY2(
            !EditorBgEffects::decodeStretched(EditorBgValue::parse(path), QSize(32, 48)).isNull(), qPrintable(path));
    }
}

// An even area must come out unchanged up to its borders, which holds only if the weights add up
// to one and the edges don't mix in empty pixels.
void TestEditorLook::blurSpreadsEvenly()
{
    QImage flat(30, 20, QImage::Format_ARGB32_Premultiplied);
    flat.fill(QColor(10, 200, 30));
    QImage blurred = flat;
    EditorBgEffects::gaussianBlur(blurred, 2.5);
    QCOMPARE(blurred, flat);

    QImage dot(41, 41, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::black);
    // One white pixel in the middle shows the shape of the blur, and one in the corner shows how
    // edges are treated. They are far enough apart not to mix.
    dot.setPixel(20, 20, qRgb(255, 255, 255));
    dot.setPixel(0, 0, qRgb(255, 255, 255));
    EditorBgEffects::gaussianBlur(dot, 2.5);
    const auto red = [&dot](int x, int y) { return qRed(dot.pixel(x, y)); };
    // Spread symmetrically around the dot and falling off with the distance; opaque everywhere.
    QVERIFY(red(20, 20) > red(21, 20) && red(21, 20) > red(23, 20));
    // Left matches right, above matches below, and across matches down, so the blur has no
    // direction and is not shifted by a pixel.
    QCOMPARE(red(18, 20), red(22, 20));
    QCOMPARE(red(20, 17), red(20, 23));
    QCOMPARE(red(17, 20), red(20, 17));
    QCOMPARE(red(30, 20), 0);
    QCOMPARE(qAlpha(dot.pixel(5, 30)), 255);
    // The blur may move light but not make or lose it, so the area around the dot should still add
    // up to about 255. Each of its 21 x 21 = 441 pixels is rounded to a whole number, which is why
    // the sum may be off by up to 39.
    int sum = 0;
    for (int y = 10; y <= 30; ++y) {
        for (int x = 10; x <= 30; ++x)
            sum += red(x, y);
    }
    QVERIFY2(std::abs(sum - 255) < 40, qPrintable(QString::number(sum)));
    // At the clamped corner the edge counts again, so the corner keeps more of its light.
    QVERIFY(red(0, 0) > red(20, 20));
}
