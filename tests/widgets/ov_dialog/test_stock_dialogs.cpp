/*
 * Drives the ready-made dialogs (confirm, message, input, loading and list) and the OvUiBridge
 * wrapper as a user would, by clicks, keys and committed text. A test opens a DialogFixture, shows
 * a dialog, waits until the wanted button() is visible, presses it with tap() and checks both the
 * route and the awaited result. The waiting matters because a dialog's parts need not exist right
 * after show(). init() and cleanup() give each run its own TestEnv. Several tests also save
 * pictures, and two of them go through light and dark mode and put light back at the end.
 */
#include "test_stock_dialogs.h"

#include <optional>
#include <stdexcept>

#include <QApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include "core/setting/setting_utils.h"
#include "dialog_fixture.h"
#include "support/test_env.h"
#include "support/test_window.h"
#include "widgets/kit_test_utils.h"
#include "widgets/ov_dialog/dialog_utils.h"
#include "widgets/ov_dialog/ov_confirm_dialog.h"
#include "widgets/ov_dialog/ov_dialog.h"
#include "widgets/ov_dialog/ov_dialog_button.h"
#include "widgets/ov_dialog/ov_dialog_item_circle.h"
#include "widgets/ov_dialog/ov_dialog_text.h"
#include "widgets/ov_dialog/ov_dialog_title_bar_desktop.h"
#include "widgets/ov_dialog/ov_input_dialog.h"
#include "widgets/ov_dialog/ov_list_dialog.h"
#include "widgets/ov_dialog/ov_loading_dialog.h"
#include "widgets/ov_dialog/ov_message_dialog.h"
#include "widgets/ov_dialog/ov_ui_bridge.h"
#include "widgets/ov_navigator/ov_navigator.h"
#include "widgets/ov_navigator/ov_route.h"
#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"
#include "widgets/ov_theme/ov_theme_utils.h"
#include "widgets/ov_window/window_utils.h"

