#include "shell/brief_retry.h"

#include <QNetworkInformation>

using namespace std::chrono_literals;

BriefRetry::Schedule BriefRetry::defaultSchedule()
{
    return {30s, 1min, 2min, 4min, 8min, 10min};
}

BriefRetry::BriefRetry(Schedule schedule, bool watchReachability, QObject *parent)
    : QObject(parent)
    , m_schedule(schedule.isEmpty() ? defaultSchedule() : std::move(schedule))
    , m_watchReachability(watchReachability)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BriefRetry::due);
}

std::chrono::milliseconds BriefRetry::currentWait() const
{
    return m_schedule.at(std::min(m_step, m_schedule.size() - 1));
}

void BriefRetry::loadFailed()
{
    watchReachability();
    if (m_failed && m_timer.isActive())
        return; // a try is waiting already (a refresh by hand failed meanwhile)
    if (m_failed)
        m_step = std::min(m_step + 1, m_schedule.size() - 1);
    m_failed = true;
    startWaiting();
}

void BriefRetry::loadSucceeded()
{
    m_failed = false;
    m_step = 0;
    m_timer.stop();
}

void BriefRetry::setWindowShown(bool shown)
{
    if (shown == m_windowShown)
        return;
    m_windowShown = shown;
    if (!shown)
        m_timer.stop();
    else if (m_failed)
        startWaiting();
}

void BriefRetry::networkReachable()
{
    if (!m_failed || !m_windowShown)
        return;
    m_timer.stop();
    emit due();
}

void BriefRetry::startWaiting()
{
    if (m_windowShown)
        m_timer.start(currentWait());
}

void BriefRetry::watchReachability()
{
    if (!m_watchReachability || m_watching)
        return;
    m_watching = true;
    // Loaded only once a load has failed: a start that goes well never asks the system. Some
    // platforms (or machines without a network manager) have no backend: then the waits alone.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return;
    QNetworkInformation *information = QNetworkInformation::instance();
    if (!information)
        return;
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (reachability == QNetworkInformation::Reachability::Online)
                    networkReachable();
            });
}
