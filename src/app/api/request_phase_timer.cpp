#include "api/request_phase_timer.h"

#include <QNetworkReply>
#include <QNetworkRequest>

RequestPhaseTimer::RequestPhaseTimer(QNetworkReply *reply, std::chrono::milliseconds limit)
    : m_reply(reply)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(limit);
    // The abort comes from the event loop, not from inside the timer: whoever awaits the reply
    // may destroy this object as soon as it has finished.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timedOutIn = m_phase;
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        if (m_phase == Phase::Open)
            enter(Phase::Head);
    });
    // Head arrival; also ends the open wait where no requestSent comes first (HTTP/2).
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (m_phase != Phase::Body && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            enter(Phase::Body);
    });
    connect(reply, &QNetworkReply::finished, &m_timer, &QTimer::stop);
    m_timer.start();
}

void RequestPhaseTimer::enter(Phase phase)
{
    m_phase = phase;
    m_timer.start();
}
