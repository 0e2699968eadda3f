#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QMetaType>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// One request as the server received it. Header names are lower-cased.
struct RecordedRequest
{
    QByteArray method;
    QByteArray target; // path with query, as sent
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

// What the server does with one request.
struct ScriptedResponse
{
    enum class Action {
        Respond, // send head and body
        HangBeforeHead, // read the request, never answer
        DropBeforeHead, // read the request, close the connection
        HangMidBody, // send the head and the first bodyBytesBeforeStop bytes, then wait
        DropMidBody, // send the head and the first bodyBytesBeforeStop bytes, then close
        Hold, // read the request and keep it until the test answers it (answerHeld)
        Stream, // send the head without a length, then the body as it is made (see below)
    };

    int status = 200;
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers; // content-length is added unless given (or chunked)
    int delayBeforeHeadMs = 0;
    Action action = Action::Respond;
    qsizetype bodyBytesBeforeStop = 0;
    // Respond only: send the head and the first bodyBytesBeforeStop bytes, wait this long, then
    // send the rest (a body that arrives in two parts).
    int pauseMidBodyMs = 0;
    // Stream only: streamChunkBytes bytes every streamIntervalMs, until streamTotalBytes have
    // gone or the client has closed the connection (streamEnded says which, and how much went).
    qint64 streamChunkBytes = 16 * 1024;
    int streamIntervalMs = 2;
    qint64 streamTotalBytes = 0;

    // status with the envelope {"code":0,"message":null,"data":data}
    static ScriptedResponse ok(const QJsonValue &data, int status = 200);
    // status with the envelope {"code":code,"message":message,"data":data}
    static ScriptedResponse error(int status, int code, const QString &message, const QJsonValue &data = QJsonValue());
    static ScriptedResponse raw(int status, QByteArray body);
    static ScriptedResponse with(Action action);
};

Q_DECLARE_METATYPE(ScriptedResponse)

// A scriptable HTTP/1.1 server on 127.0.0.1 for tests that need real sockets: answers per
// route (method and path without query) from a queue whose last entry stays, records every
// request, and can delay, hang, cut or drop. Unknown routes answer 404 with an error envelope.
class TestHttpServer final : public QObject
{
    Q_OBJECT

public:
    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    quint16 port() const { return m_port; }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    QString baseUrl() const { return origin() + QStringLiteral("/api/v1"); }

    // Answers for METHOD path (path below /api/v1 when it starts with "/" and apiPrefix is
    // true). Several calls queue answers; the last one answers all further requests.
    void on(const QByteArray &method, const QString &path, ScriptedResponse response);
    void onOrigin(const QByteArray &method, const QString &path, ScriptedResponse response);
    // Forgets the answers queued for METHOD path (below /api/v1).
    void forget(const QByteArray &method, const QString &path);
    // Decides every answer itself (routes are then ignored).
    void setHandler(std::function<ScriptedResponse(const RecordedRequest &)> handler);
    // Accepts connections but never reads or writes (a TLS handshake against it stalls).
    void setSilent(bool silent) { m_silent = silent; }
    // Unreachable: open connections are closed and new ones refused, as by a backend that has
    // stopped; reachable again on the same port.
    void setReachable(bool reachable);

    // Requests held by Action::Hold whose connection is still open, oldest first.
    QList<RecordedRequest> heldRequests() const;
    qsizetype heldCount() const { return m_held.size(); }
    // Answers the index-th held request (in heldRequests()) and stops holding it; false when
    // there is no such request. Lets a test choose the order in which answers arrive.
    bool answerHeld(qsizetype index, const ScriptedResponse &response);

    const QList<RecordedRequest> &requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QByteArray &method, const QString &path) const;
    void clearRequests() { m_requests.clear(); }
    // Closes every open connection (frees hanging clients at the end of a test).
    void closeConnections();
    // Connections accepted and not yet closed by either side.
    qsizetype openConnections() const { return m_buffers.size(); }

signals:
    // A whole request has arrived (it is in requests() already).
    void requestReceived(const RecordedRequest &request);
    // A streamed body has ended: all of it sent, or cut short by the client's closing the
    // connection after `bodyBytesSent` bytes.
    void streamEnded(qint64 bodyBytesSent, bool closedByClient);

private:
    struct HeldRequest
    {
        QTcpSocket *socket;
        RecordedRequest request;
    };

    void accept();
    void readFrom(QTcpSocket *socket);
    ScriptedResponse answerFor(const RecordedRequest &request);
    void send(QTcpSocket *socket, const ScriptedResponse &response);
    void writeResponse(QTcpSocket *socket, const ScriptedResponse &response);
    void stream(QTcpSocket *socket, const ScriptedResponse &response);
    void forgetHeld(QTcpSocket *socket);

    QTcpServer m_server;
    quint16 m_port = 0;
    QHash<QString, QList<ScriptedResponse>> m_routes;
    std::function<ScriptedResponse(const RecordedRequest &)> m_handler;
    QList<RecordedRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<HeldRequest> m_held;
    bool m_silent = false;
};