namespace {

// Searches at any depth. A widget counts as visible only when its parents are visible too, so a
// dialog that is not on screen yet gives 0.
int visibleScrollBars(const QWidget *in)
{
    int shown = 0;
    for (const QScrollBar *bar : in->findChildren<QScrollBar *>())
        shown += bar->isVisible() ? 1 : 0;
    return shown;
}

// Returns the first visible button with exactly this text, or null. Callers poll it with
// QTRY_VERIFY to learn when a dialog has been built and shown.
OvDialogButton *button(const QWidget *in, const QString &text)
{
    for (OvDialogButton *b : in->findChildren<OvDialogButton *>()) {
        if (b->text() == text && b->isVisible())
            return b;
    }
    return nullptr;
}

// A null widget fails the check and returns from this helper only, not from the calling test, so
// wait for the widget before tapping it.
void tap(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Shows a loading layer, suspends once and then throws. Both pointers are used from inside the
// coroutine, so what they point to must outlive the task.
QCoro::Task<> throwAfterLoading(UiBridge *bridge, bool *reached)
{
    // Owned by the coroutine's frame, so the exception destroys it while unwinding; that is what
    // has to close the layer.
    const std::unique_ptr<UiLoading> loading = bridge->showLoading(QStringLiteral("导入中…"), false);
    *reached = true;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(10);
    // Suspending here sends the exception through a resumed coroutine, as with real asynchronous
    // work, instead of out of the first call.
    co_await timer;
    throw std::runtime_error("import failed");
}

// A row of a list sheet: its label, closing the sheet with the item on a tap.
QWidget *row(OvListDialog<int> *dialog, const int &item)
{
    // The item comes in by reference but is captured by value, since the tap happens long after
    // this call. Item 7 gives the label "7 天" and closes the sheet with 7.
    auto *label = new OvDialogButton(
        QStringLiteral("%1 天").arg(item), QFont(), Qt::black, Qt::gray, {}, [dialog, item] { dialog->close(item); });
    label->setFixedHeight(50);
    return label;
}

} // namespace

// m_env owns a TestEnv, and destroying it needs the complete type, which this source file
// includes.
TestStockDialogs::TestStockDialogs() = default;
TestStockDialogs::~TestStockDialogs() = default;

// Qt Test calls init() before and cleanup() after each test function, and again for each data row,
// so rows don't share an environment.
void TestStockDialogs::init()
{
    m_env = std::make_unique<TestEnv>();
}

void TestStockDialogs::cleanup()
{
    // By now the test function has returned and its local fixture is destroyed, so the environment
    // goes after the window that used it.
    m_env.reset();
}

void TestStockDialogs::confirmWaitsForItsHandler_data()
{
    QTest::addColumn<bool>("handlerCloses");
    QTest::newRow("handler closes with a value") << true;
    QTest::newRow("handler leaves it open") << false;
}

void TestStockDialogs::confirmWaitsForItsHandler()
{
    QFETCH(bool, handlerCloses);
    DialogFixture fixture;
    // Records which dialog the handler was given, and how often it was called.
    QList<OvConfirmDialog *> seen;
    auto *dialog = new OvConfirmDialog(QStringLiteral("删除章节"), QStringLiteral("删除后可在回收站恢复"),
        [&](OvConfirmDialog *d) {
            seen << d;
            if (handlerCloses)
                d->close(QStringLiteral("yes"));
        },
        {QStringLiteral("删除"), true});
    auto task = dialog->show();
    QPointer<OvRoute> route = fixture.topLayer();
    QTRY_VERIFY(button(dialog, QStringLiteral("删除")));
    // The true in the button options marks the action as dangerous, which shows in the button's
    // colour.
    QCOMPARE(button(dialog, QStringLiteral("删除"))->color(), OvThemeUtils::appTheme().value().danger);
    // A message that fits shows no scroll bar (once the dialog has finished entering).
    QTRY_COMPARE(visibleScrollBars(dialog), 0);
    tap(button(dialog, QStringLiteral("删除")));
    QCOMPARE(seen, QList<OvConfirmDialog *>{dialog});
    // Pressing confirm only calls the handler. The route is removed if the handler called close()
    // and stays open otherwise.
    QCOMPARE(route->isRemoved(), handlerCloses);
    if (!handlerCloses) {
        // The dialog the handler left open still answers to its cancel button, which gives an
        // empty result.
        tap(button(dialog, QStringLiteral("取消")));
        QCOMPARE(await(std::move(task)), QVariant());
        return;
    }
    QCOMPARE(await(std::move(task)), QVariant(QStringLiteral("yes")));
}

void TestStockDialogs::confirmLongMessageScrolls()
{
    DialogFixture fixture(QSize(800, 600));
    QStringList lines;
    // Eighty lines are far taller than a window of 600, so the body is forced to scroll.
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("第%1行：这是一条很长的提示。").arg(i + 1);
    auto *dialog = new OvConfirmDialog(QStringLiteral("提示"), lines.join(QLatin1Char('\n')), [](OvConfirmDialog *) {});
    auto task = dialog->show();
    QTRY_VERIFY(dialog->findChild<QScrollArea *>(QStringLiteral("ovDialogScroll")));
    auto *scroll = dialog->findChild<QScrollArea *>(QStringLiteral("ovDialogScroll"));
    QTRY_VERIFY(scroll->isVisible());
    // The dialog's body scrolls, and it is the only scroll bar shown.
    QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    QVERIFY(scroll->verticalScrollBar()->isVisible());
    QTRY_COMPARE(visibleScrollBars(dialog), 1);
    // A second scroll area would mean that the message scrolls inside a body that scrolls as well.
    QCOMPARE(dialog->findChildren<QScrollArea *>().size(), 1);
    OvDialogButton *confirm = button(dialog, QStringLiteral("确定"));
    const QRect inWindow(confirm->mapTo(&fixture.window(), QPoint(0, 0)), confirm->size());
    // However long the message is, the confirm button has to stay inside the window, where it can
    // be reached.
    QVERIFY(QRect(0, 0, 800, 600).contains(inWindow));
    fixture.save(QStringLiteral("confirm_long"));
    tap(button(dialog, QStringLiteral("取消")));
    await(std::move(task));
}

// The five-line tip in the smallest window scrolls its body under the kit's thin handle, in light and dark: no grey
// groove and no arrows on the card.
void TestStockDialogs::scrollingBodyShowsTheKitsBar()
{
    const QString message = QStringLiteral(
        "为避免因设备【损坏、丢失、系统重装、刷机、恢复出厂设置】等情况造成数据无法找回，强烈建议您【登录使用】！\n\n"
        "如果坚持使用【不登陆单机模式】，请注意【定期备份】您的作品到其他存储设备。");
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        // The mode is set before the window and the dialog are made, so both are built in the
        // theme under test.
        await(SettingUtils::themeMode().setValue(mode));
        DialogFixture fixture(QSize(WindowUtils::minimumWidth, WindowUtils::minimumHeight));
        auto *dialog = new OvConfirmDialog(QStringLiteral("提示"), message, [](OvConfirmDialog *) {});
        auto task = dialog->show();
        QTRY_VERIFY(dialog->findChild<QScrollArea *>(QStringLiteral("ovDialogScroll")));
        QTRY_VERIFY(
            dialog->findChild<QScrollArea *>(QStringLiteral("ovDialogScroll"))->verticalScrollBar()->isVisible());
        // The picture and the scroll bar check both read painted pixels, so the window has to come
        // to rest first.
        TestWindow::settle();
        fixture.save(
            mode == ThemeMode::Dark ? QStringLiteral("tip_smallest_dark") : QStringLiteral("tip_smallest_light"));
        // Asks for the colours in force at the dialog itself, since the bar is judged against the
        // card it lies on. The faults come back as texts, which are joined into the failure
        // message.
        const QStringList faults = KitTest::scrollBarFaults(&fixture.window(), OvThemeUtils::getColors(dialog).cardFF);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        tap(button(dialog, QStringLiteral("取消")));
        await(std::move(task));
    }
    // The last pass leaves dark mode on, so light is set again for the tests that follow.
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}

