#include "api/offline_briefs.h"

#include <qcoro/qcorofuture.h>

#include <QtConcurrent/QtConcurrentRun>

OfflineBriefs::OfflineBriefs(QString dataDirectory, Clock clock)
    : m_store(std::move(dataDirectory))
    , m_clock(std::move(clock))
{
    // One thread: jobs run in the order they were queued.
    m_worker.setMaxThreadCount(1);
}

OfflineBriefs::~OfflineBriefs()
{
    m_worker.waitForDone();
}

QCoro::Task<std::optional<StoredBrief>> OfflineBriefs::today(AccountKey account)
{
    const std::optional<StoredBrief> entry = co_await QtConcurrent::run(
        &m_worker, [this, account] { return m_store.today(account); });
    co_return entry;
}

QCoro::Task<std::optional<StoredBrief>> OfflineBriefs::day(AccountKey account, QDate day)
{
    const std::optional<StoredBrief> entry = co_await QtConcurrent::run(
        &m_worker, [this, account, day] { return m_store.day(account, day); });
    co_return entry;
}

void OfflineBriefs::keep(AccountKey account, DailyBrief brief, bool asToday)
{
    const QDateTime now = m_clock();
    // The brief's data are never written to, so the worker may read them while the window does.
    m_worker.start([this, account, entry = StoredBrief{std::move(brief), now}, asToday, now] {
        try {
            m_store.keep(account, entry, asToday, now);
        } catch (...) {
            // A full or read-only disk: the brief is on screen all the same, the store keeps
            // what it held.
        }
    });
}

QCoro::Task<void> OfflineBriefs::forget(AccountKey account)
{
    co_await QtConcurrent::run(&m_worker, [this, account] { m_store.forget(account); });
}

QCoro::Task<QStringList> OfflineBriefs::readMarks(AccountKey account)
{
    const QStringList ids = co_await QtConcurrent::run(&m_worker,
                                                       [this, account] { return m_store.readMarks(account); });
    co_return ids;
}

void OfflineBriefs::keepReadMarks(AccountKey account, QStringList itemIds)
{
    m_worker.start([this, account, itemIds] {
        try {
            m_store.keepReadMarks(account, itemIds);
        } catch (...) {
            // Kept in memory for this run; sent when the network is back.
        }
    });
}

QCoro::Task<void> OfflineBriefs::settled()
{
    co_await QtConcurrent::run(&m_worker, [] {});
}
