/*
 * Fetches a selection's text as a separate X client. utf8String() opens its own connection,
 * creates a window there, asks the selection's owner to put the text on a property of that window,
 * and waits for the answer in waitForEvent(). takeProperty() then reads the property, which holds
 * either the whole text or the announcement of a transfer in pieces that the closing loop
 * collects. Failures, timeouts and oversized copies all end in nullopt, and the connection closes
 * on every return.
 */
#include "platform/linux/linux_x11_selection.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <poll.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <xcb/xcb.h>

namespace {

Q_LOGGING_CATEGORY(lcSelection, "plumeo.clipboard")

struct FreeReply
{
    // XCB allocates replies and events with malloc, so they must go back through free, not delete.
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 lets the server create an atom that does not exist yet. A failed request gives
    // XCB_ATOM_NONE, which is zero and so caught by the caller's test.
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// The next event `accept` takes, or null once `wait` passed or the connection broke.
template <typename Accept>
Reply<xcb_generic_event_t> waitForEvent(xcb_connection_t *connection, std::chrono::milliseconds wait, Accept accept)
{
    // One deadline for the whole wait, so events that are turned down do not extend it.
    const QDeadlineTimer deadline(wait);
    for (;;) {
        // The queue is emptied before sleeping, because poll() does not see events XCB has already
        // read from the socket. Events turned down here are freed and lost to later waits.
        while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection)}) {
            if (accept(event.get()))
                return event;
        }
        if (xcb_connection_has_error(connection))
            return nullptr;
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        const qint64 left = deadline.remainingTime();
        // Sleeps at most a second per round: with 2500 ms left and a silent socket, the rounds
        // last about 1000, 1000 and 500 ms.
        if (left == 0 || poll(&fd, 1, int(qMin<qint64>(left, 1000))) < 0)
            return nullptr;
    }
}

// The property's value, deleted from the window as it is read (which asks an incremental owner for the next piece).
std::optional<QByteArray> takeProperty(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t *type)
{
    // The length is counted in units of four bytes, so 256 MiB is asked for as 67108864.
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection,
        xcb_get_property(
            connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, uint32_t(LinuxX11Selection::maxBytes / 4)),
        nullptr));
    // Bytes left over mean the value exceeds the limit; it is dropped, not cut short.
    if (!reply || reply->bytes_after > 0)
        return std::nullopt;
    *type = reply->type;
    return QByteArray(
        static_cast<const char *>(xcb_get_property_value(reply.get())), xcb_get_property_value_length(reply.get()));
}

} // namespace

std::optional<QByteArray> LinuxX11Selection::utf8String(QClipboard::Mode mode, std::chrono::milliseconds wait)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")
        || (mode != QClipboard::Clipboard && mode != QClipboard::Selection))
        return std::nullopt;
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> owned(xcb_connect(nullptr, &screenNumber));
    xcb_connection_t *connection = owned.get();
    if (xcb_connection_has_error(connection))
        return std::nullopt;
    // The roots come as a list that can only be stepped through, so the loop walks to the screen
    // number xcb_connect() gave.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return std::nullopt;

    // PRIMARY is a predefined atom, while CLIPBOARD has to be looked up by name.
    const xcb_atom_t selection = mode == QClipboard::Clipboard ? atom(connection, "CLIPBOARD") : XCB_ATOM_PRIMARY;
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t incremental = atom(connection, "INCR");
    const xcb_atom_t property = atom(connection, "PLUMEO_PASTE");
    if (!selection || !utf8 || !incremental || !property)
        return std::nullopt;
    const xcb_window_t window = xcb_generate_id(connection);
    // Property changes are selected when the window is created, before the request goes out;
    // without them the pieces of a large copy would go unnoticed.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, screens.data->root_visual, XCB_CW_EVENT_MASK, &events);
    xcb_convert_selection(connection, window, selection, utf8, property, XCB_CURRENT_TIME);
    // XCB buffers requests; unflushed, this one might not reach the server and the wait would run
    // out.
    xcb_flush(connection);

    // The mask removes the top bit, which marks events sent by another client: SelectionNotify is
    // 31 and arrives from an owner as 159.
    const Reply<xcb_generic_event_t> notified = waitForEvent(connection, wait,
        [](xcb_generic_event_t *event) { return (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY; });
    if (!notified)
        return std::nullopt;
    // No property means the conversion was refused or the selection has no owner.
    if (reinterpret_cast<xcb_selection_notify_event_t *>(notified.get())->property == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::optional<QByteArray> bytes = takeProperty(connection, window, property, &type);
    // Settles the ordinary case: the text came whole, or the read failed or gave another type,
    // which is nullopt.
    if (!bytes || type != incremental)
        return type == utf8 ? bytes : std::nullopt;
    // The owner's word of how much is coming, at least.
    quint32 announced = 0;
    // A value shorter than four bytes leaves the announcement at 0; the running total in the loop
    // still enforces the limit.
    if (bytes->size() >= qsizetype(sizeof announced))
        std::memcpy(&announced, bytes->constData(), sizeof announced);
    if (announced > quint64(maxBytes))
        return std::nullopt;

    // A large copy comes in pieces: each one is put on the property once the one before was taken, an empty one last;
    // each may take as long as the first answer.
    QByteArray whole;
    for (;;) {
        const Reply<xcb_generic_event_t> changed = waitForEvent(
            connection, wait, [window, property](xcb_generic_event_t *event) {
                if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
                // Deleting the property in takeProperty() raises this event too, with the state
                // "deleted", and must not count as a new piece.
                return notify->window == window && notify->atom == property && notify->state == XCB_PROPERTY_NEW_VALUE;
            });
        if (!changed)
            return std::nullopt;
        const std::optional<QByteArray> piece = takeProperty(connection, window, property, &type);
        // The type is tested before emptiness: a missing property also reads as empty, but with no
        // type, and must not pass for the end of the text.
        if (!piece || type != utf8 || whole.size() + piece->size() > maxBytes) {
            qCInfo(lcSelection) << "an incremental paste was left to Qt's reading";
            return std::nullopt;
        }
        if (piece->isEmpty())
            return whole;
        whole += *piece;
    }
}
