#include "content/article_store.h"

#include "store/database.h"
#include "store/sql_transaction.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QVariant>

namespace {
QString isoDate(QDate day)
{
    return day.toString(Qt::ISODate);
}
} // namespace

ArticleStore::ArticleStore(Database &database)
    : m_database(database)
{}

QList<Article> ArticleStore::select(const QString &where, const QVariantList &values) const
{
    QSqlQuery query = m_database.exec(
        QStringLiteral("SELECT id, brief_date, position, story_key, industry, payload, search_text "
                       "FROM articles ")
            + where + QStringLiteral(" ORDER BY brief_date, position"),
        values);
    QList<Article> articles;
    while (query.next()) {
        Article article;
        article.id = query.value(0).toString();
        article.briefDate = QDate::fromString(query.value(1).toString(), Qt::ISODate);
        article.position = query.value(2).toInt();
        article.storyKey = query.value(3).toString();
        article.industry = query.value(4).toString();
        article.payload = QJsonDocument::fromJson(query.value(5).toByteArray()).object();
        article.searchText = query.value(6).toString();
        articles.append(article);
    }
    return articles;
}

QList<Article> ArticleStore::forDate(QDate day) const
{
    return select(QStringLiteral("WHERE brief_date = ?"), {isoDate(day)});
}

QList<Article> ArticleStore::between(QDate from, QDate to) const
{
    return select(QStringLiteral("WHERE brief_date BETWEEN ? AND ?"), {isoDate(from), isoDate(to)});
}

bool ArticleStore::exists(const QString &articleId) const
{
    return m_database.exec(QStringLiteral("SELECT 1 FROM articles WHERE id = ?"), {articleId}).next();
}

bool ArticleStore::daySeeded(QDate day) const
{
    return m_database.exec(QStringLiteral("SELECT 1 FROM seeded_days WHERE brief_date = ?"), {isoDate(day)}).next();
}

void ArticleStore::storeDay(QDate day, const QList<Article> &articles)
{
    SqlTransaction transaction(m_database);
    for (const Article &article : articles) {
        const QString titleText = (article.payload.value(QStringLiteral("title")).toString() + u'\n'
                                   + article.payload.value(QStringLiteral("title_zh")).toString())
                                      .toLower();
        m_database.exec(QStringLiteral("INSERT OR IGNORE INTO articles (id, brief_date, position, story_key, "
                                       "industry, payload, search_text, title_text) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {article.id, isoDate(day), article.position, article.storyKey, article.industry,
                         QString::fromUtf8(QJsonDocument(article.payload).toJson(QJsonDocument::Compact)),
                         article.searchText, titleText});
    }
    m_database.exec(QStringLiteral("INSERT OR IGNORE INTO seeded_days (brief_date) VALUES (?)"), {isoDate(day)});
    transaction.commit();
}