void TestStockDialogs::messageButton_data()
{
    QTest::addColumn<bool>("withHandler");
    QTest::newRow("without onConfirm") << false;
    QTest::newRow("with onConfirm") << true;
}

void TestStockDialogs::messageButton()
{
    QFETCH(bool, withHandler);
    DialogFixture fixture;
    int calls = 0;
    OvMessageDialog::Options options;
    options.button = QStringLiteral("好的");
    // Without a handler the button closes the dialog by itself. With one, it only calls the
    // handler, and closing is left to the caller.
    if (withHandler)
        options.onConfirm = [&](OvMessageDialog *) { ++calls; };
    auto *dialog
        = new OvMessageDialog(QStringLiteral("正在申请解除"), QStringLiteral("密码将在1天后自动解除"), options);
    auto task = dialog->show();
    QPointer<OvRoute> route = fixture.topLayer();
    QTRY_VERIFY(button(dialog, QStringLiteral("好的")));
    tap(button(dialog, QStringLiteral("好的")));
    QCOMPARE(calls, withHandler ? 1 : 0);
    // The row with a handler is still open at this point, so the barrier press below ends it; both
    // ways give an empty result.
    QCOMPARE(route->isRemoved(), !withHandler);
    if (withHandler)
        DialogFixture::pressBarrier(route);
    QCOMPARE(await(std::move(task)), QVariant());
}

void TestStockDialogs::messageNotDismissible()
{
    DialogFixture fixture;
    OvMessageDialog::Options options;
    // Only the barrier and Escape are switched off by this; the dialog's own button still closes
    // it.
    options.isDismissible = false;
    auto *dialog = new OvMessageDialog(QStringLiteral("应用锁已解除！"), QString(), options);
    auto task = dialog->show();
    QPointer<OvRoute> route = fixture.topLayer();
    DialogFixture::pressBarrier(route);
    DialogFixture::pressEscape(route);
    QVERIFY(!route->isRemoved());
    // No button text was given in the options, so the default "确定" is expected.
    QTRY_VERIFY(button(dialog, QStringLiteral("确定")));
    tap(button(dialog, QStringLiteral("确定")));
    QCOMPARE(await(std::move(task)), QVariant());
}

