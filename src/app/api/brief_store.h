#pragma once

#include "core/account_key.h"
#include "models/stored_brief.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The local store of briefs, one folder per account under the data folder:
//
//   briefs/<account key>/<yyyy-MM-dd>.brief   one entry per day (StoredBriefFile)
//   briefs/<account key>/today                the day of the last answer for today (TodayMarker)
//   briefs/<account key>/read_marks.json      read marks still to be sent (PendingReadMarks)
//
// Folders are owner-only, files are written whole (AtomicFileWriter) and owner-only. Anything
// that cannot be read as what it should be reads as absent and is replaced at the next write.
// Blocking file work: OfflineBriefs runs it on a worker of its own.
class BriefStore final
{
public:
    // Entries of days or fetches further back than this are pruned.
    static constexpr int kKeptDays = 30;
    // A file larger than this is not read (far above the binary form of the longest brief).
    static constexpr qint64 kMaxFileBytes = 128 * 1024 * 1024;

    explicit BriefStore(QString dataDirectory);

    QString accountFolder(const AccountKey &account) const;
    QString entryFile(const AccountKey &account, QDate day) const;

    // The entry the today marker names; none without one.
    std::optional<StoredBrief> today(const AccountKey &account) const;
    std::optional<StoredBrief> day(const AccountKey &account, QDate day) const;

    // Keeps the entry as that of its brief's day, and as today's when asked, then prunes what
    // is older than kKeptDays (counted from `now`, local time). False, and nothing written, when
    // the brief's date names no day or the account is empty. Throws FileSystemException when a
    // file cannot be written: what was stored before stays as it was.
    bool keep(const AccountKey &account, const StoredBrief &entry, bool asToday, const QDateTime &now);
    // Removes the account's folder with everything in it; false when something stayed.
    bool forget(const AccountKey &account);

    QStringList readMarks(const AccountKey &account) const;
    // An empty list removes the file. Throws FileSystemException.
    void keepReadMarks(const AccountKey &account, const QStringList &itemIds);

private:
    // Makes the account's folder, and the one above it, when missing. Throws FileSystemException.
    void ensureAccountFolder(const AccountKey &account) const;
    void prune(const AccountKey &account, const QDateTime &now) const;

    QString m_root;
};
