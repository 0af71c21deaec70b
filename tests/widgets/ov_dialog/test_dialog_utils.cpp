/*
 * Checks how dialogs, bottom sheets and blur pop-ups open, close, take the keyboard and draw on a
 * real window. Most tests create a DialogFixture first, because a dialog opened from code lands on
 * its navigator, then pick up the new layer with topLayer(). They close it by its button, the
 * barrier, Escape or code, and await the task that the opening call returned. That task carries
 * the value given on closing, or an empty QVariant when the dialog was dismissed without one.
 */
#include "test_dialog_utils.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "dialog_fixture.h"
#include "support/test_env.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_blur_dialog.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_item_circle.h"
#include "widgets/ov_dialog/ov_dialog_title.h"
#include "widgets/ov_dialog/ov_dialog_title_bar_desktop.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_view/ov_stateless_view.h"

namespace {

// A small dialog body with a button that closes its dialog with a value.
QWidget *closingBody(const QVariant &value)
{
    auto *body = new QWidget;
    body->setFixedSize(200, 80);
    auto *button = new QPushButton(QStringLiteral("ok"), body);
    button->setObjectName(QStringLiteral("closeButton"));
    // The button names itself to DialogUtils::close, so the layer that closes is the one the
    // button stands in, even when another lies above it.
    QObject::connect(button, &QPushButton::clicked, button, [button, value] { DialogUtils::close(button, value); });
    return body;
}

// Only the minimum height is set, so the width is left to the dialog while the height cannot be
// squeezed: 3000 has to scroll, 10 fits.
QWidget *tallBody(int height)
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("tallBody"));
    body->setMinimumHeight(height);
    return body;
}

// The name doubles as the object name, so a test can find the box again once the dialog has taken
// it in.
QWidget *fixedBox(int height, const QString &name)
{
    auto *box = new QLabel(name);
    box->setObjectName(name);
    box->setFixedHeight(height);
    return box;
}

// Reads the colours in force where it stands.
class ColorProbe final : public OvStatelessView
{
public:
    // Filled in by onBuild() and replaced on each build, so it means nothing until isBuilt() is
    // true.
    OvBaseTheme seen;

protected:
    QWidget *onBuild() override
    {
        seen = colors();
        // A plain widget paints nothing of its own, so a pixel grabbed in its middle shows the
        // fill of the sheet behind it.
        auto *box = new QWidget;
        box->setFixedHeight(60);
        return box;
    }
};

} // namespace

void TestDialogUtils::centerDialogResultIsAwaited_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("own button with a value") << "button" << QVariant(42);
    // An empty QVariant stands for a dialog that was dismissed without a value.
    QTest::newRow("barrier press") << "barrier" << QVariant();
    QTest::newRow("back") << "escape" << QVariant();
}

