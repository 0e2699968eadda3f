#include "server/http_server.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/connection_guard.h"
#include "server/error_codes.h"
#include "server/fault_injector.h"
#include "server/guarded_tcp_server.h"
#include "server/router.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <stdexcept>

namespace {
QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    default: return QStringLiteral("OTHER");
    }
}

ApiResponse forcedResponse(const FaultRule &rule)
{
    const int status = rule.status.value_or(200);
    if (rule.body) {
        QJsonParseError error;
        QJsonDocument::fromJson(*rule.body, &error);
        const QByteArray type = error.error == QJsonParseError::NoError
            ? QByteArrayLiteral("application/json; charset=utf-8")
            : QByteArrayLiteral("text/plain; charset=utf-8");
        return ApiResponse(status, type, *rule.body);
    }
    if (status >= 400)
        return ApiResponse::error(ApiError(status, status * 100,
                                           Messages::injectedFault + QString::number(status)));
    return ApiResponse::envelope(QJsonValue::Null, status);
}
} // namespace

BackendHttpServer::BackendHttpServer(const Router &router, FaultInjector *faults,
                                     const ConnectionLimits &limits, QObject *parent)
    : QAbstractHttpServer(parent), m_router(router), m_faults(faults), m_limits(limits)
{
}

quint16 BackendHttpServer::listenOn(const QHostAddress &address, quint16 port,
                                    const std::optional<QSslConfiguration> &tls)
{
    auto *server = new GuardedTcpServer(m_limits, tls, this);
    if (!server->listen(address, port)) {
        const QString reason = server->errorString();
        delete server;
        const QString message = "cannot listen on " + address.toString() + ':'
            + QString::number(port) + ": " + reason;
        throw std::runtime_error(message.toStdString());
    }
    bind(server);
    return server->serverPort();
}

ApiRequest BackendHttpServer::toApiRequest(const QHttpServerRequest &request)
{
    ApiRequest result;
    result.method = methodName(request.method());
    const QUrl url = request.url();
    result.path = url.path(QUrl::FullyEncoded);
    if (result.path.isEmpty())
        result.path = QStringLiteral("/");
    result.query = ApiRequest::parseQuery(url.query(QUrl::FullyEncoded).toLatin1());
    for (const auto &[name, value] : request.headers())
        result.headers.insert(name.toLower(), value);
    result.body = request.body();
    result.peer = request.remoteAddress();
    return result;
}

bool BackendHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const ApiRequest apiRequest = toApiRequest(request);
    const QPointer<QTcpSocket> guarded(socket);
    if (m_faults && apiRequest.path != faultAdminPath) {
        if (const std::optional<FaultRule> rule = m_faults->take(apiRequest.method, apiRequest.path)) {
            applyFault(*rule, apiRequest, guarded);
            return true;
        }
    }
    respond(apiRequest, guarded);
    return true;
}

void BackendHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // handleRequest takes every request; kept for the interface.
    write(socket, toApiRequest(request), ApiResponse::error(ApiError::notFound(Messages::routeNotFound)));
}

void BackendHttpServer::applyFault(const FaultRule &rule, const ApiRequest &request,
                                   QPointer<QTcpSocket> socket)
{
    // The answer comes late or never, on purpose: the connection must not time out meanwhile.
    if ((rule.latencyMs > 0 || rule.hang) && socket)
        if (ConnectionGuard *guard = ConnectionGuard::of(socket))
            guard->holdOpen();
    auto act = [this, rule, request, socket]() {
        if (!socket)
            return; // the client gave up while we waited
        if (rule.hang)
            return; // no head, no body: the connection stays open until the client closes it
        if (rule.drop) {
            socket->abort();
            return;
        }
        if (rule.dropMidBody) {
            writeHalf(socket, request, rule.status || rule.body ? forcedResponse(rule) : m_router.dispatch(request));
            return;
        }
        if (rule.status || rule.body)
            write(socket, request, forcedResponse(rule));
        else
            respond(request, socket);
    };
    if (rule.latencyMs > 0)
        QTimer::singleShot(rule.latencyMs, this, act);
    else
        act();
}

void BackendHttpServer::respond(const ApiRequest &request, QPointer<QTcpSocket> socket)
{
    // The connection guard refuses larger bodies before they arrive; this is the last word.
    if (request.body.size() > m_limits.maxBodyBytes) {
        write(socket, request,
              ApiResponse::error(ApiError(413, ErrorCode::payloadTooLarge, Messages::payloadTooLarge)));
        return;
    }
    write(socket, request, m_router.dispatch(request));
}

void BackendHttpServer::writeHalf(QPointer<QTcpSocket> socket, const ApiRequest &request,
                                  const ApiResponse &response)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    const QByteArray bytes = response.toHttp(true);
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n") + 4;
    socket->write(bytes.left(headEnd + (bytes.size() - headEnd) / 2));
    // A graceful close: what was written still arrives, then the connection ends short of
    // the length its head announced.
    socket->disconnectFromHost();
    if (m_accessLog)
        QTextStream(stderr) << request.method << ' ' << request.path << " cut" << Qt::endl;
}

void BackendHttpServer::write(QPointer<QTcpSocket> socket, const ApiRequest &request,
                              const ApiResponse &response)
{
    if (m_accessLog) {
        // The path only: queries may hold what people searched for.
        QTextStream(stderr) << request.method << ' ' << request.path << ' ' << response.status()
                            << Qt::endl;
    }
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->write(response.toHttp(request.method != QLatin1String("HEAD")));
    if (ConnectionGuard *guard = ConnectionGuard::of(socket))
        guard->answerSent();
}