void TestStockDialogs::enterPressesTheDefaultButton_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("pressed");
    // Keys and modifiers travel through the table as plain ints and are turned back into Qt types
    // when the events are built.
    const int none = Qt::NoModifier;
    const int keypad = Qt::KeypadModifier;
    QTest::newRow("message, Return") << "message" << int(Qt::Key_Return) << none << false << true;
    // The Enter key of the keypad is a different key code from Return and carries KeypadModifier,
    // so accepting only a press without modifiers would miss it.
    QTest::newRow("message, the keypad's Enter") << "message" << int(Qt::Key_Enter) << keypad << false << true;
    QTest::newRow("message, Ctrl+Return")
        << "message" << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << false;
    // A Return still held down from before the dialog opened arrives as an auto-repeat, and must
    // not answer a question nobody has read.
    QTest::newRow("message, Return held down from before") << "message" << int(Qt::Key_Return) << none << true << false;
    QTest::newRow("message, Space") << "message" << int(Qt::Key_Space) << none << false << false;
    QTest::newRow("confirm, Return") << "confirm" << int(Qt::Key_Return) << none << false << true;
    QTest::newRow("confirm, the keypad's Enter") << "confirm" << int(Qt::Key_Enter) << keypad << false << true;
    // The same key that confirms an ordinary question does nothing when the action is dangerous.
    QTest::newRow("danger, Return") << "danger" << int(Qt::Key_Return) << none << false << false;
}

// The writer answers a message or a question with Enter as with a click on its button (the only one, or the confirm
// button); a confirmation of what cannot be taken back wants the click.
void TestStockDialogs::enterPressesTheDefaultButton()
{
    QFETCH(QString, dialog);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, pressed);
    DialogFixture fixture;
    int confirmed = 0;
    // Each branch makes its own kind of dialog, so the task starts out empty and is filled in by
    // whichever branch runs.
    std::optional<QCoro::Task<QVariant>> task;
    QString buttonText;
    if (dialog == QLatin1String("message")) {
        buttonText = QStringLiteral("我知道了");
        auto *message = new OvMessageDialog(
            QStringLiteral("警告：字数超限"), QStringLiteral("单章节请勿超过12万字！"), {buttonText});
        task.emplace(message->show());
    } else {
        buttonText = QStringLiteral("删除");
        auto *confirm = new OvConfirmDialog(QStringLiteral("删除章节"), QStringLiteral("删除后可在回收站恢复"),
            [&confirmed](OvConfirmDialog *d) {
                ++confirmed;
                d->close(true);
            },
            {buttonText, dialog == QLatin1String("danger")});
        task.emplace(confirm->show());
    }
    const QPointer<OvRoute> route = fixture.topLayer();
    QTRY_VERIFY(route && button(route, buttonText));
    QWidget *focused = QApplication::focusWidget();
    // The keys below go to the focused widget, so it has to be the route or something inside it;
    // otherwise the test would be typing at the page.
    QVERIFY(focused && (focused == route || route->isAncestorOf(focused)));
    // Built by hand because QTest::keyClick has no way to mark a key as auto-repeated.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), autoRepeat);
    QApplication::sendEvent(focused, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), QString(), autoRepeat);
    QApplication::sendEvent(focused, &release);
    // A route that is already deleted counts as closed. In the rows where the key must do nothing
    // this passes while the route is still open.
    QTRY_COMPARE(!route || route->isRemoved(), pressed);
    // The condition covers both parts before the ?: a handler call is expected only if the key was
    // accepted and the dialog is not a message, which has no handler here.
    QCOMPARE(confirmed, pressed && dialog != QLatin1String("message") ? 1 : 0);
    // When the key was refused, a click on the same button must still close the dialog.
    if (!pressed) {
        tap(button(route, buttonText));
        QTRY_VERIFY(!route || route->isRemoved());
    }
    await(std::move(*task));
}

