#pragma once

#include "content/article.h"

#include <QDate>
#include <QList>

class Database;

// Reads and writes the archive of brief items.
class ArticleStore final
{
public:
    explicit ArticleStore(Database &database);

    QList<Article> forDate(QDate day) const;
    // Every article of the days from..to, oldest day first, in brief order within a day.
    QList<Article> between(QDate from, QDate to) const;
    bool exists(const QString &articleId) const;

    bool daySeeded(QDate day) const;
    // Stores the articles of a day and marks the day as done, in one transaction.
    void storeDay(QDate day, const QList<Article> &articles);

private:
    QList<Article> select(const QString &where, const QVariantList &values) const;

    Database &m_database;
};
