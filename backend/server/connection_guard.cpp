#include "server/connection_guard.h"

#include "messages.h"
#include "server/api_error.h"
#include "server/api_response.h"
#include "server/error_codes.h"

#include <QTcpSocket>

ConnectionGuard::ConnectionGuard(QTcpSocket *socket, const ConnectionLimits &limits)
    : QObject(socket)
    , m_socket(socket)
    , m_limits(limits)
    , m_framer(limits.maxHeadBytes, limits.maxBodyBytes)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ConnectionGuard::timedOut);
    connect(socket, &QIODevice::readyRead, this, &ConnectionGuard::readArrived);
    rearm(false);
}

void ConnectionGuard::serverTookSocket()
{
    connect(m_socket, &QIODevice::readyRead, this, [this] { m_unreadSeen = m_socket->bytesAvailable(); });
}

ConnectionGuard *ConnectionGuard::of(QObject *socket)
{
    return socket ? socket->findChild<ConnectionGuard *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool ConnectionGuard::isIdle() const
{
    return m_unanswered == 0 && !m_framer.inRequest();
}

qint64 ConnectionGuard::idleMilliseconds() const
{
    return isIdle() ? m_idleSince.elapsed() : -1;
}

void ConnectionGuard::answerSent()
{
    if (m_unanswered > 0)
        --m_unanswered;
    if (m_held > 0)
        --m_held;
    rearm(true);
}

void ConnectionGuard::holdOpen()
{
    ++m_held;
    rearm(false);
}

void ConnectionGuard::close()
{
    if (m_closing)
        return;
    m_closing = true;
    m_timer.stop();
    m_socket->disconnectFromHost();
}

void ConnectionGuard::readArrived()
{
    if (m_closing)
        return;
    const qint64 unread = m_socket->bytesAvailable();
    const QByteArray fresh = m_socket->peek(unread).sliced(qMin(m_unreadSeen, unread));
    m_unreadSeen = unread;
    const RequestFramer::Refusal refusal = m_framer.feed(fresh);
    m_unanswered += m_framer.takeCompleted();
    switch (refusal) {
    case RequestFramer::Refusal::None:
        rearm(false);
        return;
    case RequestFramer::Refusal::HeadTooLarge:
        refuse(431, ErrorCode::headerTooLarge, Messages::headerTooLarge);
        return;
    case RequestFramer::Refusal::BodyTooLarge:
        refuse(413, ErrorCode::payloadTooLarge, Messages::payloadTooLarge);
        return;
    case RequestFramer::Refusal::Malformed:
        refuse(400, ErrorCode::invalidInput, Messages::malformedRequest);
        return;
    }
}

void ConnectionGuard::timedOut()
{
    if (isIdle())
        close();
    else
        refuse(408, ErrorCode::requestTimeout, Messages::requestTimeout);
}

void ConnectionGuard::refuse(int status, int code, const QString &message)
{
    if (m_closing)
        return;
    m_closing = true;
    m_timer.stop();
    // Called from readyRead, before the HTTP server's own slot: cutting its connection here
    // keeps it from reading what arrived of this request.
    QObject::disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
    ApiResponse response = ApiResponse::error(ApiError(status, code, message));
    response.addHeader("Connection", "close");
    m_socket->write(response.toHttp());
    m_socket->disconnectFromHost();
}

void ConnectionGuard::rearm(bool freshDeadline)
{
    if (m_closing)
        return;
    if (m_held > 0) {
        m_timer.stop();
        m_requestDeadlineRunning = false;
    } else if (isIdle()) {
        m_requestDeadlineRunning = false;
        m_idleSince.start();
        m_timer.start(m_limits.idleTimeout);
    } else if (freshDeadline || !m_requestDeadlineRunning) {
        // Bytes that trickle in do not move the deadline: a request has to arrive whole in time.
        m_requestDeadlineRunning = true;
        m_timer.start(m_limits.requestTimeout);
    }
}
