#include "content/read_mark_store.h"

#include "service_clock.h"
#include "store/database.h"

#include <QSqlQuery>
#include <QVariant>

ReadMarkStore::ReadMarkStore(Database &database, const ServiceClock &clock)
    : m_database(database)
    , m_clock(clock)
{}

void ReadMarkStore::setRead(const QString &userId, const QString &articleId, bool read)
{
    if (read)
        m_database.exec(QStringLiteral("INSERT OR IGNORE INTO read_marks (user_id, article_id, "
                                       "read_at) VALUES (?, ?, ?)"),
                        {userId, articleId, ServiceClock::timestamp(m_clock.now())});
    else
        m_database.exec(QStringLiteral("DELETE FROM read_marks WHERE user_id = ? AND article_id = ?"),
                        {userId, articleId});
}

QSet<QString> ReadMarkStore::readAmong(const QString &userId, const QStringList &articleIds) const
{
    // One query per account instead of one per id; the archive an account reads is small.
    const QSet<QString> wanted(articleIds.cbegin(), articleIds.cend());
    QSet<QString> read;
    QSqlQuery query = m_database.exec(QStringLiteral("SELECT article_id FROM read_marks WHERE user_id = ?"), {userId});
    while (query.next()) {
        const QString id = query.value(0).toString();
        if (wanted.contains(id))
            read.insert(id);
    }
    return read;
}

int ReadMarkStore::count(const QString &userId) const
{
    QSqlQuery query = m_database.exec(QStringLiteral("SELECT COUNT(*) FROM read_marks WHERE user_id = ?"), {userId});
    return query.next() ? query.value(0).toInt() : 0;
}
