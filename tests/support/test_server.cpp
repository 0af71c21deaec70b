/*
 * A small HTTP server on loopback for tests, serving one request per connection. Incoming bytes
 * gather in a buffer per socket until the headers and the announced body are complete; then the
 * request is recorded and answered from a scripted reply, a route or a 404. A reply is turned into
 * its full wire bytes first, and the delay, drip, stall and early close work on those bytes.
 * Everything runs from socket signals and timers, so the thread's event loop must be running for a
 * request to be served.
 */
#include "support/test_server.h"

#include <memory>

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// The value of a parameter such as name="file" in a header value.
QByteArray headerParameter(const QByteArray &value, const QByteArray &parameter)
{
    // The key includes the opening quote, so an unquoted parameter is not found and gives a null
    // array.
    const QByteArray key = parameter + "=\"";
    const qsizetype start = value.indexOf(key);
    if (start < 0)
        return QByteArray();
    QByteArray out;
    for (qsizetype i = start + key.size(); i < value.size() && value.at(i) != '"'; ++i) {
        // A backslash is dropped and the character after it kept, so an escaped quote does not end
        // the value.
        if (value.at(i) == '\\' && i + 1 < value.size())
            ++i;
        out += value.at(i);
    }
    return out;
}

void finish(QTcpSocket *socket)
{
    socket->flush();
    // Closes only after pending bytes are written, unlike abort(), so the client gets all that was
    // queued.
    socket->disconnectFromHost();
}

} // namespace

bool TestRequest::hasHeader(const QByteArray &name) const
{
    return !header(name).isNull();
}

// The first match wins. A header present without a value gives an empty but not null array, and
// hasHeader() relies on that to tell it from an absent one.
QByteArray TestRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value.isNull() ? QByteArray("") : value;
    }
    return QByteArray();
}

