/*
 * Checks settings rows and the controls in them: sliders, titles with tips, arrows, tabs and
 * drop-down lists. Most tests build a widget on the stack, send it mouse events and compare
 * callbacks, labels and colours. The slider tests rest on one contract: the control reports what
 * the pointer asks for, but the row shows only the value its caller hands back. Tests that need
 * child widgets without a visible window call ensureBuilt() first, and the colour tests paint
 * inside a theme scope and read pixels.
 */
#include "test_ov_items.h"

#include <cmath>

#include <QSignalSpy>
#include <QTest>

#include "core/utils/observable.h"
#include "widgets/drop_down_probe.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_drop_down/ov_drop_down.h"
#include "widgets/ov_item/ov_item.h"
#include "widgets/ov_item/ov_item_arrow.h"
#include "widgets/ov_item/ov_item_check_box.h"
#include "widgets/ov_item/ov_item_slider.h"
#include "widgets/ov_item/ov_item_tabs.h"
#include "widgets/ov_slider/ov_slider.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_theme/ov_theme_scope.h"
#include "widgets/ov_theme/ov_theme_utils.h"

// Both types are used as table columns, which QTest stores by meta type.
Q_DECLARE_METATYPE(OvNumber)
Q_DECLARE_METATYPE(std::optional<double>)

void TestOvItems::sliderLabels_data()
{
    QTest::addColumn<OvNumber>("value");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<QString>("label");
    QTest::newRow("integer") << OvNumber(16) << false << "16";
    QTest::newRow("real") << OvNumber(1.5) << false << "1.5";
    // The kind of number decides the label, not its size: the integer 16 reads 16 and the real
    // 16.0 keeps its decimal.
    QTest::newRow("whole real keeps its point") << OvNumber(16.0) << false << "16.0";
    QTest::newRow("negative real") << OvNumber(-0.25) << false << "-0.25";
    // The integer 35 reaches the formatter as a double, which prints one decimal: 35.0%.
    QTest::newRow("formatter gets a real number") << OvNumber(35) << true << "35.0%";
}

// Checks each label twice, from the static formatter and from the text in a built row, so that the
// two cannot drift apart. The range of -100 to 100 holds every value in the table.
void TestOvItems::sliderLabels()
{
    QFETCH(OvNumber, value);
    QFETCH(bool, percent);
    QFETCH(QString, label);
    std::function<QString(double)> format;
    if (percent)
        format = [](double v) { return QString::number(v, 'f', 1) + QLatin1Char('%'); };
    QCOMPARE(OvItemSlider::formatValue(value, format), label);
    OvItemSlider row(value, std::nullopt, -100, 100, 0, {}, {.onFormatValue = format});
    QCOMPARE(row.findChild<OvText *>(QStringLiteral("value"))->text(), label);
}

// The slider runs from 4 to 36, so a default of 2 resets to 4 and one of 50 to 36.
void TestOvItems::sliderReset_data()
{
    QTest::addColumn<std::optional<double>>("defaultValue");
    QTest::addColumn<double>("reset");
    QTest::newRow("inside the range") << std::optional<double>(18) << 18.0;
    QTest::newRow("below the minimum") << std::optional<double>(2) << 4.0;
    QTest::newRow("above the maximum") << std::optional<double>(50) << 36.0;
    // The -1 is never compared: without a default the test ends once it has seen that there is no
    // button.
    QTest::newRow("no default: no reset") << std::optional<double>() << -1.0;
}

void TestOvItems::sliderReset()
{
    QFETCH(std::optional<double>, defaultValue);
    QFETCH(double, reset);
    QStringList calls;
    // Both callbacks write to one list, so that their order is checked along with their values.
    OvItemSlider row(20, defaultValue, 4, 36, 64, [&](double v) { calls << QStringLiteral("changed %1").arg(v); },
        {.onChangedEnd = [&](double v) { calls << QStringLiteral("ended %1").arg(v); }});
    QWidget *button = row.findChild<QWidget *>(QStringLiteral("reset"));
    QCOMPARE(row.hasResetButton(), defaultValue.has_value());
    QCOMPARE(button != nullptr, defaultValue.has_value());
    if (!button)
        return;
    QCOMPARE(row.getDefValue(), reset);
    // The row is never shown and nothing has laid it out, so the button gets a size that contains
    // the click point.
    button->resize(12, 12);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, 6));
    // A reset acts like a finished drag: first the change, then its end, both with the clamped
    // default.
    QCOMPARE(calls, (QStringList{QStringLiteral("changed %1").arg(reset), QStringLiteral("ended %1").arg(reset)}));
}

