#include "api/brief_store.h"

#include "api/stored_brief_file.h"
#include "api/today_marker.h"
#include "core/atomic_file_writer.h"
#include "core/data_dir.h"
#include "core/json_file.h"
#include "core/ordered_json.h"
#include "models/brief_day.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

namespace {

const QString kEntrySuffix = QStringLiteral(".brief");
const QString kTodayMarker = QStringLiteral("today");
const QString kReadMarks = QStringLiteral("read_marks.json");

std::optional<QByteArray> readWhole(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// The marker at `path` if it is a readable one of `account`.
std::optional<TodayMarker> readTodayMarker(const QString &path, const AccountKey &account)
{
    const std::optional<QByteArray> bytes = readWhole(path, 1024);
    return bytes ? TodayMarker::decode(*bytes, account) : std::nullopt;
}

} // namespace

BriefStore::BriefStore(QString dataDirectory)
    : m_root(DataDir::filePath(dataDirectory, QStringLiteral("briefs")))
{}

QString BriefStore::accountFolder(const AccountKey &account) const
{
    return DataDir::filePath(m_root, account.folderName());
}

QString BriefStore::entryFile(const AccountKey &account, QDate day) const
{
    return DataDir::filePath(accountFolder(account), BriefDay::text(day) + kEntrySuffix);
}

std::optional<StoredBrief> BriefStore::today(const AccountKey &account) const
{
    if (account.isEmpty())
        return std::nullopt;
    const std::optional<TodayMarker> today = readTodayMarker(DataDir::filePath(accountFolder(account), kTodayMarker),
                                                             account);
    if (!today)
        return std::nullopt;
    return day(account, today->day);
}

std::optional<StoredBrief> BriefStore::day(const AccountKey &account, QDate day) const
{
    if (account.isEmpty() || !day.isValid())
        return std::nullopt;
    const std::optional<QByteArray> bytes = readWhole(entryFile(account, day), kMaxFileBytes);
    if (!bytes)
        return std::nullopt;
    return StoredBriefFile::decode(*bytes, account, day);
}

bool BriefStore::keep(const AccountKey &account, const StoredBrief &entry, bool asToday, const QDateTime &now)
{
    const std::optional<QDate> day = BriefDay::parse(entry.brief.briefDate());
    if (account.isEmpty() || !day)
        return false;
    ensureAccountFolder(account);
    AtomicFileWriter::write(entryFile(account, *day), StoredBriefFile::encode(account, *day, entry));
    if (asToday) {
        AtomicFileWriter::write(DataDir::filePath(accountFolder(account), kTodayMarker),
                                TodayMarker{*day, entry.fetchedAt}.encode(account));
    }
    prune(account, now);
    return true;
}

void BriefStore::ensureAccountFolder(const AccountKey &account) const
{
    // The folder above the accounts' is owner-only too, not only theirs.
    DataDir::ensureExists(m_root);
    DataDir::ensureExists(accountFolder(account));
}

void BriefStore::prune(const AccountKey &account, const QDateTime &now) const
{
    const QDate oldestDay = now.toLocalTime().date().addDays(-kKeptDays);
    const QDateTime oldestFetch = now.addDays(-kKeptDays);
    QDir folder(accountFolder(account));
    // What an interrupted write left behind goes with the next write of that file, which knows
    // a stale temporary from one under way and from a copy still worth reading
    // (AtomicFileWriter).
    std::optional<QDate> markerDay;
    if (const std::optional<TodayMarker> today = readTodayMarker(folder.filePath(kTodayMarker), account))
        markerDay = today->day;
    for (const QString &name : folder.entryList({QStringLiteral("*") + kEntrySuffix}, QDir::Files)) {
        const std::optional<QDate> day = BriefDay::parse(name.chopped(kEntrySuffix.size()));
        if (!day)
            continue; // not a name this store writes
        bool old = *day < oldestDay;
        if (!old) {
            QFile file(folder.filePath(name));
            const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(StoredBriefFile::kHeaderSize)
                                                                     : QByteArray();
            const std::optional<QDateTime> fetched = StoredBriefFile::fetchedAt(header);
            old = fetched && *fetched < oldestFetch;
        }
        if (!old)
            continue;
        folder.remove(name);
        if (markerDay == day)
            folder.remove(kTodayMarker);
    }
}

bool BriefStore::forget(const AccountKey &account)
{
    if (account.isEmpty())
        return true;
    QDir folder(accountFolder(account));
    return !folder.exists() || folder.removeRecursively();
}

QStringList BriefStore::readMarks(const AccountKey &account) const
{
    QStringList ids;
    if (account.isEmpty())
        return ids;
    const std::optional<QJsonObject> json = JsonFile::readObject(DataDir::filePath(accountFolder(account), kReadMarks));
    if (!json || json->value(QLatin1String("version")).toInt() != 1)
        return ids;
    for (const QJsonValue &id : json->value(QLatin1String("item_ids")).toArray()) {
        if (id.isString() && !id.toString().isEmpty() && !ids.contains(id.toString()))
            ids.append(id.toString());
    }
    return ids;
}

void BriefStore::keepReadMarks(const AccountKey &account, const QStringList &itemIds)
{
    if (account.isEmpty())
        return;
    const QString path = DataDir::filePath(accountFolder(account), kReadMarks);
    if (itemIds.isEmpty()) {
        QFile::remove(path);
        return;
    }
    ensureAccountFolder(account);
    OrderedJsonObject json;
    json.insert(QStringLiteral("version"), 1).insert(QStringLiteral("item_ids"), QJsonArray::fromStringList(itemIds));
    AtomicFileWriter::write(path, json.toCompactJson());
}
