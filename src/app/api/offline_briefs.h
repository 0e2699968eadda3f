#pragma once

#include "api/brief_store.h"

#include <qcoro/qcorotask.h>

#include <QThreadPool>

#include <functional>
#include <optional>

// The local store of briefs as the program uses it: every read and write runs on a worker
// thread of its own, one at a time in the order they were asked for, so the window never waits
// for the disk and a removal is never overtaken by a write asked for before it. Writes never
// fail where anyone sees it: a brief that cannot be kept is simply not there next time.
// Reached through BackendApi; nothing in it is ever sent anywhere.
class OfflineBriefs final
{
public:
    using Clock = std::function<QDateTime()>;

    // `clock` gives the current time (the fetch time of what is kept, and the days pruned).
    explicit OfflineBriefs(QString dataDirectory, Clock clock = &QDateTime::currentDateTime);
    // Waits for the writes still running.
    ~OfflineBriefs();

    QCoro::Task<std::optional<StoredBrief>> today(AccountKey account);
    QCoro::Task<std::optional<StoredBrief>> day(AccountKey account, QDate day);
    // Keeps the brief as fetched now: as the entry of its day, and as today's when asked.
    void keep(AccountKey account, DailyBrief brief, bool asToday);
    // Removes everything the account has stored (its briefs and its read marks still to send),
    // after what was asked for before and before what is asked for later.
    void forget(AccountKey account);

    QCoro::Task<QStringList> readMarks(AccountKey account);
    void keepReadMarks(AccountKey account, QStringList itemIds);

    // Ends when everything asked for so far has run.
    QCoro::Task<void> settled();

private:
    BriefStore m_store;
    Clock m_clock;
    QThreadPool m_worker;
};