void TestStockDialogs::inputHandsOverTextUnchanged_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("asOneInput");
    QTest::addColumn<QString>("handed");
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    QTest::newRow("empty field") << QString() << QString() << false << QString();
    QTest::newRow("spaces are not trimmed") << QString() << QString("  第一卷 ") << false << QString("  第一卷 ");
    // The field holds 50 characters: of 55 typed one by one, the last five are refused.
    QTest::newRow("typing stops at 50") << QString() << QString(55, 'x') << false << QString(50, 'x');
    // The same limit for text that arrives in one piece: the first 50 of 60 stay, rather than the
    // whole input being refused.
    QTest::newRow("a paste is cut to 50") << QString() << QString(60, 'p') << true << QString(50, 'p');
    // 48 letters leave room for two characters, so two of the three emoji fit. The result has 50
    // characters but 52 UTF-16 units, which shows that the limit does not count units.
    QTest::newRow("an emoji counts once")
        << QString(48, 'a') << face + face + face << false << QString(48, 'a') + face + face;
    // The limit holds for what is typed, not for the text the dialog starts with, so 70 characters
    // survive untouched.
    QTest::newRow("long first text is kept") << QString(70, 'y') << QString() << false << QString(70, 'y');
    // A text already over the limit accepts nothing more: the z is dropped and the 70 stay.
    QTest::newRow("long first text does not grow") << QString(70, 'y') << QString("z") << false << QString(70, 'y');
    QTest::newRow("appended to first text") << QString("第一章") << QString("续") << false << QString("第一章续");
}

void TestStockDialogs::inputHandsOverTextUnchanged()
{
    QFETCH(QString, first);
    QFETCH(QString, typed);
    QFETCH(bool, asOneInput);
    QFETCH(QString, handed);
    DialogFixture fixture;
    // Collects each text handed to the confirm handler, so both the content and the number of
    // calls can be checked.
    QStringList seen;
    OvInputDialog::Options options;
    options.text = first;
    auto *dialog = new OvInputDialog(
        QStringLiteral("请输入名称"), [&](OvInputDialog *, const QString &text) { seen << text; },
        QStringLiteral("重命名"), options);
    auto task = DialogUtils::showCenterDialog(dialog);
    QTRY_VERIFY(dialog->field() && dialog->field()->isVisible());
    QPlainTextEdit *edit = dialog->field()->edit();
    // The field does not take the focus by itself, and Enter submits nothing.
    QVERIFY(!edit->hasFocus());
    edit->setFocus();
    // Typing has to continue after the first text, as in the row that turns "第一章" into "第一章续".
    edit->moveCursor(QTextCursor::End);
    // Committed as an input method does: one character at a time, or all at once like a paste.
    const QStringList inputs = asOneInput ? QStringList{typed} : [&] {
        QStringList characters;
        for (qsizetype i = 0; i < typed.size(); ++i) {
            // An emoji takes two UTF-16 units that must be committed together. With one at i = 0,
            // n is 2, mid(0, 2) takes both, i becomes 1 and the loop's ++i moves on to 2.
            const qsizetype n = typed.at(i).isHighSurrogate() ? 2 : 1;
            characters << typed.mid(i, n);
            i += n - 1;
        }
        return characters;
    }();
    for (const QString &input : inputs) {
        QInputMethodEvent commit;
        commit.setCommitString(input);
        QApplication::sendEvent(edit, &commit);
    }
    // Return must neither submit nor add a line break; the comparison with the handed text below
    // would show an added one.
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(seen.isEmpty());
    tap(button(dialog, QStringLiteral("确定")));
    // Comparing whole lists also proves that one press calls the handler exactly once.
    QCOMPARE(seen, QStringList{handed});
    QCOMPARE(dialog->text(), handed);
    // The dialog stays open until the caller closes it.
    QVERIFY(!fixture.topLayer()->isRemoved());
    dialog->close();
    await(std::move(task));
}

