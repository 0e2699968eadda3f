#include "test_http_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QString routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method) + u' ' + path;
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key == name.toLower())
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first == name.toLower())
            return true;
    }
    return false;
}

ScriptedResponse ScriptedResponse::ok(const QJsonValue &data, int status)
{
    const QJsonObject envelope{{"code", 0}, {"message", QJsonValue()}, {"data", data}};
    return raw(status, QJsonDocument(envelope).toJson(QJsonDocument::Compact));
}

ScriptedResponse ScriptedResponse::error(int status, int code, const QString &message, const QJsonValue &data)
{
    const QJsonObject envelope{{"code", code}, {"message", message}, {"data", data}};
    return raw(status, QJsonDocument(envelope).toJson(QJsonDocument::Compact));
}

ScriptedResponse ScriptedResponse::raw(int status, QByteArray body)
{
    ScriptedResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers = {{"content-type", "application/json; charset=utf-8"}};
    return response;
}

ScriptedResponse ScriptedResponse::with(Action action)
{
    ScriptedResponse response = ok(QJsonObject{});
    response.action = action;
    return response;
}

TestHttpServer::TestHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::accept);
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("test server cannot listen: %s", qPrintable(m_server.errorString()));
    m_port = m_server.serverPort();
}

void TestHttpServer::setReachable(bool reachable)
{
    if (reachable == m_server.isListening())
        return;
    if (!reachable) {
        m_server.close();
        closeConnections();
        return;
    }
    if (!m_server.listen(QHostAddress::LocalHost, m_port))
        qFatal("test server cannot listen again: %s", qPrintable(m_server.errorString()));
}

TestHttpServer::~TestHttpServer()
{
    closeConnections();
}

void TestHttpServer::on(const QByteArray &method, const QString &path, ScriptedResponse response)
{
    onOrigin(method, QStringLiteral("/api/v1") + path, std::move(response));
}

void TestHttpServer::onOrigin(const QByteArray &method, const QString &path, ScriptedResponse response)
{
    m_routes[routeKey(method, path)].append(std::move(response));
}

void TestHttpServer::forget(const QByteArray &method, const QString &path)
{
    m_routes.remove(routeKey(method, QStringLiteral("/api/v1") + path));
}

void TestHttpServer::setHandler(std::function<ScriptedResponse(const RecordedRequest &)> handler)
{
    m_handler = std::move(handler);
}

QList<RecordedRequest> TestHttpServer::requestsTo(const QByteArray &method, const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests) {
        const QByteArray target = request.target.split('?').first();
        if (request.method == method && QString::fromUtf8(target) == QStringLiteral("/api/v1") + path)
            matching.append(request);
    }
    return matching;
}

QList<RecordedRequest> TestHttpServer::heldRequests() const
{
    QList<RecordedRequest> held;
    for (const HeldRequest &entry : m_held)
        held.append(entry.request);
    return held;
}

bool TestHttpServer::answerHeld(qsizetype index, const ScriptedResponse &response)
{
    if (index < 0 || index >= m_held.size())
        return false;
    QTcpSocket *socket = m_held.takeAt(index).socket;
    send(socket, response);
    return true;
}

void TestHttpServer::forgetHeld(QTcpSocket *socket)
{
    m_held.removeIf([socket](const HeldRequest &entry) { return entry.socket == socket; });
}

void TestHttpServer::closeConnections()
{
    const auto sockets = m_buffers.keys();
    m_buffers.clear();
    m_held.clear();
    for (QTcpSocket *socket : sockets) {
        socket->abort();
        socket->deleteLater();
    }
}

void TestHttpServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_buffers.insert(socket, {});
        if (m_silent)
            continue;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            forgetHeld(socket);
            if (m_buffers.remove(socket))
                socket->deleteLater();
        });
    }
}

void TestHttpServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;

    RecordedRequest request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name == "content-length")
            contentLength = value.toLongLong();
    }
    if (buffer.size() < headEnd + 4 + contentLength)
        return; // wait for the rest of the body
    request.body = buffer.mid(headEnd + 4, contentLength);
    buffer.remove(0, headEnd + 4 + contentLength);

    m_requests.append(request);
    const ScriptedResponse response = answerFor(request);
    if (response.action == ScriptedResponse::Action::Hold)
        m_held.append({socket, request});
    else
        send(socket, response);
    emit requestReceived(request);
}

ScriptedResponse TestHttpServer::answerFor(const RecordedRequest &request)
{
    if (m_handler)
        return m_handler(request);
    const QString path = QString::fromUtf8(request.target.split('?').first());
    auto route = m_routes.find(routeKey(request.method, path));
    if (route == m_routes.end() || route->isEmpty())
        return ScriptedResponse::error(404, 404, QStringLiteral("未找到"));
    return route->size() > 1 ? route->takeFirst() : route->first();
}

void TestHttpServer::send(QTcpSocket *socket, const ScriptedResponse &response)
{
    if (response.delayBeforeHeadMs > 0) {
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(response.delayBeforeHeadMs, this, [this, guarded, response] {
            if (guarded)
                writeResponse(guarded, response);
        });
        return;
    }
    writeResponse(socket, response);
}

void TestHttpServer::writeResponse(QTcpSocket *socket, const ScriptedResponse &response)
{
    using Action = ScriptedResponse::Action;
    if (response.action == Action::HangBeforeHead || response.action == Action::Hold)
        return;
    if (response.action == Action::DropBeforeHead) {
        socket->disconnectFromHost();
        return;
    }

    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    bool hasLength = false;
    for (const auto &[name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
        // A chunked body carries its own lengths.
        hasLength = hasLength || name.toLower() == "content-length" || name.toLower() == "transfer-encoding";
    }
    // A stream's body ends with the connection.
    if (!hasLength && response.action != Action::Stream)
        head += "content-length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "connection: close\r\n\r\n";

    if (response.action == Action::Stream) {
        socket->write(head);
        stream(socket, response);
        return;
    }

    if (response.action == Action::HangMidBody || response.action == Action::DropMidBody) {
        socket->write(head + response.body.left(response.bodyBytesBeforeStop));
        socket->flush();
        if (response.action == Action::DropMidBody)
            socket->disconnectFromHost();
        return;
    }
    if (response.pauseMidBodyMs > 0) {
        socket->write(head + response.body.left(response.bodyBytesBeforeStop));
        socket->flush();
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(response.pauseMidBodyMs, this, [guarded, response] {
            if (!guarded)
                return;
            guarded->write(response.body.mid(response.bodyBytesBeforeStop));
            guarded->disconnectFromHost();
        });
        return;
    }
    socket->write(head + response.body);
    socket->disconnectFromHost();
}

void TestHttpServer::stream(QTcpSocket *socket, const ScriptedResponse &response)
{
    auto *timer = new QTimer(socket);
    timer->setTimerType(Qt::PreciseTimer);
    const auto sent = std::make_shared<qint64>(0);
    const auto ended = std::make_shared<bool>(false);
    const auto end = [this, sent, ended](bool closedByClient) {
        if (!std::exchange(*ended, true))
            emit streamEnded(*sent, closedByClient);
    };
    connect(socket, &QTcpSocket::disconnected, this, [end] { end(true); });
    const QPointer<QTcpSocket> guarded(socket);
    connect(timer, &QTimer::timeout, this, [guarded, timer, sent, end, response] {
        if (!guarded || guarded->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            end(true);
            return;
        }
        if (*sent >= response.streamTotalBytes) {
            timer->stop();
            end(false);
            guarded->disconnectFromHost();
            return;
        }
        const qint64 size = std::min(response.streamChunkBytes, response.streamTotalBytes - *sent);
        guarded->write(QByteArray(qsizetype(size), 'x'));
        *sent += size;
    });
    timer->start(response.streamIntervalMs);
}