// Checks the bare slider first, then the same control inside a row. A press already moves the
// thumb, moves go on reporting, and only the release ends the change.
void TestOvItems::sliderClickJumpsAndDragReports()
{
    OvSlider slider(2, 0, 10, 10);
    // A width of 209 leaves a track of 200 beside the 9-pixel thumb, so each of the ten steps
    // takes 20 pixels.
    slider.resize(209, 20);
    QSignalSpy changed(&slider, &OvSlider::valueChanged);
    QSignalSpy ended(&slider, &OvSlider::changeEnded);
    const int seven = int(slider.thumbX(7));
    // Three pixels past the thumb's place for 7 is well under half a step, so the value is still
    // 7.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(seven + 3, 10)); // snaps to the nearest step
    QCOMPARE(slider.value(), 7.0);
    QCOMPARE(changed.size(), 1);
    QTest::mouseMove(&slider, QPoint(int(slider.thumbX(9)), 10));
    QCOMPARE(slider.value(), 9.0);
    // Far outside the widget: the value stops at the maximum instead of running on.
    QTest::mouseMove(&slider, QPoint(500, 10));
    QCOMPARE(slider.value(), 10.0);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(500, 10));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended[0][0].toDouble(), 10.0);
    // The values 7, 9 and 10 were each reported once; the release repeats none of them.
    QCOMPARE(changed.size(), 3);

    // The row reports the slider's changes; a caller that takes them gives them back and the row labels them.
    QList<double> seen;
    // The callback needs the row it is passed to, which does not exist yet, so it goes through a
    // pointer set right after construction. The callback must not run before that.
    OvItemSlider *shown = nullptr;
    OvItemSlider row(2.0, std::nullopt, 0, 10, 10, [&](double v) {
        seen << v;
        shown->setValue(v);
    });
    shown = &row;
    row.resize(240, 40);
    OvSlider *inner = row.slider();
    QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(int(inner->thumbX(5)), inner->height() / 2));
    QCOMPARE(seen, QList<double>{5.0});
    // The row was built with the real number 2.0 and answers with a double, hence the decimal.
    QCOMPARE(row.label(), QStringLiteral("5.0"));
}

// Each row names how the caller answers a drag to the maximum of 30: it ignores it, takes it as an
// integer or a real, or limits it to 25. Label and thumb must follow the answer and not the
// pointer.
void TestOvItems::sliderRowShowsTheGivenValue_data()
{
    QTest::addColumn<OvNumber>("value");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("thumbAt");

    QTest::newRow("integer row, change refused") << OvNumber(16) << "refuse"
                                                 << "16" << 16.0;
    QTest::newRow("real row, change refused") << OvNumber(16.0) << "refuse"
                                              << "16.0" << 16.0;
    QTest::newRow("integer row, taken as an integer") << OvNumber(16) << "integer"
                                                      << "30" << 30.0;
    QTest::newRow("real row, taken as it is") << OvNumber(16.0) << "real"
                                              << "30.0" << 30.0;
    QTest::newRow("integer row, caller gives another value") << OvNumber(16) << "clamp"
                                                             << "25" << 25.0;
}

// The row labels and places only what its caller gave it, in the caller's number kind, whatever the pointer did.
void TestOvItems::sliderRowShowsTheGivenValue()
{
    QFETCH(OvNumber, value);
    QFETCH(QString, answer);
    QFETCH(QString, label);
    QFETCH(double, thumbAt);
    OvItemSlider *shown = nullptr;
    QList<double> changes;
    QList<double> ends;
    // The range of 10 to 30 has 20 divisions, so the steps are whole numbers.
    OvItemSlider row(value, std::nullopt, 10, 30, 20,
        [&](double v) {
            // A refusal matches none of the branches below: the change is recorded, but the row is
            // given nothing.
            changes << v;
            if (answer == QStringLiteral("integer"))
                shown->setValue(int(std::lround(v)));
            else if (answer == QStringLiteral("real"))
                shown->setValue(v);
            else if (answer == QStringLiteral("clamp"))
                shown->setValue(qMin(25, int(std::lround(v))));
        },
        {.onChangedEnd = [&](double v) { ends << v; }});
    shown = &row;
    row.resize(240, 40);
    row.show();
    OvSlider *inner = row.slider();
    const int y = inner->height() / 2;
    QTest::mousePress(inner, Qt::LeftButton, {}, QPoint(inner->width() - 1, y)); // the track's far end
    // QList::value() gives 0 for an empty list, so a missing report fails the comparison instead
    // of reading out of bounds.
    QCOMPARE(changes.value(0), 30.0);
    QCOMPARE(row.label(), label);
    QCOMPARE(row.findChild<OvText *>(QStringLiteral("value"))->text(), label);
    // One pixel back is still nearest to 30; the label must hold during the drag as well as after
    // the press.
    QTest::mouseMove(inner, QPoint(inner->width() - 2, y));
    QCOMPARE(row.label(), label);
    QTest::mouseRelease(inner, Qt::LeftButton, {}, QPoint(inner->width() - 2, y));
    QCOMPARE(row.label(), label);
    // The end callback gets what the pointer asked for, even where the caller refused or limited
    // the change.
    QCOMPARE(ends, QList<double>{30.0});
    // Let go, the thumb stands at the value given.
    QCOMPARE(inner->value(), thumbAt);
}

