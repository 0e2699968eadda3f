#pragma once

#include <QDate>
#include <QJsonArray>
#include <QString>
#include <QStringList>

class Database;

// Full-archive search: every term must occur (case-insensitively) in an article's title,
// summary, key points or their Chinese translations. A story that ran on several days is one
// hit, its newest appearance; hits whose title matches more terms come first, then newer ones.
class ArchiveSearch final
{
public:
    struct Page
    {
        QJsonArray hits;
        int total = 0;
    };

    explicit ArchiveSearch(const Database &database);

    Page search(const QStringList &terms, QDate until, int offset, int limit) const;
    // The LIKE pattern "%term%" with \, % and _ of the term escaped (ESCAPE '\').
    static QString containsPattern(const QString &term);

private:
    const Database &m_database;
};