void TestStockDialogs::loadingDismissClosesOnlyItself()
{
    DialogFixture fixture;
    OvLoadingDialog loading({QStringLiteral("同步中…")});
    loading.show();
    loading.show();
    // A second show() while the dialog is already open adds no further layer.
    QCOMPARE(fixture.layers().size(), 1);
    QPointer<OvRoute> loadingRoute = loading.route();
    QVERIFY(loading.showing().value());

    auto *confirm = new OvConfirmDialog(QStringLiteral("确认"), QStringLiteral("继续？"), [](OvConfirmDialog *) {});
    auto task = confirm->show();
    QPointer<OvRoute> confirmRoute = fixture.topLayer();
    QVERIFY(confirmRoute != loadingRoute);

    // The loading layer lies under the confirm dialog here, so dismiss() has to remove its own
    // route rather than the top one.
    loading.dismiss();
    QVERIFY(!loading.showing().value());
    QCOMPARE(fixture.layers(), QList<OvRoute *>{confirmRoute});
    // With nothing of its own left to close, another dismiss() must leave the confirm dialog
    // alone.
    loading.dismiss();
    QCOMPARE(fixture.layers(), QList<OvRoute *>{confirmRoute});
    QVERIFY(!task.isReady());

    // The same object shows again with a layer of its own.
    loading.show();
    QCOMPARE(fixture.layers().size(), 2);
    // The old route may be deleted by now, which makes loadingRoute null; the new route differs
    // from it in either case.
    QVERIFY(loading.route() != loadingRoute);
    loading.dismiss();
    QCOMPARE(fixture.layers(), QList<OvRoute *>{confirmRoute});
    DialogFixture::pressBarrier(confirmRoute);
    await(std::move(task));
}

void TestStockDialogs::loadingClosedByBarrierThenDismissed()
{
    DialogFixture fixture;
    OvLoadingDialog loading;
    loading.show();
    DialogFixture::pressBarrier(loading.route());
    // Closing from outside has to reach the object too: showing() turns false although dismiss()
    // was never called.
    QVERIFY(!loading.showing().value());
    QVERIFY(fixture.layers().isEmpty());

    auto *message = new OvMessageDialog(QStringLiteral("提示"), QStringLiteral("保存成功"));
    auto task = message->show();
    // This late dismiss(), as from work that ends after the user closed the layer, must not take
    // down the message that now stands there.
    loading.dismiss();
    QCOMPARE(fixture.layers().size(), 1);
    DialogFixture::pressBarrier(fixture.topLayer());
    await(std::move(task));

    // The false makes the layer ignore the barrier and Escape; dismiss() from code still closes
    // it.
    OvLoadingDialog fixed({QStringLiteral("处理中…"), false});
    fixed.show();
    DialogFixture::pressBarrier(fixed.route());
    DialogFixture::pressEscape(fixed.route());
    QVERIFY(fixed.showing().value());
    fixed.dismiss();
    QVERIFY(fixture.layers().isEmpty());
}

void TestStockDialogs::loadingClosesWhenWorkThrows()
{
    DialogFixture fixture;
    OvUiBridge bridge;
    bool reached = false;
    // await rethrows what the coroutine threw, after the coroutine's locals, the loading handle
    // among them, have been destroyed.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(throwAfterLoading(&bridge, &reached)));
    // Proves that the loading layer had been opened before the throw, so the empty list below
    // means it was closed rather than never shown.
    QVERIFY(reached);
    QVERIFY(fixture.layers().isEmpty());

    {
        // Destroying the dialog object must close its layer as well, without a call to dismiss().
        OvLoadingDialog scoped;
        scoped.show();
        QCOMPARE(fixture.layers().size(), 1);
    }
    QVERIFY(fixture.layers().isEmpty());
}

void TestStockDialogs::loadingMessageFollows()
{
    DialogFixture fixture;
    OvLoadingDialog loading({QStringLiteral("正在同步……")});
    loading.show();
    OvRoute *route = loading.route();
    const auto messageText = [route] {
        auto *label = route->findChild<OvDialogParagraph *>(QStringLiteral("ovLoadingMessage"));
        return label && label->isVisible() ? label->toPlainText() : QStringLiteral("<none>");
    };
    QTRY_COMPARE(messageText(), QStringLiteral("正在同步……"));
    // The text changes in the open layer: the same route is searched again and no second show() is
    // needed.
    loading.message().set(QStringLiteral("正在上传封面"));
    QTRY_COMPARE(messageText(), QStringLiteral("正在上传封面"));
    loading.message().set(QString());
    QTRY_COMPARE(messageText(), QString());
    auto *label = route->findChild<OvDialogParagraph *>(QStringLiteral("ovLoadingMessage"));
    // The spinner alone, with the padding under it: the card shrinks to it.
    QTRY_COMPARE(label->height(), 0);
    loading.dismiss();
}

