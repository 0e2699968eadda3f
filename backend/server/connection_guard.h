#pragma once

#include "server/connection_limits.h"
#include "server/request_framer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

// Watches one client connection for the service's limits: refuses a request whose head or
// declared body is too large as soon as that is known, closes a connection that sits idle
// or takes too long to send a request, and tells the server whether it is idle.
//
// Qt HttpServer buffers whole requests before the service sees them, so the guard reads
// alongside it: its first slot on the socket's readyRead runs before the HTTP server's and
// peeks at the bytes that arrived since the last time, without taking them; a second slot,
// after the server's, notes how much the server left unread (it may leave a pipelined request
// and signal readyRead again for it). A refused request never reaches the HTTP server: the
// guard cuts the server's readyRead connection during the same emission, answers, and closes.
class ConnectionGuard final : public QObject
{
    Q_OBJECT

public:
    // Becomes a child of the socket; make it before the HTTP server sees the socket, and call
    // serverTookSocket() once the server has connected itself to the socket.
    ConnectionGuard(QTcpSocket *socket, const ConnectionLimits &limits);
    void serverTookSocket();

    // The guard of a socket, if it has one.
    static ConnectionGuard *of(QObject *socket);

    // No request under way: nothing of one has arrived, and every one has been answered.
    bool isIdle() const;
    qint64 idleMilliseconds() const;
    bool isClosing() const { return m_closing; }

    // The server wrote the answer to one request.
    void answerSent();
    // The server holds the answer back on purpose (an injected delay or hang): no timeout
    // applies to this connection until the next answerSent().
    void holdOpen();
    // Closes the connection without an answer (to make room for another).
    void close();

private:
    void readArrived();
    void timedOut();
    void refuse(int status, int code, const QString &message);
    void rearm(bool freshDeadline);

    QTcpSocket *m_socket;
    ConnectionLimits m_limits;
    RequestFramer m_framer;
    QTimer m_timer;
    QElapsedTimer m_idleSince;
    qint64 m_unreadSeen = 0; // unread bytes at the front of the socket's buffer already fed
    int m_unanswered = 0;
    int m_held = 0;
    bool m_requestDeadlineRunning = false;
    bool m_closing = false;
};
