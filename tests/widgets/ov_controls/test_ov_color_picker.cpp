/*
 * Drives a colour picker through real key and mouse events and checks that its three outlets
 * agree: the colorPicked signal, the current HSV colour and the text of the hexadecimal field. A
 * fixture builds a picker holding the grey 999999, shows it in a test window and starts recording
 * signals once everything has settled. Typed digits count only after Enter or the apply button,
 * while the hue slider, the colour area and the swatches report at once. A refused entry must
 * leave the colour alone and raise a toast.
 */
#include "test_ov_color_picker.h"

#include <memory>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "support/test_window.h"
#include "widgets/ov_color_picker/ov_color_fields.h"
#include "widgets/ov_color_picker/ov_color_picker.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_text/ov_text.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_toast/toast_utils.h"

// QTest keeps table cells as QVariant values, so a column of this type needs a meta type.
Q_DECLARE_METATYPE(std::optional<QList<QColor>>)

namespace {

// The picker on a page of a test window, so that its toasts have somewhere to go.
struct Fixture
{
    // Declared first and so destroyed last: the signal spy goes before the window that holds the
    // picker.
    TestWindow window{QSize(400, 400)};
    OvColorPicker *picker;
    std::unique_ptr<QSignalSpy> picked;

    // Without presets the picker gets std::nullopt, which is not the same as an empty list: the
    // first gives the default swatches, the second none.
    explicit Fixture(std::optional<QList<QColor>> presets = std::nullopt)
    {
        auto *page = new QWidget;
        picker = new OvColorPicker(QColor(0xFF999999), presets, page);
        window.navigator()->pushPage(page);
        TestWindow::settle();
        ToastUtils::init(page);
        // A toast left by an earlier row would otherwise be taken for one raised by this picker.
        ToastUtils::clearToast();
        // Created last, so that nothing emitted while the page was built or laid out counts as a
        // pick.
        picked = std::make_unique<QSignalSpy>(picker, &OvColorPicker::colorPicked);
    }

    QString field() const { return picker->textController()->text(); }
    // Gives an invalid colour when nothing was picked, so that a comparison fails instead of
    // reading an empty list.
    QColor last() const { return picked->isEmpty() ? QColor() : picked->last().at(0).value<QColor>(); }
    // Writes through the controller, while type() sends key presses to the edit and so meets the
    // filtering a user would.
    void clearField() { picker->textController()->setText(QString()); }
    void type(const QString &keys) { QTest::keyClicks(picker->hexField()->edit(), keys); }
    void apply() { QTest::mouseClick(picker->findChild<OvText *>(QStringLiteral("apply")), Qt::LeftButton); }
};

} // namespace

void TestOvColorPicker::hexField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enter");
    // Zero can stand for refusal because every accepted colour here has the alpha FF and is
    // therefore never 0.
    QTest::addColumn<quint32>("applied"); // 0: refused with the toast
    QTest::newRow("lower-case digits") << "1073d3"
                                       << "1073D3" << false << 0xFF1073D3u;
    QTest::newRow("Enter applies") << "00ff00"
                                   << "00FF00" << true << 0xFF00FF00u;
    QTest::newRow("five digits") << "1073d"
                                 << "1073D" << false << 0u;
    // The g is dropped and 12 remains, which is too short to apply.
    QTest::newRow("not a hexadecimal digit") << "1g2"
                                             << "12" << false << 0u;
    QTest::newRow("at most six") << "ABCDEF12"
                                 << "ABCDEF" << false << 0xFFABCDEFu;
}

void TestOvColorPicker::hexField()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, enter);
    QFETCH(quint32, applied);
    Fixture f;
    QCOMPARE(f.field(), QStringLiteral("999999"));
    f.clearField();
    // Taken after the field was emptied, as the reference for refused entries: neither the
    // clearing nor the typing may be confused with applying.
    const OvHsvColor before = f.picker->curHsvColor().value();
    f.type(typed);
    QCOMPARE(f.field(), shown);
    // Even six valid digits report nothing until they are applied.
    QVERIFY(f.picked->isEmpty());
    if (enter)
        QTest::keyClick(f.picker->hexField()->edit(), Qt::Key_Return);
    else
        f.apply();
    if (applied) {
        QCOMPARE(f.picked->size(), 1);
        QCOMPARE(f.last().rgba(), applied);
        QCOMPARE(f.picker->curHsvColor().value().toColor().rgba(), applied);
        QCOMPARE(f.field(), shown);
        QVERIFY(!ToastUtils::current());
    } else {
        QVERIFY(f.picked->isEmpty());
        QCOMPARE(f.picker->curHsvColor().value(), before);
        QVERIFY(ToastUtils::current());
        QCOMPARE(ToastUtils::current()->text(), QString::fromUtf8(OvColorPicker::formatError));
    }
}

