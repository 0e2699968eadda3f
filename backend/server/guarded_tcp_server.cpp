#include "server/guarded_tcp_server.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/api_response.h"
#include "server/connection_guard.h"
#include "server/error_codes.h"

#include <QSslSocket>

GuardedTcpServer::GuardedTcpServer(const ConnectionLimits &limits, std::optional<QSslConfiguration> tls,
                                   QObject *parent)
    : QTcpServer(parent)
    , m_limits(limits)
    , m_tls(std::move(tls))
{}

void GuardedTcpServer::incomingConnection(qintptr handle)
{
    if (!makeRoom()) {
        refuse(handle);
        return;
    }
    QTcpSocket *socket = m_tls ? new QSslSocket(this) : new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    // Before the HTTP server takes the socket, so that the guard reads first (and a TLS
    // handshake that never ends counts as idle time).
    auto *guard = new ConnectionGuard(socket, m_limits);
    m_guards.append(guard);
    if (!m_tls) {
        addPendingConnection(socket); // the HTTP server connects itself to it right here
        guard->serverTookSocket();
        return;
    }
    auto *tlsSocket = static_cast<QSslSocket *>(socket);
    tlsSocket->setSslConfiguration(*m_tls);
    connect(tlsSocket, &QSslSocket::encrypted, this, [this, tlsSocket, guard] {
        addPendingConnection(tlsSocket);
        guard->serverTookSocket();
    });
    connect(tlsSocket, &QAbstractSocket::errorOccurred, tlsSocket, [tlsSocket] {
        if (!tlsSocket->isEncrypted()) // a failed handshake: the HTTP server never had it
            tlsSocket->abort();
    });
    tlsSocket->startServerEncryption();
}

bool GuardedTcpServer::makeRoom()
{
    m_guards.removeIf([](const QPointer<ConnectionGuard> &guard) { return guard.isNull(); });
    qsizetype open = 0;
    ConnectionGuard *longestIdle = nullptr;
    for (ConnectionGuard *guard : std::as_const(m_guards)) {
        if (guard->isClosing())
            continue;
        ++open;
        if (guard->isIdle() && (!longestIdle || guard->idleMilliseconds() > longestIdle->idleMilliseconds()))
            longestIdle = guard;
    }
    if (open < m_limits.maxConnections)
        return true;
    if (!longestIdle)
        return false;
    longestIdle->close();
    return true;
}

void GuardedTcpServer::refuse(qintptr handle)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    if (!m_tls) { // over TLS there is no way to answer before a handshake
        ApiResponse busy = ApiResponse::error(ApiError(503, ErrorCode::serviceUnavailable, Messages::serviceBusy));
        busy.addHeader("Connection", "close");
        socket->write(busy.toHttp());
    }
    socket->disconnectFromHost();
}
