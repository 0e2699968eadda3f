#pragma once

#include "server/api_request.h"
#include "server/api_response.h"
#include "server/connection_limits.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QPointer>
#include <QSslConfiguration>

#include <functional>
#include <optional>

class FaultInjector;
struct FaultRule;
class Router;
class QTcpSocket;

// The socket side: reads requests through Qt HttpServer, applies injected faults, hands the
// request to the router and writes the answer itself (so that any status code can be sent).
// Its listening socket (GuardedTcpServer) holds each connection to the limits before Qt
// HttpServer buffers anything. Everything runs on the thread that owns the server; an answer
// may come later than its request (password hashing runs on a worker), and the answers on one
// connection go out in the order of their requests (AnswerOrder).
class BackendHttpServer final : public QAbstractHttpServer
{
    Q_OBJECT

public:
    // Requests on this path are never hit by faults, so that faults can always be cleared.
    static inline const QString faultAdminPath = QStringLiteral("/__faults");

    // faults null: no fault ever applies (the service runs without fault injection).
    BackendHttpServer(const Router &router, FaultInjector *faults, const ConnectionLimits &limits,
                      QObject *parent = nullptr);

    // Listens on the address; gives the bound port. Throws std::runtime_error with the
    // system's reason when that fails.
    quint16 listenOn(const QHostAddress &address, quint16 port, const std::optional<QSslConfiguration> &tls);
    void setAccessLog(bool enabled) { m_accessLog = enabled; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    // Where the answer to one request goes: its connection, and its place in line there.
    struct Reply
    {
        QPointer<QTcpSocket> socket;
        quint64 place = 0;
    };

    static ApiRequest toApiRequest(const QHttpServerRequest &request);
    void applyFault(const FaultRule &rule, const ApiRequest &request, const Reply &reply);
    void respond(const ApiRequest &request, const Reply &reply);
    // The router's answer, once it is ready.
    void whenAnswered(const ApiRequest &request, std::function<void(const ApiResponse &)> use);
    void write(const Reply &reply, const ApiRequest &request, const ApiResponse &response);
    // Sends the head and half the body of `response`, then closes the connection.
    void writeHalf(const Reply &reply, const ApiRequest &request, const ApiResponse &response);
    // One line on stderr when the access log is on: method, path and `outcome` (the status, or
    // what a fault does with the request).
    void logAccess(const ApiRequest &request, const QString &outcome) const;
    // Runs `send` on the connection at the reply's turn, unless the connection is gone.
    static void sendInTurn(const Reply &reply, std::function<void(QTcpSocket *)> send);

    const Router &m_router;
    FaultInjector *m_faults;
    ConnectionLimits m_limits;
    bool m_accessLog = false;
};