void TestStockDialogs::listDialogRowsThenCancel_data()
{
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<bool>("pick");
    QTest::newRow("empty list, cancel") << QList<int>{} << false;
    QTest::newRow("three ranges, cancel") << QList<int>{7, 30, 100} << false;
    // Only this row picks an item, and it needs at least two, because the test taps the second
    // one.
    QTest::newRow("three ranges, pick") << QList<int>{7, 30, 100} << true;
}

void TestStockDialogs::listDialogRowsThenCancel()
{
    QFETCH(QList<int>, items);
    QFETCH(bool, pick);
    DialogFixture fixture;
    // The sheet calls row() to make the widget for an item, handing over itself so that a tap can
    // close it with that item.
    auto *sheet = new OvListDialog<int>(QStringLiteral("选择时间段"), items, &row);
    auto task = sheet->show();
    OvRoute *route = fixture.topLayer();
    QCOMPARE(route->kind(), OvRouteKind::BottomSheet);
    QTRY_VERIFY(button(sheet, QStringLiteral("取消")));
    QList<OvDialogButton *> rows;
    for (OvDialogButton *b : sheet->findChildren<OvDialogButton *>()) {
        // Rows and the cancel button are the same widget type, so the cancel button is told apart
        // by its text.
        if (b->text() != QStringLiteral("取消") && b->isVisible())
            rows << b;
    }
    QCOMPARE(rows.size(), items.size());
    // Title, rows in order, then "取消".
    const QLabel *title = sheet->findChild<QLabel *>();
    QCOMPARE(title->text(), QStringLiteral("选择时间段"));
    // Walks down the sheet: y starts at the title, and each row must lie strictly below the one
    // before it. The cancel button is then compared with the last row, or with the title if the
    // list is empty.
    int y = title->mapTo(sheet, QPoint(0, 0)).y();
    for (OvDialogButton *r : rows) {
        QVERIFY(r->mapTo(sheet, QPoint(0, 0)).y() > y);
        y = r->mapTo(sheet, QPoint(0, 0)).y();
    }
    QVERIFY(button(sheet, QStringLiteral("取消"))->mapTo(sheet, QPoint(0, 0)).y() > y);
    // One picture is enough, so the row that picks from the same list doesn't write it again.
    if (items.size() == 3 && !pick)
        fixture.save(QStringLiteral("list_sheet"));
    if (pick) {
        // The second of 7, 30 and 100 is 30, and the row closes the sheet with the item itself,
        // not with its position.
        tap(rows.at(1));
        QCOMPARE(await(std::move(task)), QVariant(30));
    } else {
        tap(button(sheet, QStringLiteral("取消")));
        QCOMPARE(await(std::move(task)), QVariant());
    }
}

void TestStockDialogs::bridgeConfirmAnswers_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("answer");
    QTest::newRow("confirm") << "查看网络时间" << true;
    QTest::newRow("cancel") << "取消" << false;
}

void TestStockDialogs::bridgeConfirmAnswers()
{
    QFETCH(QString, press);
    QFETCH(bool, answer);
    DialogFixture fixture;
    OvUiBridge bridge;
    auto task = bridge.confirm(QStringLiteral("设备时间异常"), QStringLiteral("当前设备系统时间不准确"),
        QStringLiteral("查看网络时间"), false);
    OvRoute *route = fixture.topLayer();
    QVERIFY(route);
    // The bridge hands back only a task and no dialog, so the button is searched for from the
    // route.
    QTRY_VERIFY(button(route, press));
    tap(button(route, press));
    // The bridge turns the dialog's outcome into a plain bool: cancel gives false, not an empty
    // value.
    QCOMPARE(await(std::move(task)), answer);
}

