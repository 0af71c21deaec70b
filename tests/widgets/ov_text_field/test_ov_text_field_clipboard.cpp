#include "test_ov_text_field_clipboard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

namespace {

struct FreeEvent
{
    void operator()(void *event) const { std::free(event); }
};

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeEvent> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// Owns the clipboard as a program that offers its copy as UTF8_STRING alone (as command-line copy tools do by
// default): a clipboard of Qt's offers it under more names. A copy larger than one piece goes out in pieces (INCR),
// one each time the reader has taken the one before, an empty one last.
int holdAsUtf8String(const QByteArray &bytes)
{
    constexpr qsizetype piece = 64 * 1024;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    const xcb_atom_t clipboard = atom(connection, "CLIPBOARD");
    const xcb_atom_t targets = atom(connection, "TARGETS");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t incremental = atom(connection, "INCR");
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    xcb_flush(connection);
    std::puts("ready");
    std::fflush(stdout);
    // The transfer in pieces under way: where its next piece goes and how much is sent.
    xcb_window_t reader = XCB_WINDOW_NONE;
    xcb_atom_t readerProperty = XCB_ATOM_NONE;
    qsizetype sent = -1;
    while (const std::unique_ptr<xcb_generic_event_t, FreeEvent> event{xcb_wait_for_event(connection)}) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && sent >= 0) {
            const auto *taken = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
            if (taken->window != reader || taken->atom != readerProperty || taken->state != XCB_PROPERTY_DELETE)
                continue;
            const qsizetype size = std::min(piece, bytes.size() - sent);
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, reader, readerProperty, utf8, 8, uint32_t(size),
                bytes.constData() + sent);
            sent = size == 0 ? -1 : sent + size;
            xcb_flush(connection);
            continue;
        }
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
            continue;
        const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event.get());
        xcb_selection_notify_event_t answer{};
        answer.response_type = XCB_SELECTION_NOTIFY;
        answer.time = request->time;
        answer.requestor = request->requestor;
        answer.selection = request->selection;
        answer.target = request->target;
        answer.property = request->property;
        if (request->target == targets) {
            const xcb_atom_t offered[] = {targets, utf8};
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, XCB_ATOM_ATOM,
                32, 2, offered);
        } else if (request->target == utf8 && bytes.size() > piece) {
            const uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection, request->requestor, XCB_CW_EVENT_MASK, &watch);
            const uint32_t size = uint32_t(bytes.size());
            xcb_change_property(
                connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, incremental, 32, 1, &size);
            reader = request->requestor;
            readerProperty = request->property;
            sent = 0;
        } else if (request->target == utf8) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property, utf8, 8,
                uint32_t(bytes.size()), bytes.constData());
        } else {
            answer.property = XCB_ATOM_NONE;
        }
        xcb_send_event(connection, 0, request->requestor, 0, reinterpret_cast<const char *>(&answer));
        xcb_flush(connection);
    }
    xcb_disconnect(connection);
    return 0;
}

} // namespace

int TestOvTextFieldClipboard::holdClipboard(const QString &format)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = input.readAll();
    if (format == QLatin1String("UTF8_STRING"))
        return holdAsUtf8String(bytes);
    auto *copied = new QMimeData;
    copied->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(copied);
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

void TestOvTextFieldClipboard::anotherProgramsCopyKeepsItsFirstCharacter_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("copied");
    const QString mark = QString(QChar(0xFEFF));
    const QList<std::pair<const char *, QString>> copies{
        {"a mark before ASCII", mark + QStringLiteral(",!")},
        {"two marks", mark + mark + QStringLiteral("雪")},
        {"a mark in the middle", QStringLiteral("雪") + mark + QStringLiteral("夜")},
        {"a mark before Chinese", mark + QStringLiteral("开头")},
    };
    for (const QString format : {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("UTF8_STRING")}) {
        for (const auto &[name, copied] : copies)
            QTest::addRow("%s, %s", qPrintable(format), name) << format << copied;
    }
    // 600 kB: more than one piece of the X selection.
    QTest::newRow("UTF8_STRING, a long copy in pieces")
        << QStringLiteral("UTF8_STRING") << mark + QStringLiteral("春眠不觉晓，处处闻啼鸟。").repeated(16667);
}

// A U+FEFF at the start of another program's copy, offered as UTF-8 text under either name programs offer it under,
// is a character of the text like any other: the paste keeps it, where Qt's reading of the copied bytes would take it
// for a byte-order mark and drop it.
void TestOvTextFieldClipboard::anotherProgramsCopyKeepsItsFirstCharacter()
{
    QFETCH(QString, format);
    QFETCH(QString, copied);
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-clipboard"), format});
    other.write(copied.toUtf8());
    other.closeWriteChannel();
    QVERIFY(other.waitForReadyRead(20000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));
    // Until the X server tells of the new owner.
    QTRY_VERIFY(!QGuiApplication::clipboard()->ownsClipboard() && !QGuiApplication::clipboard()->text().isEmpty());

    QWidget window;
    OvTextEditingController controller;
    auto *field = new OvTextField(&controller, &window);
    (new QVBoxLayout(&window))->addWidget(field);
    window.resize(320, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->edit()->setFocus();
    QTest::keyClick(field->edit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(controller.text(), copied);
    QCOMPARE(field->edit()->toPlainText(), copied);
    other.kill();
    other.waitForFinished();
    QTRY_VERIFY(QGuiApplication::clipboard()->text().isEmpty());
}
