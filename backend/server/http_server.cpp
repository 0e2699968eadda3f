#include "server/http_server.h"

#include "messages.h"
#include "server/answer_order.h"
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
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("OTHER");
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
        return ApiResponse::error(ApiError(status, status * 100, Messages::injectedFault + QString::number(status)));
    return ApiResponse::envelope(QJsonValue::Null, status);
}
} // namespace

BackendHttpServer::BackendHttpServer(const Router &router, FaultInjector *faults, const ConnectionLimits &limits,
                                     QObject *parent)
    : QAbstractHttpServer(parent)
    , m_router(router)
    , m_faults(faults)
    , m_limits(limits)
{}

quint16 BackendHttpServer::listenOn(const QHostAddress &address, quint16 port,
                                    const std::optional<QSslConfiguration> &tls)
{
    auto *server = new GuardedTcpServer(m_limits, tls, this);
    if (!server->listen(address, port)) {
        const QString reason = server->errorString();
        delete server;
        const QString message = "cannot listen on " + address.toString() + ':' + QString::number(port) + ": " + reason;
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
    const Reply reply{socket, AnswerOrder::of(socket)->take()};
    if (m_faults && apiRequest.path != faultAdminPath) {
        if (const std::optional<FaultRule> rule = m_faults->take(apiRequest.method, apiRequest.path)) {
            applyFault(*rule, apiRequest, reply);
            return true;
        }
    }
    respond(apiRequest, reply);
    return true;
}

void BackendHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // handleRequest takes every request; kept for the interface.
    write(Reply{socket, AnswerOrder::of(socket)->take()}, toApiRequest(request),
          ApiResponse::error(ApiError::notFound(Messages::routeNotFound)));
}

void BackendHttpServer::applyFault(const FaultRule &rule, const ApiRequest &request, const Reply &reply)
{
    // The answer comes late or never, on purpose: the connection must not time out meanwhile.
    if ((rule.latencyMs > 0 || rule.hang) && reply.socket)
        if (ConnectionGuard *guard = ConnectionGuard::of(reply.socket))
            guard->holdOpen();
    // A request that waits is logged when it arrives, so that a test sees it has been met.
    if (rule.latencyMs > 0 || rule.hang)
        logAccess(request, rule.hang ? QStringLiteral("hang") : QStringLiteral("late"));
    auto act = [this, rule, request, reply]() {
        if (!reply.socket)
            return; // the client gave up while we waited
        if (rule.hang)
            return; // no head, no body: the connection stays open until the client closes it
        if (rule.drop) {
            sendInTurn(reply, [this, request](QTcpSocket *socket) {
                socket->abort();
                logAccess(request, QStringLiteral("dropped"));
            });
            return;
        }
        const bool forced = rule.status || rule.body;
        if (rule.dropMidBody) {
            if (forced)
                writeHalf(reply, request, forcedResponse(rule));
            else
                whenAnswered(request, [this, reply, request](const ApiResponse &response) {
                    writeHalf(reply, request, response);
                });
            return;
        }
        if (forced)
            write(reply, request, forcedResponse(rule));
        else
            respond(request, reply);
    };
    if (rule.latencyMs > 0)
        QTimer::singleShot(rule.latencyMs, this, act);
    else
        act();
}

void BackendHttpServer::respond(const ApiRequest &request, const Reply &reply)
{
    // The connection guard refuses larger bodies before they arrive; this is the last word.
    if (request.body.size() > m_limits.maxBodyBytes) {
        write(reply, request, ApiResponse::error(ApiError(413, ErrorCode::payloadTooLarge, Messages::payloadTooLarge)));
        return;
    }
    whenAnswered(request, [this, reply, request](const ApiResponse &response) { write(reply, request, response); });
}

void BackendHttpServer::whenAnswered(const ApiRequest &request, std::function<void(const ApiResponse &)> use)
{
    // At once for most routes; after the hash for those that check a password. Never after
    // this server is gone.
    m_router.dispatch(request).then(this, std::move(use));
}

void BackendHttpServer::writeHalf(const Reply &reply, const ApiRequest &request, const ApiResponse &response)
{
    logAccess(request, QStringLiteral("cut"));
    sendInTurn(reply, [response](QTcpSocket *socket) {
        const QByteArray bytes = response.toHttp(true);
        const qsizetype headEnd = bytes.indexOf("\r\n\r\n") + 4;
        socket->write(bytes.left(headEnd + (bytes.size() - headEnd) / 2));
        // A graceful close: what was written still arrives, then the connection ends short of
        // the length its head announced.
        socket->disconnectFromHost();
    });
}

void BackendHttpServer::write(const Reply &reply, const ApiRequest &request, const ApiResponse &response)
{
    logAccess(request, QString::number(response.status()));
    const bool withBody = request.method != QLatin1String("HEAD");
    sendInTurn(reply, [response, withBody](QTcpSocket *socket) {
        socket->write(response.toHttp(withBody));
        if (ConnectionGuard *guard = ConnectionGuard::of(socket))
            guard->answerSent();
    });
}

void BackendHttpServer::logAccess(const ApiRequest &request, const QString &outcome) const
{
    // The path only: queries may hold what people searched for.
    if (m_accessLog)
        QTextStream(stderr) << request.method << ' ' << request.path << ' ' << outcome << Qt::endl;
}

void BackendHttpServer::sendInTurn(const Reply &reply, std::function<void(QTcpSocket *)> send)
{
    if (!reply.socket)
        return;
    AnswerOrder::of(reply.socket)->serve(reply.place, [socket = reply.socket, send = std::move(send)] {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            send(socket);
    });
}