// A paste arrives as one piece and is refused as one: 12 stays 12 and does not become 1200FF. The
// second paste shows that the shortcut itself works and that pasted letters are upper-cased too.
void TestOvColorPicker::pastedNumberSignIsRefused()
{
    Fixture f;
    f.clearField();
    f.type(QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("#00FF00"));
    QTest::keyClick(f.picker->hexField()->edit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.field(), QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
    QTest::keyClick(f.picker->hexField()->edit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.field(), QStringLiteral("12AB"));
}

void TestOvColorPicker::dragInTheAreaReportsEveryMove()
{
    Fixture f;
    OvHueSlider *hue = f.picker->hueSlider();
    const int x = int(hue->xOf(120));
    QTest::mouseClick(hue, Qt::LeftButton, {}, QPoint(x, 15));
    QCOMPARE(f.picked->size(), 1);
    // The position was cut to a whole pixel, so the hue is compared with what that pixel yields,
    // which is only near 120.
    const double picked = hue->pick(x);
    QVERIFY(qAbs(picked - 120) < 2);
    QCOMPARE(f.picker->curHsvColor().value().hue, picked);
    OvColorArea *area = f.picker->colorArea();
    // The area's inner span runs from x 8 to 312 and from y 0 to 160. The second point is its
    // middle: (160 - 8) / 304 = 0.5 and 80 / 160 = 0.5.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(8, 0));
    QTest::mouseMove(area, QPoint(160, 80));
    QTest::mouseMove(area, QPoint(312, 160));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(312, 160));
    // One from the hue click, one from the press and one from each of the two moves; the release
    // adds none.
    QCOMPARE(f.picked->size(), 4);
    // Top left: white; then half saturation and value; bottom right: black (the hue is kept throughout).
    QCOMPARE(f.picked->at(1).at(0).value<QColor>().rgb(), QColor(Qt::white).rgb());
    const OvHsvColor end = f.picker->curHsvColor().value();
    // Black as a QColor carries no hue, so this holds only if the picker keeps its own HSV value
    // and does not read it back from the colour.
    QCOMPARE(end.hue, picked);
    QCOMPARE(end.saturation, 1.0);
    QCOMPARE(end.value, 0.0);
    QCOMPARE(f.field(), QStringLiteral("000000"));
    // Compared by name, that is in 8 bits per channel, because the halves are not exact there.
    QCOMPARE(f.picked->at(2).at(0).value<QColor>().name(), QColor::fromHsvF(float(picked / 360), 0.5f, 0.5f).name());
}

void TestOvColorPicker::swatches_data()
{
    QTest::addColumn<std::optional<QList<QColor>>>("presets");
    QTest::addColumn<int>("count");
    QTest::newRow("the default swatches") << std::optional<QList<QColor>>() << 6;
    QTest::newRow("an empty list: none") << std::optional<QList<QColor>>(QList<QColor>{}) << 0;
    QTest::newRow("the given ones") << std::optional<QList<QColor>>(QList<QColor>{QColor(0xFF123456)}) << 1;
}

void TestOvColorPicker::swatches()
{
    QFETCH(std::optional<QList<QColor>>, presets);
    QFETCH(int, count);
    Fixture f(presets);
    QCOMPARE(f.picker->swatches().size(), count);
    // Goes one past the six default swatches, so that a surplus one is noticed as well.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(f.picker->findChild<QWidget *>(QStringLiteral("swatch%1").arg(i)) != nullptr, i < count);
    if (count == 0)
        return;
    QWidget *last = f.picker->findChild<QWidget *>(QStringLiteral("swatch%1").arg(count - 1));
    QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(12, 12));
    const QColor expected = f.picker->swatches().last();
    QCOMPARE(f.last(), expected);
    // QColor::name() gives #123456 in lower case; the field shows the digits alone, in upper case.
    QCOMPARE(f.field(), expected.name().mid(1).toUpper());
    QCOMPARE(f.picker->curHsvColor().value().toColor().rgb(), expected.rgb());
}