void TestOvItems::sliderTrackParts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<qreal>("activeWidth");
    QTest::newRow("minimum: all inactive") << 0.0 << false << 0.0;
    QTest::newRow("maximum: all active") << 10.0 << false << 200.0;
    QTest::newRow("middle") << 5.0 << false << 100.0;
    // A quarter of 200 pixels is 50, counted from the right-hand end.
    QTest::newRow("right to left, a quarter") << 2.5 << true << 50.0;
}

// The track is split at the thumb into an active and an inactive part, whose widths must add up to
// the whole 200 pixels. In a right-to-left layout the active part is the right one.
void TestOvItems::sliderTrackParts()
{
    QFETCH(double, value);
    QFETCH(bool, rightToLeft);
    QFETCH(qreal, activeWidth);
    OvSlider slider(value, 0, 10, 0);
    slider.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    slider.resize(209, 20);
    const QRectF track = slider.trackRect();
    QCOMPARE(track.width(), 200.0);
    QCOMPARE(track.height(), OvSlider::trackHeight);
    const auto [active, inactive] = OvRoundedRectSliderTrackShape::parts(track, slider.thumbX(value), rightToLeft);
    QCOMPARE(active.width(), activeWidth);
    QCOMPARE(inactive.width(), 200.0 - activeWidth);
    QCOMPARE(active.height(), track.height());
    // Between the ends the two parts meet at the thumb: the active part's right edge lies there,
    // or its left edge when the layout is mirrored.
    if (activeWidth > 0 && activeWidth < 200)
        QCOMPARE(rightToLeft ? active.left() : active.right(), slider.thumbX(value));
    QCOMPARE(slider.thumbShape().getPreferredSize(), QSizeF(9, 9));
}

// The part of the track the thumb has not reached stays as quiet as the card it lies on: light in light mode,
// dark in dark mode.
void TestOvItems::sliderTrackTakesTheMode()
{
    for (const bool dark : {false, true}) {
        const OvBaseTheme colours = dark ? OvBaseTheme(OvDarkTheme()) : OvBaseTheme(OvThemeUtils::themes().first());
        // Gives the widgets below it these colours without changing the application's theme.
        OvThemeScope scope(colours);
        scope.setAutoFillBackground(true);
        scope.resize(240, 40);
        auto *slider = new OvSlider(2, 0, 10, 0, &scope);
        slider->setGeometry(10, 10, 209, 20);
        scope.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scope));
        const QImage shot = scope.grab().toImage();
        // The picture is taken of the scope, so the track is moved from the slider's coordinates
        // into the scope's.
        const QRectF track = slider->trackRect().translated(slider->pos());
        // Twenty pixels before the end is well beyond the thumb, which stands at 2 of 10, so this
        // pixel belongs to the unfilled part.
        const QColor unfilled = shot.pixelColor(int(track.right()) - 20, int(track.center().y()));
        const QColor card = colours.pageF7;
        // Two limits together: the lightness may differ from the card by less than 60, yet the
        // colour must not equal it, or the track would vanish.
        QVERIFY2(std::abs(unfilled.lightness() - card.lightness()) < 60,
            qPrintable(QStringLiteral("%1 on %2").arg(unfilled.name(), card.name())));
        QVERIFY2(unfilled != card, qPrintable(unfilled.name()));
    }
}