void TestDialogUtils::centerDialogResultIsAwaited()
{
    QFETCH(QString, how);
    QFETCH(QVariant, expected);
    DialogFixture fixture;
    QCoro::Task<QVariant> task = DialogUtils::showCenterDialog(closingBody(42));
    OvRoute *route = fixture.topLayer();
    QVERIFY(route);
    QCOMPARE(route->kind(), OvRouteKind::CenterDialog);
    // QColor::fromRgba keeps the alpha byte: 0x80 is 128 of 255, black at about half strength.
    QCOMPARE(route->barrierColor(), QColor::fromRgba(0x80000000));
    // Opening only starts the wait; the task stays pending until the layer closes.
    QVERIFY(!task.isReady());

    if (how == QLatin1String("button"))
        QTest::mouseClick(route->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
    else if (how == QLatin1String("barrier"))
        DialogFixture::pressBarrier(route);
    else
        DialogFixture::pressEscape(route);
    // A QCoro task can't be copied, so it is moved into await, which hands back its result.
    QCOMPARE(await(std::move(task)), expected);
    QVERIFY(fixture.layers().isEmpty());
}

void TestDialogUtils::barrierAndBackFollowDismissible_data()
{
    QTest::addColumn<bool>("dismissible");
    QTest::newRow("dismissible") << true;
    QTest::newRow("not dismissible") << false;
}

void TestDialogUtils::barrierAndBackFollowDismissible()
{
    QFETCH(bool, dismissible);
    DialogFixture fixture;
    DialogUtils::CenterOptions options;
    options.isDismissible = dismissible;
    // Black at 0x33, 51 of 255 or a fifth, differs from the default 0x80, so the check below
    // proves that the option reaches the route.
    options.barrierColor = QColor::fromRgba(0x33000000);
    QCoro::Task<QVariant> task = DialogUtils::showCenterDialog(closingBody(7), options);
    // A dismissed route can be deleted while the test still looks at it; the QPointer then turns
    // null instead of dangling.
    QPointer<OvRoute> route = fixture.topLayer();
    QCOMPARE(route->barrierColor(), QColor::fromRgba(0x33000000));

    DialogFixture::pressBarrier(route);
    // A null route counts as closed. Dismissible: gone or removed gives false, which equals !true.
    // Not dismissible: alive and not removed gives true, which equals !false.
    QCOMPARE(route && !route->isRemoved(), !dismissible);
    if (dismissible) {
        QCOMPARE(await(std::move(task)), QVariant());
        return;
    }
    DialogFixture::pressEscape(route);
    // Asking the navigator directly must be refused as well, not only the key press.
    QVERIFY(fixture.navigator()->maybePop(route) == false);
    QVERIFY(!route->isRemoved());
    // The dialog's own control still closes it.
    QTest::mouseClick(route->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
    QCOMPARE(await(std::move(task)), QVariant(7));
}

void TestDialogUtils::closingNamesItsOwnLayer()
{
    DialogFixture fixture;
    QCoro::Task<QVariant> lower = DialogUtils::showCenterDialog(closingBody(1));
    QPointer<OvRoute> lowerRoute = fixture.topLayer();
    QCoro::Task<QVariant> upper = DialogUtils::showCenterDialog(closingBody(2));
    QPointer<OvRoute> upperRoute = fixture.topLayer();
    QVERIFY(lowerRoute != upperRoute);

    // Closing from inside the lower dialog leaves the one on top alone.
    DialogUtils::close(lowerRoute->findChild<QPushButton *>(QStringLiteral("closeButton")), 1);
    QCOMPARE(await(std::move(lower)), QVariant(1));
    // A closed route leaves the navigator's list at once, so only the upper one is compared here.
    QCOMPARE(fixture.layers(), QList<OvRoute *>{upperRoute});
    QVERIFY(!upper.isReady());
    DialogFixture::pressBarrier(upperRoute);
    QCOMPARE(await(std::move(upper)), QVariant());
    // The widget of the closed route is deleted later than its removal from the list, so this has
    // to poll.
    QTRY_VERIFY(!lowerRoute);
}

void TestDialogUtils::closedDialogGivesTheKeysBack_data()
{
    QTest::addColumn<QString>("closing");
    // Whether a dialog stays open over the field: then the keys stay with that dialog.
    QTest::addColumn<bool>("anotherAbove");
    QTest::newRow("its button") << "button" << false;
    QTest::newRow("a press beside it") << "barrier" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("from the code, another dialog still open above") << "code" << true;
}

// A dialog takes the keyboard while it is open; once it closes, the field that had the keyboard has it again, the
// caret where it was, unless a layer still stands over that field.
void TestDialogUtils::closedDialogGivesTheKeysBack()
{
    QFETCH(QString, closing);
    QFETCH(bool, anotherAbove);
    DialogFixture fixture;
    OvTextEditingController controller(QStringLiteral("灯下读书"));
    // The field goes on the content of the first route, the page, so every dialog opened later
    // stands above it.
    auto *text = new OvTextField(&controller, fixture.navigator()->routes().constFirst()->content());
    text->setGeometry(20, 20, 300, 40);
    text->show();
    QWidget *field = text->edit();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // Puts the caret between the second and third of the four characters; the typed x at the end
    // must land exactly there.
    controller.setSelection(2, 2);

    const QPointer<OvRoute> route = DialogUtils::pushCenterDialog(closingBody(1));
    QVERIFY(route);
    QTRY_VERIFY(!field->hasFocus());
    QPointer<OvRoute> above;
    if (anotherAbove) {
        // Pushed by the code while the first dialog has the keyboard: it gives it back to the first dialog.
        above = DialogUtils::pushCenterDialog(closingBody(2));
        QVERIFY(above);
    }
    // The Escape row sends its key to the widget that has the focus, unlike pressEscape, so it
    // passes only if the dialog really holds the keyboard.
    if (closing == QLatin1String("button"))
        QTest::mouseClick(route->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
    else if (closing == QLatin1String("barrier"))
        DialogFixture::pressBarrier(route);
    else if (closing == QLatin1String("escape"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        DialogUtils::close(route->content());
    QTRY_VERIFY(!route || route->isRemoved());
    // Compared without polling: the focus has to be back by the time the route counts as removed,
    // and must not reach the field while another dialog covers it.
    QCOMPARE(field->hasFocus(), !anotherAbove);
    // The caret and typing checks below need the field to have the focus, so this row ends after
    // closing the upper dialog.
    if (anotherAbove) {
        DialogUtils::close(above->content());
        QTRY_VERIFY(!above || above->isRemoved());
        return;
    }
    QCOMPARE(controller.value().extent, 2);
    // Typed into whatever has the focus rather than into the field by name, so the text changes
    // only if the keyboard truly came back.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    QCOMPARE(controller.text(), QStringLiteral("灯下x读书"));
}

void TestDialogUtils::cardStopsAtWindowAndBodyScrolls()
{
    DialogFixture fixture(QSize(800, 600));
    OvDialog::Options options;
    options.header = fixedBox(44, QStringLiteral("head"));
    options.footer = fixedBox(48, QStringLiteral("foot"));
    auto *dialog = new OvDialog(tallBody(3000), options);
    auto task = DialogUtils::showCenterDialog(dialog);
    // The card has an empty rectangle until the dialog has been laid out.
    QTRY_VERIFY(!dialog->cardGeometry().isEmpty());
    const QRect card = dialog->cardGeometry();
    // cardGeometry() is in the dialog's own coordinates; the expected numbers below are in the
    // window's.
    const QRect inWindow(dialog->mapTo(&fixture.window(), card.topLeft()), card.size());
    // A body of 3000 can't fit into 600, so the card keeps 40 free above and below: top 40, height
    // 520, bottom 560. Its width stays 430, which centres it at (800 - 430) / 2 = 185.
    QCOMPARE(inWindow.top(), 40);
    QCOMPARE(inWindow.height(), 600 - 80);
    QCOMPARE(inWindow.width(), 430);
    QCOMPARE(inWindow.left(), (800 - 430) / 2);
    // Header and footer keep their places inside the card; the body scrolls with its bar showing.
    const QWidget *head = dialog->findChild<QWidget *>(QStringLiteral("head"));
    const QWidget *foot = dialog->findChild<QWidget *>(QStringLiteral("foot"));
    QCOMPARE(head->mapTo(&fixture.window(), QPoint(0, 0)).y(), 40);
    // The lower edge of the footer has to meet the lower edge of the card at 560, so the body has
    // not pushed it out.
    QCOMPARE(foot->mapTo(&fixture.window(), QPoint(0, foot->height())).y(), 600 - 40);
    QVERIFY(head->isVisible() && foot->isVisible());
    QScrollBar *bar = dialog->scrollArea()->verticalScrollBar();
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(bar->maximum() > 0);
    fixture.save(QStringLiteral("dialog_tall"));
    // The result doesn't matter here; awaiting it lets the dialog finish closing before the
    // fixture goes.
    DialogUtils::close(dialog);
    await(std::move(task));
}

void TestDialogUtils::cardWithoutHeaderOrFooter()
{
    DialogFixture fixture;
    auto *dialog = new OvDialog(tallBody(10));
    auto task = DialogUtils::showCenterDialog(dialog);
    QTRY_VERIFY(!dialog->cardGeometry().isEmpty());
    // A body of 10 gives a card of 50, so the dialog itself adds 40 when there is no header or
    // footer.
    QCOMPARE(dialog->cardGeometry().height(), 50);
    QCOMPARE(dialog->cardGeometry().width(), 430);
    // The card's corners are cut round: its corner pixel shows what lies behind.
    const QImage shot = fixture.window().grab().toImage();
    const QPoint corner = dialog->mapTo(&fixture.window(), dialog->cardGeometry().topLeft());
    const QPoint middle = dialog->mapTo(&fixture.window(), dialog->cardGeometry().center());
    // The body paints nothing, so its middle shows the card's own colour.
    QCOMPARE(shot.pixelColor(middle), OvThemeUtils::appTheme().value().cardFF);
    QVERIFY(shot.pixelColor(corner) != OvThemeUtils::appTheme().value().cardFF);
    QVERIFY(!dialog->scrollArea()->verticalScrollBar()->isVisible());
    DialogUtils::close(dialog);
    await(std::move(task));
}

void TestDialogUtils::bottomSheetReturnsAtOnceAndForcesDark()
{
    DialogFixture fixture;
    // The application has to be light here, or dark colours in the sheet would prove nothing about
    // forceDarkTheme.
    QVERIFY(!OvThemeUtils::isDarkMode());
    auto *probe = new ColorProbe;
    DialogUtils::BottomOptions options;
    options.forceDarkTheme = true;
    // There is no task to await from this call, so the test follows the sheet through topLayer()
    // and, at the end, layers().
    DialogUtils::showBottomDialog(probe, options);
    OvRoute *route = fixture.topLayer();
    QVERIFY(route);
    QCOMPARE(route->kind(), OvRouteKind::BottomSheet);
    // 0x60 is 96 of 255, a lighter veil than the 0x80 of a centre dialog.
    QCOMPARE(route->barrierColor(), QColor::fromRgba(0x60000000));
    QTRY_VERIFY(probe->isBuilt());
    QCOMPARE(probe->seen, OvBaseTheme(OvDarkTheme()));
    // The sheet rises to the bottom edge.
    QTRY_COMPARE(route->content()->geometry().bottom(), route->rect().bottom());
    // The sheet's own fill is the dark card colour too.
    const QImage shot = route->grab().toImage();
    const QPoint inside = probe->mapTo(route, QPoint(probe->width() / 2, probe->height() / 2));
    QCOMPARE(shot.pixelColor(inside).rgba(), OvDarkTheme().cardFF.rgba());
    fixture.save(QStringLiteral("sheet_forced_dark"));
    DialogFixture::pressBarrier(route);
    // The layer may take time to leave, and with no task to await its absence is polled.
    QTRY_VERIFY(fixture.layers().isEmpty());
}

void TestDialogUtils::blurPopupClosesOnBarrier()
{
    DialogFixture fixture;
    // Gives the page something with sharp edges to blur. It ends at x = 320 and the card starts at
    // x = 400, so the saved picture shows both.
    auto *marker = new QLabel(QStringLiteral("书架"), fixture.navigator()->routes().first()->content());
    marker->setGeometry(20, 20, 300, 200);
    marker->setStyleSheet(QStringLiteral("background: #4481FC; color: white; font-size: 40px;"));
    marker->show();
    auto task = OvBlurDialog::showBlurPopup(
        fixture.navigator(),
        [] {
            auto *page = new QWidget;
            auto *card = new QLabel(QStringLiteral("分组"), page);
            card->setObjectName(QStringLiteral("card"));
            // A label passes mouse presses on to its parent. Without this attribute a press on the
            // card would reach the background and close the pop-up.
            card->setAttribute(Qt::WA_NoMousePropagation);
            card->setGeometry(400, 200, 250, 300);
            card->setStyleSheet(QStringLiteral("background: white;"));
            return page;
        },
        5);
    OvRoute *route = fixture.topLayer();
    QCOMPARE(route->kind(), OvRouteKind::BlurPopup);
    QCOMPARE(route->barrierColor(), QColor::fromRgba(0x80000000));
    QCOMPARE(route->options().blurRadius, 5.0);
    // A press on the pop-up's own card does nothing; on its bare background it closes.
    QTest::mouseClick(route->findChild<QWidget *>(QStringLiteral("card")), Qt::LeftButton);
    QVERIFY(!route->isRemoved());
    // Waits out the fade so that the picture shows the finished state.
    QTest::qWait(OvBlurDialog::fadeMs + 50);
    fixture.save(QStringLiteral("blur_popup"));
    // The point (5, 5) lies outside the card, which starts at (400, 200), so the press hits the
    // bare background.
    QTest::mouseClick(route->content(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(await(std::move(task)), QVariant());
}

void TestDialogUtils::partsFollowTheirFlags()
{
    OvDialogTitle empty{QString()};
    OvDialogTitle titled(QStringLiteral("选择时间段"));
    // These parts are never shown, so they have to be built by hand before their sizes and colours
    // can be read.
    empty.ensureBuilt();
    titled.ensureBuilt();
    // An empty title may vanish in two ways, by hinting at no height or by capping its height at
    // 0; either one passes.
    QCOMPARE(empty.sizeHint().height() <= 0 || empty.maximumHeight() == 0, true);
    QVERIFY(titled.sizeHint().height() > 10);

    OvDialogItemCircle danger(QStringLiteral("删除"), QString(), true, [] {});
    OvDialogItemCircle plain(QStringLiteral("编辑"), QString(), false, [] {});
    danger.ensureBuilt();
    plain.ensureBuilt();
    const OvBaseTheme c = OvThemeUtils::appTheme().value();
    // The danger flag colours the caption only; the icon of the same item keeps the ordinary
    // text33.
    QCOMPARE(danger.captionColor(), c.danger);
    QCOMPARE(plain.captionColor(), QColor::fromRgba(0xFF808080));
    QCOMPARE(danger.iconColor(), c.text33);
}

void TestDialogUtils::windowGoneCompletesTask()
{
    // Held by pointer so the window can be destroyed while the task is still pending.
    auto fixture = std::make_unique<DialogFixture>();
    QCoro::Task<QVariant> task = DialogUtils::showCenterDialog(closingBody(3));
    fixture.reset();
    // The task has to complete with an empty value when its window goes; otherwise a coroutine
    // that awaits the dialog would never resume.
    QCOMPARE(await(std::move(task)), QVariant());
}