void TestStockDialogs::galleryLightAndDark()
{
    for (const ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        await(SettingUtils::themeMode().setValue(mode));
        // Confirms that the switch has taken effect before any picture is saved under the name of
        // that mode.
        QCOMPARE(OvThemeUtils::isDarkMode(), mode == ThemeMode::Dark);
        const QString suffix = mode == ThemeMode::Dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        DialogFixture fixture(QSize(900, 640));

        auto *confirm = new OvConfirmDialog(QStringLiteral("删除作品"),
            QStringLiteral("删除后作品将移入回收站，30天内可恢复。确定删除《长夜》吗？"), [](OvConfirmDialog *) {},
            {QStringLiteral("删除"), true});
        auto confirmTask = confirm->show();
        QTest::qWait(50);
        fixture.save(QStringLiteral("confirm") + suffix);
        // Each dialog is closed and awaited before the next one opens, so a picture never shows
        // two of them.
        confirm->close();
        await(std::move(confirmTask));

        auto *message = new OvMessageDialog(QStringLiteral("正在申请解除"),
            QStringLiteral("　　密码将在23小时59分59秒后自动解除，若您在此期间输入了正确的密码，该申请将会终止。"),
            {QStringLiteral("好的")});
        auto messageTask = message->show();
        QTest::qWait(50);
        fixture.save(QStringLiteral("message") + suffix);
        message->close();
        await(std::move(messageTask));

        auto *input = new OvInputDialog(QStringLiteral("请输入卷名"), [](OvInputDialog *, const QString &) {},
            QStringLiteral("新建卷"), {QStringLiteral("第二卷")});
        auto inputTask = DialogUtils::showCenterDialog(input);
        QTest::qWait(50);
        fixture.save(QStringLiteral("input") + suffix);
        input->close();
        await(std::move(inputTask));

        {
            // The block ends the life of the loading dialog, and its destructor removes the layer
            // before the next picture.
            OvLoadingDialog loading({QStringLiteral("正在同步……")});
            loading.show();
            QTest::qWait(300);
            fixture.save(QStringLiteral("loading") + suffix);
        }

        auto *titled = new QWidget;
        titled->setFixedHeight(160);
        OvDialog::Options options;
        options.header = new OvDialogTitleBarDesktop(QStringLiteral("字数统计"));
        // Overrides the card width, which is 430 when the options leave it alone.
        options.width = 560;
        auto *desktop = new OvDialog(titled, options);
        auto desktopTask = DialogUtils::showCenterDialog(desktop);
        QTest::qWait(50);
        fixture.save(QStringLiteral("title_bar_desktop") + suffix);
        tap(desktop->findChild<QWidget *>(QStringLiteral("ovDialogClose")));
        // The cross in the title bar counts as a dismissal, so it gives an empty result.
        QCOMPARE(await(std::move(desktopTask)), QVariant());

        auto *sheet = new OvListDialog<int>(QStringLiteral("选择时间段"), {7, 30, 100}, &row);
        auto sheetTask = sheet->show();
        // Waits for the slide to end, with 100 ms to spare, so that the sheet is in its final
        // place in the picture.
        QTest::qWait(OvBottomDialog::enterMs + 100);
        fixture.save(QStringLiteral("list_sheet") + suffix);
        sheet->close();
        await(std::move(sheetTask));

        auto *grid = new QWidget;
        auto *layout = new QHBoxLayout(grid);
        layout->setContentsMargins(20, 10, 20, 20);
        layout->addWidget(new OvDialogItemCircle(QStringLiteral("编辑"), QString(), false, [] {}));
        layout->addWidget(new OvDialogItemCircle(QStringLiteral("导出"), QString(), false, [] {}));
        layout->addWidget(new OvDialogItemCircle(QStringLiteral("删除"), QString(), true, [] {}));
        DialogUtils::showBottomDialog(grid);
        // The sheet was opened with default options, so the default enterDuration tells how long
        // it takes to rise.
        QTest::qWait(DialogUtils::BottomOptions().enterDuration + 100);
        fixture.save(QStringLiteral("action_sheet") + suffix);
        DialogUtils::close(grid);
        // This sheet has no task to await, so the test polls until its layer is gone; the fixture
        // is destroyed right after.
        QTRY_VERIFY(fixture.layers().isEmpty());
    }
    // The loop ends in dark mode, so light is put back for whatever runs next.
    await(SettingUtils::themeMode().setValue(ThemeMode::Light));
}
