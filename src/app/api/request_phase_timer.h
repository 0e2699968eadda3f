#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

class QNetworkReply;

// Follows one reply through the three waits of a request and bounds each with the same
// time limit: Open lasts until the request has been written to an open (and, for https,
// encrypted) connection, Head until the response head has arrived, Body until the reply has
// finished. When a wait runs out the reply is aborted and the wait is remembered.
class RequestPhaseTimer final : public QObject
{
    Q_OBJECT

public:
    enum class Phase { Open, Head, Body };

    RequestPhaseTimer(QNetworkReply *reply, std::chrono::milliseconds limit);

    Phase phase() const { return m_phase; }
    std::optional<Phase> timedOutIn() const { return m_timedOutIn; }

private:
    void enter(Phase phase);

    QNetworkReply *m_reply;
    QTimer m_timer;
    Phase m_phase = Phase::Open;
    std::optional<Phase> m_timedOutIn;
};