QString TestRequest::queryValue(const QString &key) const
{
    // Percent escapes are decoded, but a plus sign stays a plus: a%20b gives "a b" and a+b stays
    // "a+b".
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

QJsonObject TestRequest::json() const
{
    // A body that is not a JSON object gives an empty object.
    return QJsonDocument::fromJson(body).object();
}

QList<TestRequest::Part> TestRequest::parts() const
{
    const QByteArray type = header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return {};
    // 9 is the length of "boundary=". A quoted boundary is cut at its closing quote; an unquoted
    // one is taken up to the end of the header.
    QByteArray marker = type.mid(at + 9);
    if (marker.startsWith('"'))
        marker = marker.mid(1, marker.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + marker;
    QList<Part> out;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes right after the delimiter mark the end of the whole body.
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF after the delimiter
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        // The line break before the next delimiter belongs to the delimiter, not to the part, so
        // the search includes it and the part's body stops short of it.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd);
        if (headerEnd < 0 || next < 0)
            break;
        Part part;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes.
        for (const QByteArray &line : body.mid(pos, headerEnd - pos).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = headerParameter(value, "name");
                part.fileName = headerParameter(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        // The 4 skips the blank line that ends the headers. With headerEnd 100 and next 150 the
        // body is the 46 bytes from 104 on.
        part.body = body.mid(headerEnd + 4, next - headerEnd - 4);
        out << part;
        // Steps over the line break to the delimiter itself, where the top of the loop expects pos
        // to be.
        pos = next + 2;
    }
    return out;
}

TestReply TestReply::json(const QJsonValue &value)
{
    TestReply reply;
    if (value.isObject())
        reply.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        reply.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else
        reply.body = "null";
    return reply;
}

TestReply TestReply::answer(int code, const QString &msg, const QJsonValue &data)
{
    QJsonObject object{{QStringLiteral("code"), code}, {QStringLiteral("msg"), msg}};
    // An undefined value leaves the key out, while a JSON null is sent as "data": null.
    if (!data.isUndefined())
        object.insert(QStringLiteral("data"), data);
    return json(object);
}

TestReply TestReply::withStatus(int status, const QByteArray &body, const QByteArray &contentType)
{
    TestReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

TestReply TestReply::redirect(const QUrl &target, int status)
{
    TestReply reply = withStatus(status);
    reply.headers.append({"Location", target.toEncoded()});
    return reply;
}

TestReply TestReply::closed()
{
    TestReply reply;
    // Zero bytes are written before the close, so the client sees the connection end without even
    // a status line.
    reply.closeAfter = 0;
    return reply;
}

TestReply TestReply::garbage()
{
    TestReply reply;
    reply.raw = QByteArray("THIS IS NOT HTTP\r\n\r\n");
    return reply;
}

TestReply TestReply::file(const QByteArray &bytes)
{
    TestReply reply = withStatus(200, bytes, "application/octet-stream");
    return reply;
}

// Like the three methods below, this changes a temporary and hands it on, so it can follow a
// factory call directly: TestReply::json(value).delayedBy(200).
TestReply TestReply::delayedBy(int ms) &&
{
    delayMs = ms;
    return std::move(*this);
}

// The byte counts here and in the two methods below are measured from the start of the status
// line, so headers count too.
TestReply TestReply::drippedAfter(qint64 bytes, int ms) &&
{
    dripAfter = bytes;
    dripMs = ms;
    return std::move(*this);
}

TestReply TestReply::stalledAfter(qint64 bytes, int ms) &&
{
    stallAfter = bytes;
    stallMs = ms;
    return std::move(*this);
}

TestReply TestReply::closedAfter(qint64 bytes) &&
{
    closeAfter = bytes;
    return std::move(*this);
}

// A raw reply goes out untouched. Otherwise Content-Length states the full body size even if the
// sending is cut short later, which is how a client can notice the missing bytes.
QByteArray TestReply::wire() const
{
    if (raw)
        return *raw;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    if (!contentType.isEmpty())
        out += "Content-Type: " + contentType + "\r\n";
    for (const auto &[name, value] : headers)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    return out + body;
}

TestServer::TestServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestServer::onNewConnection);
    // Port 0 lets the system pick a free port, so several servers can run side by side.
    const bool listening = m_server.listen(QHostAddress::LocalHost, 0);
    Q_ASSERT(listening);
    Q_UNUSED(listening)
}

TestServer::~TestServer()
{
    m_server.close();
    // abort() emits disconnected, whose handler removes the socket from m_buffers; keys() returns
    // a copy, so the loop is not disturbed. Only sockets still waiting for a complete request are
    // listed here.
    for (QTcpSocket *socket : m_buffers.keys())
        socket->abort();
}

quint16 TestServer::port() const
{
    return m_server.serverPort();
}

QUrl TestServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

QUrl TestServer::url(const QString &path) const
{
    QUrl out = baseUrl();
    out.setPath(path);
    return out;
}

void TestServer::route(const QString &path, Handler handler)
{
    // A later route for the same path replaces the earlier one.
    m_routes.insert(path, std::move(handler));
}

void TestServer::script(const QString &path, TestReply reply, int times)
{
    // Replies queue up behind those already scripted for the path. With times 2, the first two
    // requests get this reply and the third falls back to the route.
    for (int i = 0; i < times; ++i)
        m_scripts[path].enqueue(reply);
}

void TestServer::serveFile(const QString &path, const QByteArray &bytes)
{
    route(path, [bytes](const TestRequest &) { return TestReply::file(bytes); });
}

QList<TestRequest> TestServer::requestsTo(const QString &path) const
{
    QList<TestRequest> out;
    for (const TestRequest &request : m_requests) {
        if (request.path == path)
            out << request;
    }
    return out;
}

TestRequest TestServer::lastRequest(const QString &path) const
{
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it) {
        if (it->path == path)
            return *it;
    }
    return TestRequest();
}

int TestServer::countTo(const QString &path) const
{
    return int(requestsTo(path).size());
}

void TestServer::clearRequests()
{
    m_requests.clear();
}

void TestServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // By default a pending socket belongs to the QTcpServer; from here on this object is its
        // parent.
        socket->setParent(this);
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

// Runs for each chunk that arrives and parses the buffer again from its start, so a request split
// over several chunks is acted on once, when its last byte is in.
void TestServer::onReadable(QTcpSocket *socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    QByteArray &buffer = it.value();
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    TestRequest request;
    request.method = requestLine.value(0);
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    request.path = target.path();
    request.query = QUrlQuery(target);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Only the carriage return of the line ending is cut here.
        const QByteArray line = lines.at(i).endsWith('\r') ? lines.at(i).chopped(1) : lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon);
        QByteArray value = line.mid(colon + 1).trimmed();
        // Keeps a header without a value distinct from a missing one, which header() reports as
        // null.
        if (value.isNull())
            value = QByteArray("");
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    // With headers ending at 80 and a length of 10, at least 94 bytes must be buffered. Without a
    // Content-Length the length stays 0 and the request is complete after its headers.
    if (buffer.size() < headerEnd + 4 + length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    // One request per connection: the reply closes it.
    m_buffers.remove(socket);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    // Recorded before the reply is chosen, so a delayed or stalled request already counts in
    // requestsTo() and countTo().
    m_requests << request;
    respond(socket, request);
}

void TestServer::respond(QTcpSocket *socket, const TestRequest &request)
{
    TestReply reply;
    // An emptied queue stays in the map, hence the check for emptiness as well as for the entry.
    if (auto scripted = m_scripts.find(request.path); scripted != m_scripts.end() && !scripted->isEmpty())
        reply = scripted->dequeue();
    else if (const Handler handler = m_routes.value(request.path))
        reply = handler(request); // a copy: the handler may add routes
    else
        reply = TestReply::withStatus(404, "no route");

    // The client may hang up while a delay or stall is running; the pointer then turns null and
    // nothing is written to a deleted socket.
    const QPointer<QTcpSocket> guarded(socket);
    auto send = [guarded, reply] {
        if (!guarded)
            return;
        const QByteArray bytes = reply.wire();
        // Dripping is checked first, then the early close, then the stall; a reply set up for
        // several of them follows only the first.
        if (reply.dripMs > 0) {
            guarded->write(bytes.left(reply.dripAfter));
            guarded->flush();
            // The timer is a child of the socket and dies with it.
            auto *drip = new QTimer(guarded);
            auto sent = std::make_shared<qint64>(reply.dripAfter);
            QObject::connect(drip, &QTimer::timeout, guarded, [guarded, drip, sent, bytes] {
                // With 12 bytes and dripAfter 10, ten go out at once, two ticks send one byte
                // each, and the third tick closes.
                if (*sent >= bytes.size()) {
                    drip->stop();
                    finish(guarded);
                    return;
                }
                guarded->write(bytes.mid((*sent)++, 1));
                guarded->flush();
            });
            drip->start(reply.dripMs);
            return;
        }
        if (reply.closeAfter >= 0) {
            guarded->write(bytes.left(reply.closeAfter));
            finish(guarded);
            return;
        }
        if (reply.stallAfter < 0) {
            guarded->write(bytes);
            finish(guarded);
            return;
        }
        guarded->write(bytes.left(reply.stallAfter));
        guarded->flush();
        // A negative stallMs holds the connection open with the rest unsent until the client gives
        // up or the server is destroyed.
        if (reply.stallMs < 0)
            return;
        QTimer::singleShot(reply.stallMs, guarded, [guarded, rest = bytes.mid(reply.stallAfter)] {
            if (!guarded)
                return;
            guarded->write(rest);
            finish(guarded);
        });
    };
    // Without a delay the reply is sent straight away, still inside the handler of the readyRead
    // signal.
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, send);
    else
        send();
}
