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

// Each job is made before it is awaited: GCC 12 destroys a lambda made inside a co_await
// expression twice, and with it the copies it holds.
QCoro::Task<std::optional<StoredBrief>> OfflineBriefs::today(AccountKey account)
{
    QFuture<std::optional<StoredBrief>> reading = QtConcurrent::run(&m_worker,
                                                                    [this, account] { return m_store.today(account); });
    const std::optional<StoredBrief> entry = co_await reading;
    co_return entry;
}

QCoro::Task<std::optional<StoredBrief>> OfflineBriefs::day(AccountKey account, QDate day)
{
    QFuture<std::optional<StoredBrief>> reading = QtConcurrent::run(
        &m_worker, [this, account, day] { return m_store.day(account, day); });
    const std::optional<StoredBrief> entry = co_await reading;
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

void OfflineBriefs::forget(AccountKey account)
{
    m_worker.start([this, account] { m_store.forget(account); });
}

QCoro::Task<QStringList> OfflineBriefs::readMarks(AccountKey account)
{
    QFuture<QStringList> reading = QtConcurrent::run(&m_worker, [this, account] { return m_store.readMarks(account); });
    const QStringList ids = co_await reading;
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
    QFuture<void> nothing = QtConcurrent::run(&m_worker, [] {});
    co_await nothing;
}
