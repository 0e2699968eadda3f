#pragma once

#include "server/connection_limits.h"

#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

class ConnectionGuard;

// The listening socket handed to Qt HttpServer: it accepts connections (over TLS when given a
// configuration) with a ConnectionGuard on each, and keeps their number within the limit.
// At the limit, the connection idle the longest is closed to make room; when none is idle,
// the newcomer is refused at once (plain HTTP: a 503 answer; TLS: closed).
class GuardedTcpServer final : public QTcpServer
{
    Q_OBJECT

public:
    GuardedTcpServer(const ConnectionLimits &limits, std::optional<QSslConfiguration> tls, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr handle) override;

private:
    bool makeRoom();
    void refuse(qintptr handle);
    void hand(QTcpSocket *socket);

    ConnectionLimits m_limits;
    std::optional<QSslConfiguration> m_tls;
    QList<QPointer<ConnectionGuard>> m_guards;
};
