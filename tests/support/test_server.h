#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QQueue>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

class QTcpSocket;

// One request as the server received it.
struct TestRequest
{
    struct Part
    {
        QByteArray name;
        QByteArray fileName;
        QByteArray contentType;
        QByteArray body;
    };

    QByteArray method;
    QString path;
    QUrlQuery query;
    // In the order received, names as sent.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    bool hasHeader(const QByteArray &name) const;
    // The value of the first header of that name (case-insensitive); null when absent.
    QByteArray header(const QByteArray &name) const;
    QString queryValue(const QString &key) const;
    // The body as a JSON object; an empty object when it is not one.
    QJsonObject json() const;
    // The parts of a multipart/form-data body.
    QList<Part> parts() const;
};

// What the server sends back, with the faults it can act out.
struct TestReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
    QList<QPair<QByteArray, QByteArray>> headers;
    // Nothing is sent for this long.
    int delayMs = 0;
    // After this many bytes of the response the server pauses for stallMs, then sends the rest; a negative
    // stallMs never resumes (the connection stays open and silent).
    qint64 stallAfter = -1;
    int stallMs = 0;
    // The connection is closed after this many bytes of the response (0: closed without a byte).
    qint64 closeAfter = -1;
    // After the first dripAfter bytes, the rest goes out one byte every dripMs (0: no drip).
    qint64 dripAfter = 0;
    int dripMs = 0;
    // Sent as they are in place of an HTTP response.
    std::optional<QByteArray> raw;

    // A JSON body: an object, a list, or null.
    static TestReply json(const QJsonValue &value);
    // {"code": code, "msg": msg, "data": data}; data left out when undefined.
    static TestReply answer(int code, const QString &msg, const QJsonValue &data = QJsonValue::Undefined);
    static TestReply withStatus(
        int status, const QByteArray &body = QByteArray(), const QByteArray &contentType = "text/plain");
    static TestReply redirect(const QUrl &target, int status = 307);
    static TestReply closed();
    static TestReply garbage();
    static TestReply file(const QByteArray &bytes);

    TestReply delayedBy(int ms) &&;
    TestReply stalledAfter(qint64 bytes, int ms) &&;
    TestReply closedAfter(qint64 bytes) &&;
    TestReply drippedAfter(qint64 bytes, int ms) &&;

    // The response as it goes on the wire.
    QByteArray wire() const;
};

// An HTTP/1.1 server of our own on 127.0.0.1 for the tests. Routes are exact paths; any file can add or
// replace them (route()), and scripted replies (script()) go first, one per request, in order. Every request
// is recorded. Runs on the thread that made it, in its event loop.
class TestServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestServer)

public:
    using Handler = std::function<TestReply(const TestRequest &)>;

    explicit TestServer(QObject *parent = nullptr);
    ~TestServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>".
    QUrl baseUrl() const;
    QUrl url(const QString &path) const;

    void route(const QString &path, Handler handler);
    // The next requests to the path (as many as times) get this reply instead of their route's. The client
    // may resend a request whose connection closed before any answer, so faults of that kind need a few.
    void script(const QString &path, TestReply reply, int times = 1);
    // A file served at the path.
    void serveFile(const QString &path, const QByteArray &bytes);

    const QList<TestRequest> &requests() const { return m_requests; }
    QList<TestRequest> requestsTo(const QString &path) const;
    // The newest request to the path; an empty request when there was none.
    TestRequest lastRequest(const QString &path) const;
    int countTo(const QString &path) const;
    void clearRequests();

private:
    void onNewConnection();
    void onReadable(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const TestRequest &request);

    QTcpServer m_server;
    QHash<QString, Handler> m_routes;
    QHash<QString, QQueue<TestReply>> m_scripts;
    QList<TestRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
