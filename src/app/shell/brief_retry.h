#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>

// When today's brief is tried again by itself after a load failed: after waits that grow along
// a schedule (by default 30 s, 1, 2, 4 and 8 minutes, then every 10 minutes), at once when the
// system reports the network reachable again (QNetworkInformation, where the platform has a
// backend for it), and only while the window is shown. A load that succeeds ends it. The
// owner decides what a retry does; this only says when (due()).
class BriefRetry final : public QObject
{
    Q_OBJECT

public:
    using Schedule = QList<std::chrono::milliseconds>;
    static Schedule defaultSchedule();

    // `watchReachability`: ask the system about the network (not in tests that drive it).
    explicit BriefRetry(Schedule schedule, bool watchReachability = true, QObject *parent = nullptr);

    // A load failed: the next try is due after the next wait of the schedule, unless one is
    // already waiting.
    void loadFailed();
    // A load succeeded: nothing is due any more, and the next failure starts the schedule anew.
    void loadSucceeded();
    void setWindowShown(bool shown);
    // The network is reachable again: a try waiting is due at once.
    void networkReachable();

    bool isWaiting() const { return m_failed; }
    // The wait that runs now (or would run while the window is hidden).
    std::chrono::milliseconds currentWait() const;

signals:
    void due();

private:
    void startWaiting();
    void watchReachability();

    Schedule m_schedule;
    bool m_watchReachability;
    bool m_watching = false;
    bool m_failed = false;
    bool m_windowShown = true;
    qsizetype m_step = 0; // index of the wait that runs (or ran last)
    QTimer m_timer;
};