void TestOvItems::rowTitleTipAndTap()
{
    int taps = 0;
    OvItem plain(QStringLiteral("自动同步"), {.onTap = [&] { ++taps; }});
    plain.resize(300, 40);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QCOMPARE(plain.height(), 40);
    const QList<OvText *> texts = plain.findChildren<OvText *>();
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts[0]->options().fontSize, std::optional<qreal>(12));
    const QPoint centre = texts[0]->mapTo(&plain, texts[0]->rect().center());
    // Half of the row's 40 pixels is 20; one pixel either way is left for rounding.
    QVERIFY2(qAbs(centre.y() - 20) <= 1, qPrintable(QString::number(centre.y())));
    // The click lands in the middle of the row and not on the short title, so the whole width must
    // answer.
    QTest::mouseClick(plain.content(), Qt::LeftButton, {}, QPoint(150, 20));
    QCOMPARE(taps, 1);

    OvItem tipped(QStringLiteral("帮助"), {.tip = QStringLiteral("在浏览器中打开"), .isLarge = true});
    // Creates the child widgets without showing the row, so that they can be searched.
    tipped.ensureBuilt();
    const QList<OvText *> both = tipped.findChildren<OvText *>();
    // The title comes first and the tip second; the lookups below depend on that order.
    QCOMPARE(both.size(), 2);
    QCOMPARE(both[0]->options().fontSize, std::optional<qreal>(14));
    QCOMPARE(both[1]->options().color, std::optional<QColor>(QColor(0xFF808080)));

    // A check mark fills the row up to the title and takes no clicks of its own.
    auto *mark = new OvItemCheckBox(true);
    OvItem choice(QStringLiteral("缩进2字符"), {.child = mark, .onTap = [&] { ++taps; }});
    choice.resize(300, 40);
    choice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&choice));
    // More than half of the 300-pixel row, so the mark has stretched and not kept a small size of
    // its own.
    QVERIFY(mark->width() > 150);
    QVERIFY(mark->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Covers three makes of the row's right-hand side: a bold link with a chevron, nothing but a gap,
// and a button with its own tap.
void TestOvItems::arrowParts()
{
    OvItemArrow both({.text = QStringLiteral("查看"), .isLink = true, .isBold = true});
    both.ensureBuilt();
    const OvText *value = both.findChild<OvText *>(QStringLiteral("value"));
    QVERIFY(value);
    QCOMPARE(value->options().color, std::optional<QColor>(OvThemeUtils::appTheme().value().link));
    QCOMPARE(value->options().fontWeight, std::optional<int>(700));
    QVERIFY(both.findChild<QWidget *>(QStringLiteral("chevron")));

    OvItemArrow bare({.showArrow = false});
    bare.ensureBuilt();
    QVERIFY(!bare.findChild<OvText *>());
    QVERIFY(!bare.findChild<QWidget *>(QStringLiteral("chevron")));
    // With neither text nor chevron a spacer remains, fixed at 10 pixels by an equal minimum and
    // maximum.
    const QWidget *gap = bare.findChild<QWidget *>(QStringLiteral("gap"));
    QVERIFY(gap);
    QCOMPARE(gap->minimumWidth(), 10);
    QCOMPARE(gap->maximumWidth(), 10);

    int taps = 0;
    OvItemArrow withButton({.btnText = QStringLiteral("修改"), .onTapBtn = [&] { ++taps; }});
    withButton.ensureBuilt();
    auto *button = withButton.findChild<OvText *>(QStringLiteral("button"));
    // No layout has run, so the button takes its preferred size before it is clicked.
    button->resize(button->sizeHint());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(15, 5));
    QCOMPARE(taps, 1);
}

void TestOvItems::tabsFollowTheirObservable()
{
    // None of the tabs stands for -1, so all three start unselected.
    Observable<int> mode(-1);
    QList<int> tapped;
    OvItemTabs *tabs = OvItemTabs::of<int>(
        {0, 1, 2},
        [](const int &i) {
            return QStringList{"跟随系统", "浅色", "深色"}.at(i);
        },
        [&](const int &i) { return mode.value() == i; }, [&](const int &i) { tapped << i; });
    // The tabs come without a parent and need an owner. Declared after the observable, the owner
    // is destroyed first, so the tabs never outlive what they depend on.
    std::unique_ptr<OvItemTabs> owner(tabs);
    // Ties the selection test, which reads the observable, to its changes; without it the tabs
    // would not know when to look again.
    tabs->dependOn(mode);
    tabs->resize(300, 30);
    tabs->show();
    QVERIFY(QTest::qWaitForWindowExposed(tabs));
    const OvBaseTheme theme = OvThemeUtils::appTheme().value();
    // Looks the segment up anew at every use, so the checks read the one present now even if an
    // update has replaced it.
    auto segment = [&](int i) { return tabs->findChild<OvText *>(QStringLiteral("segment%1").arg(i)); };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(segment(i)->options().backgroundColor, std::optional<QColor>(QColor(Qt::transparent)));
        QCOMPARE(segment(i)->options().color, std::optional<QColor>(theme.text66));
    }
    // The first title has four characters and the last has two, yet they share the width evenly.
    QCOMPARE(segment(0)->width(), segment(2)->width());
    QTest::mouseClick(segment(2), Qt::LeftButton, {}, QPoint(5, 5));
    // A tap only reports. The callback records it and leaves the observable alone, so the
    // selection moves only with the set() below.
    QCOMPARE(tapped, QList<int>{2});
    mode.set(1);
    // The tabs may repaint later than the change, hence the wait; once the ground is right, the
    // text colour is read at once.
    QTRY_COMPARE(segment(1)->options().backgroundColor, std::optional<QColor>(theme.theme));
    QCOMPARE(segment(1)->options().color, std::optional<QColor>(theme.textFF));
}

