#include "content/brief_composer.h"

#include "content/article_store.h"
#include "content/read_mark_store.h"
#include "content/story_catalog.h"
#include "content/topic_matcher.h"
#include "service_clock.h"
#include "store/account.h"
#include "store/topic_store.h"

#include <QJsonArray>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <numeric>

namespace {
const QString moreKey = QStringLiteral("more");

QJsonObject section(const QString &key, const QString &title, const QJsonArray &items)
{
    return QJsonObject{
        {QStringLiteral("key"), key}, {QStringLiteral("title"), title}, {QStringLiteral("items"), items}};
}
} // namespace

BriefComposer::BriefComposer(const ArticleStore &articles, const ReadMarkStore &readMarks, const TopicStore &topics,
                             const StoryCatalog &catalog)
    : m_articles(articles)
    , m_readMarks(readMarks)
    , m_topics(topics)
    , m_catalog(catalog)
{}

TopicMatcher BriefComposer::matcherFor(const Account &account) const
{
    return TopicMatcher(m_topics.list(account.id));
}

BriefComposer::Ordered BriefComposer::order(const QList<Article> &articles, const TopicMatcher &matcher)
{
    QList<int> ranks;
    for (const Article &article : articles)
        ranks.append(matcher.firstMatch(article));
    QList<int> indices(articles.size());
    std::iota(indices.begin(), indices.end(), 0);
    // Unmatched items keep their place behind every matched one; ties keep the day's order.
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
        const int ra = ranks.at(a) < 0 ? INT_MAX : ranks.at(a);
        const int rb = ranks.at(b) < 0 ? INT_MAX : ranks.at(b);
        return ra < rb;
    });
    Ordered ordered;
    for (int index : indices) {
        ordered.articles.append(articles.at(index));
        ordered.topicIndex.append(ranks.at(index));
    }
    return ordered;
}

QJsonObject BriefComposer::compose(const Account &account, QDate day) const
{
    const TopicMatcher matcher = matcherFor(account);
    const Ordered ordered = order(m_articles.forDate(day), matcher);
    const bool personalized = !matcher.isEmpty();

    QStringList ids;
    for (const Article &article : ordered.articles)
        ids.append(article.id);
    const QSet<QString> read = m_readMarks.readAmong(account.id, ids);

    QJsonArray sections;
    QJsonArray current;
    QString currentKey;
    QString currentTitle;
    int verified = 0;
    int important = 0;
    QSet<QString> domains;
    auto flush = [&]() {
        if (!current.isEmpty())
            sections.append(section(currentKey, currentTitle, current));
        current = QJsonArray();
    };
    for (qsizetype i = 0; i < ordered.articles.size(); ++i) {
        const Article &article = ordered.articles.at(i);
        QString key;
        QString title;
        if (personalized) {
            const int topic = ordered.topicIndex.at(i);
            key = topic < 0 ? moreKey : matcher.topics().at(topic).id;
            title = topic < 0 ? QStringLiteral("更多动态") : matcher.topics().at(topic).name;
        } else {
            key = article.important() ? QStringLiteral("headlines") : moreKey;
            title = article.important() ? QStringLiteral("要闻") : QStringLiteral("行业动态");
        }
        if (key != currentKey) {
            flush();
            currentKey = key;
            currentTitle = title;
        }
        QJsonObject item = article.payload;
        item.insert(QStringLiteral("is_read"), read.contains(article.id));
        current.append(item);
        verified += article.verificationStatus() == QLatin1String("verified");
        important += article.important();
        for (const QJsonValue &source : article.payload.value(QStringLiteral("sources")).toArray())
            domains.insert(source.toObject().value(QStringLiteral("domain")).toString());
    }
    flush();

    QStringList subscribed;
    for (const Topic &topic : matcher.topics())
        subscribed.append(topic.name);

    QJsonObject brief{
        {QStringLiteral("brief_date"), day.toString(Qt::ISODate)},
        {QStringLiteral("personalized"), personalized},
        {QStringLiteral("subscribed_topics"), QJsonArray::fromStringList(subscribed)},
        {QStringLiteral("disclaimer"), m_catalog.disclaimer()},
        {QStringLiteral("sections"), sections},
        {QStringLiteral("stats"), QJsonObject{{QStringLiteral("item_count"), int(ordered.articles.size())},
                                              {QStringLiteral("verified_count"), verified},
                                              {QStringLiteral("important_count"), important},
                                              {QStringLiteral("source_count"), int(domains.size())}}},
    };
    if (!ordered.articles.isEmpty())
        brief.insert(QStringLiteral("generated_at"),
                     ServiceClock::timestamp(QDateTime(day, QTime(6, 30), QTimeZone(8 * 3600))));
    return brief;
}
