#pragma once

// The longest time between two ticks of a 1 ms timer on the thread that makes it: how long the
// event loop was busy. With STALL_TRACE set, every gap over 20 ms is printed with the moment it
// ended.

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

class EventLoopGapRecorder final
{
public:
    EventLoopGapRecorder()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }

    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        if (qEnvironmentVariableIsSet("STALL_TRACE") && now - m_last > 20'000'000)
            fprintf(stderr, "gap %.1f ms ending at %.1f ms\n", (now - m_last) / 1e6, now / 1e6);
        m_last = now;
    }
    double longestMs() const { return double(m_longest) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