void TestOvItems::dropDownListsInTheThemeColours_data()
{
    QTest::addColumn<bool>("boxed");
    QTest::addColumn<QString>("theme");
    for (const bool boxed : {true, false}) {
        const QString look = boxed ? QStringLiteral("boxed") : QStringLiteral("plain");
        // The first preset, the one with the lightest main colour, and the dark set.
        QTest::addRow("%s, first preset", qPrintable(look)) << boxed << OvThemeUtils::themes().first().name;
        // A keyword and not a preset's name, as is dark below; the test works out the colours
        // itself. Any other text means the first preset.
        QTest::addRow("%s, lightest preset", qPrintable(look)) << boxed << QStringLiteral("lightest");
        QTest::addRow("%s, dark", qPrintable(look)) << boxed << QStringLiteral("dark");
    }
}

// The open list: the chosen entry marked, the one under the pointer on a ground of its own, every text readable.
void TestOvItems::dropDownListsInTheThemeColours()
{
    QFETCH(bool, boxed);
    QFETCH(QString, theme);
    OvBaseTheme colours = OvThemeUtils::themes().first();
    if (theme == QLatin1String("dark")) {
        colours = OvDarkTheme();
    } else if (theme == QLatin1String("lightest")) {
        for (const OvLightTheme &preset : OvThemeUtils::themes()) {
            // Strictly lighter, so that of two equally light presets the earlier one stays.
            if (preset.theme.lightness() > colours.theme.lightness())
                colours = preset;
        }
    }
    OvThemeScope scope(colours);
    // Tall enough for the whole open list under the box: it opens inside the window.
    scope.resize(300, 280);
    auto *box = new OvDropDown(boxed ? OvDropDown::Look::Boxed : OvDropDown::Look::Plain, &scope);
    box->setGeometry(10, 10, 200, 30);
    for (const QString &entry : {QStringLiteral("默认字体"), QStringLiteral("宋体"), QStringLiteral("楷体"),
             QStringLiteral("黑体"), QStringLiteral("仿宋"), QStringLiteral("隶书")})
        box->addItem(entry);
    // Entry 1 is the chosen one; the probe below is given entries 3 and 4, so the three states are
    // read from different rows.
    box->setCurrentIndex(1);
    scope.show();
    QVERIFY(QTest::qWaitForWindowExposed(&scope));

    const DropDownProbe::Look look = DropDownProbe::open(box, 3, 4);
    // A null picture would mean there is no list to judge, and the checks below would be
    // meaningless.
    QVERIFY(!look.picture.isNull());
    // Kept for looking at by eye; the data tag in the name gives each row a file of its own.
    look.picture.save(
        QDir(TestEnv::outputDir(QStringLiteral("ov_controls")))
            .filePath(QStringLiteral("drop_down_%1.png").arg(QString::fromUtf8(QTest::currentDataTag()))));
    for (const auto &[name, entry] :
        {std::pair{"chosen", look.chosen}, std::pair{"hovered", look.hovered}, std::pair{"other", look.other}})
        QVERIFY2(entry.contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(name).arg(entry.contrast)));
    QVERIFY(look.chosen.marked);
    // The mark belongs to the chosen entry alone: pointing at another must not look like choosing
    // it.
    QVERIFY(!look.hovered.marked && !look.other.marked);
    // Hovering shows in the ground only, and an entry at rest lies directly on the theme's card
    // colour.
    QVERIFY(look.hovered.ground != look.other.ground);
    QCOMPARE(look.other.ground, colours.cardFF.rgb());
}
