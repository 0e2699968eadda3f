#pragma once

#include "server/api_request.h"
#include "server/api_response.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QPointer>
#include <QSslConfiguration>

#include <optional>

class FaultInjector;
struct FaultRule;
class Router;
class QTcpSocket;

// The socket side: reads requests through Qt HttpServer, applies injected faults, hands the
// request to the router and writes the answer itself (so that any status code can be sent).
// Everything runs on the thread that owns the server.
class BackendHttpServer final : public QAbstractHttpServer
{
    Q_OBJECT

public:
    static constexpr qsizetype maxBodyBytes = 1024 * 1024;
    // Requests on this path are never hit by faults, so that faults can always be cleared.
    static inline const QString faultAdminPath = QStringLiteral("/__faults");

    BackendHttpServer(const Router &router, FaultInjector &faults, QObject *parent = nullptr);

    // Listens on the address; gives the bound port. Throws std::runtime_error with the
    // system's reason when that fails.
    quint16 listenOn(const QHostAddress &address, quint16 port,
                     const std::optional<QSslConfiguration> &tls);
    void setAccessLog(bool enabled) { m_accessLog = enabled; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    static ApiRequest toApiRequest(const QHttpServerRequest &request);
    void applyFault(const FaultRule &rule, const ApiRequest &request, QPointer<QTcpSocket> socket);
    void respond(const ApiRequest &request, QPointer<QTcpSocket> socket);
    void write(QPointer<QTcpSocket> socket, const ApiRequest &request,
               const ApiResponse &response);

    const Router &m_router;
    FaultInjector &m_faults;
    bool m_accessLog = false;
};
