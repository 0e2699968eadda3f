#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class Database;
class ServiceClock;

// Which articles an account has read.
class ReadMarkStore final
{
public:
    ReadMarkStore(Database &database, const ServiceClock &clock);

    void setRead(const QString &userId, const QString &articleId, bool read);
    QSet<QString> readAmong(const QString &userId, const QStringList &articleIds) const;
    int count(const QString &userId) const;

private:
    Database &m_database;
    const ServiceClock &m_clock;
};
