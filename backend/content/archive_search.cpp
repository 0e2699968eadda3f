#include "content/archive_search.h"

#include "store/database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QVariant>

QString ArchiveSearch::containsPattern(const QString &term)
{
    QString escaped;
    escaped.reserve(term.size() + 4);
    for (const QChar c : term) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

ArchiveSearch::ArchiveSearch(const Database &database)
    : m_database(database)
{}

ArchiveSearch::Page ArchiveSearch::search(const QStringList &terms, QDate until, int offset, int limit) const
{
    // Only the number of "AND search_text LIKE ?" clauses depends on the input; every value
    // is bound.
    QString filter = QStringLiteral("brief_date <= ?");
    QVariantList filterValues{until.toString(Qt::ISODate)};
    QString titleScore = QStringLiteral("0");
    QVariantList scoreValues;
    for (const QString &term : terms) {
        const QString pattern = containsPattern(term.toLower());
        filter += QStringLiteral(" AND search_text LIKE ? ESCAPE '\\'");
        filterValues.append(pattern);
        titleScore += QStringLiteral(" + (a.title_text LIKE ? ESCAPE '\\')");
        scoreValues.append(pattern);
    }

    Page page;
    QSqlQuery count = m_database.exec(QStringLiteral("SELECT COUNT(DISTINCT story_key) FROM articles WHERE ") + filter,
                                      filterValues);
    page.total = count.next() ? count.value(0).toInt() : 0;
    if (page.total == 0 || offset >= page.total)
        return page;

    // Placeholders in text order: the filter inside the subquery, the title score, the page.
    QVariantList values = filterValues;
    values.append(scoreValues);
    values.append(limit);
    values.append(offset);
    QSqlQuery query = m_database.exec(QStringLiteral("SELECT a.id, a.payload FROM articles a JOIN ("
                                                     "SELECT story_key, MAX(brief_date) AS latest FROM articles WHERE ")
                                          + filter
                                          + QStringLiteral(" GROUP BY story_key) m ON a.story_key = m.story_key "
                                                           "AND a.brief_date = m.latest ORDER BY (")
                                          + titleScore
                                          + QStringLiteral(") DESC, a.brief_date DESC, a.position ASC, a.id ASC "
                                                           "LIMIT ? OFFSET ?"),
                                      values);
    while (query.next()) {
        const QJsonObject item = QJsonDocument::fromJson(query.value(1).toByteArray()).object();
        const QJsonObject source = item.value(QStringLiteral("sources")).toArray().at(0).toObject();
        const QString titleZh = item.value(QStringLiteral("title_zh")).toString();
        const QString summaryZh = item.value(QStringLiteral("summary_zh")).toString();
        page.hits.append(QJsonObject{
            {QStringLiteral("id"), query.value(0).toString()},
            {QStringLiteral("title"), titleZh.isEmpty() ? item.value(QStringLiteral("title")) : QJsonValue(titleZh)},
            {QStringLiteral("summary"),
             summaryZh.isEmpty() ? item.value(QStringLiteral("summary")) : QJsonValue(summaryZh)},
            {QStringLiteral("source_name"), source.value(QStringLiteral("name"))},
            {QStringLiteral("url"), source.value(QStringLiteral("url"))},
            {QStringLiteral("published_at"), item.value(QStringLiteral("published_at"))},
            {QStringLiteral("is_important"), item.value(QStringLiteral("is_important"))},
            {QStringLiteral("verification_status"), item.value(QStringLiteral("verification_status"))},
            {QStringLiteral("source_language"), item.value(QStringLiteral("source_language"))},
        });
    }
    return page;
}
