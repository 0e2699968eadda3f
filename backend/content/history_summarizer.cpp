#include "content/history_summarizer.h"

#include "content/article_store.h"
#include "content/brief_composer.h"
#include "content/story_catalog.h"
#include "content/topic_matcher.h"

#include <QJsonArray>
#include <QMap>

#include <algorithm>

namespace {
constexpr int topItemsPerDay = 5;

QJsonObject topItem(const Article &article)
{
    return QJsonObject{
        {QStringLiteral("id"), article.id},
        {QStringLiteral("title"), article.displayTitle()},
        {QStringLiteral("is_important"), article.important()},
        {QStringLiteral("weight"), article.payload.value(QStringLiteral("weight"))},
        {QStringLiteral("verification_status"), article.verificationStatus()},
        {QStringLiteral("confidence"), article.payload.value(QStringLiteral("confidence"))},
    };
}

QString percent(int part, int whole)
{
    return QString::number(whole == 0 ? 0 : qRound(100.0 * part / whole)) + u'%';
}

// "半导体 56 条、人工智能 48 条" from counts, largest first, at most `limit` entries.
QString rankedCounts(const QMap<QString, int> &counts, int limit, QStringList *names = nullptr)
{
    QList<QPair<QString, int>> entries;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        entries.append({it.key(), it.value()});
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList parts;
    for (qsizetype i = 0; i < entries.size() && i < limit; ++i) {
        parts.append(entries.at(i).first + u' ' + QString::number(entries.at(i).second) + QStringLiteral(" 条"));
        if (names)
            names->append(entries.at(i).first);
    }
    return parts.join(u'、');
}
} // namespace

HistorySummarizer::HistorySummarizer(const ArticleStore &articles, const BriefComposer &composer,
                                     const StoryCatalog &catalog)
    : m_articles(articles)
    , m_composer(composer)
    , m_catalog(catalog)
{}

QJsonObject HistorySummarizer::summarize(const Account &account, QDate today, int windowDays) const
{
    const QDate from = today.addDays(-(windowDays - 1));
    const TopicMatcher matcher = m_composer.matcherFor(account);

    QMap<QDate, QList<Article>> byDay;
    for (const Article &article : m_articles.between(from, today))
        byDay[article.briefDate].append(article);

    QJsonArray days;
    int total = 0, important = 0, verified = 0, singleSource = 0, suspicious = 0, pending = 0, foreign = 0;
    QMap<QString, int> perIndustry;
    QMap<QString, int> perTopic;
    QList<Article> highlights;
    QList<QDate> dates = byDay.keys();
    std::reverse(dates.begin(), dates.end()); // newest first
    for (const QDate &date : dates) {
        const BriefComposer::Ordered ordered = BriefComposer::order(byDay.value(date), matcher);
        QList<Article> top = ordered.articles;
        std::stable_partition(top.begin(), top.end(), [](const Article &a) { return a.important(); });
        QJsonArray topItems;
        int dayImportant = 0;
        for (qsizetype i = 0; i < ordered.articles.size(); ++i) {
            const Article &article = ordered.articles.at(i);
            const QString status = article.verificationStatus();
            dayImportant += article.important();
            verified += status == QLatin1String("verified");
            singleSource += status == QLatin1String("single_source");
            suspicious += status == QLatin1String("suspicious");
            pending += status == QLatin1String("pending");
            foreign += article.payload.value(QStringLiteral("has_translation")).toBool();
            perIndustry[m_catalog.industryName(article.industry)] += 1;
            if (ordered.topicIndex.at(i) >= 0)
                perTopic[matcher.topics().at(ordered.topicIndex.at(i)).name] += 1;
            if (article.important() && status == QLatin1String("verified"))
                highlights.append(article);
        }
        for (qsizetype i = 0; i < top.size() && i < topItemsPerDay; ++i)
            topItems.append(topItem(top.at(i)));
        total += int(ordered.articles.size());
        important += dayImportant;
        days.append(QJsonObject{{QStringLiteral("date"), date.toString(Qt::ISODate)},
                                {QStringLiteral("item_count"), int(ordered.articles.size())},
                                {QStringLiteral("important_count"), dayImportant},
                                {QStringLiteral("top_items"), topItems}});
    }

    const QString window = QStringLiteral("近 ") + QString::number(windowDays) + QStringLiteral(" 天");
    QStringList leaders;
    const QString industries = rankedCounts(perIndustry, 3, &leaders);
    QString headline;
    QStringList keyPoints;
    if (total == 0) {
        headline = window + QStringLiteral("暂无日报内容。");
    } else if (!matcher.isEmpty()) {
        QStringList topicLeaders;
        rankedCounts(perTopic, 1, &topicLeaders);
        headline = window + QStringLiteral("按你的 ") + QString::number(matcher.topics().size())
                   + QStringLiteral(" 个订阅主题汇总 ") + QString::number(total) + QStringLiteral(" 条资讯，其中重要 ")
                   + QString::number(important) + QStringLiteral(" 条")
                   + (topicLeaders.isEmpty()
                          ? QStringLiteral("。")
                          : QStringLiteral("，「") + topicLeaders.first() + QStringLiteral("」相关动态最多。"));
    } else {
        headline = window + QStringLiteral("共汇总 ") + QString::number(total) + QStringLiteral(" 条资讯，其中重要 ")
                   + QString::number(important) + QStringLiteral(" 条；") + leaders.join(u'、')
                   + QStringLiteral("最受关注。");
    }
    if (total > 0) {
        // Highlights are collected newest day first; the three newest verified ones lead.
        for (qsizetype i = 0; i < highlights.size() && i < 3; ++i)
            keyPoints.append(QStringLiteral("重要进展（") + highlights.at(i).briefDate.toString(QStringLiteral("MM-dd"))
                             + QStringLiteral("）：") + highlights.at(i).displayTitle());
        keyPoints.append(QStringLiteral("行业分布：") + industries);
        if (!perTopic.isEmpty())
            keyPoints.append(QStringLiteral("订阅命中：") + rankedCounts(perTopic, 5));
        keyPoints.append(QStringLiteral("核实情况：多信源核实 ") + percent(verified, total)
                         + QStringLiteral("，单信源待复核 ") + percent(singleSource, total) + QStringLiteral("；存疑 ")
                         + QString::number(suspicious) + QStringLiteral(" 条、待确认 ") + QString::number(pending)
                         + QStringLiteral(" 条，请以原始来源为准"));
        if (foreign > 0)
            keyPoints.append(QStringLiteral("外文资讯 ") + QString::number(foreign)
                             + QStringLiteral(" 条，均附中文机器翻译并保留原文"));
    }

    return QJsonObject{
        {QStringLiteral("start_date"), from.toString(Qt::ISODate)},
        {QStringLiteral("end_date"), today.toString(Qt::ISODate)},
        {QStringLiteral("window_days"), windowDays},
        {QStringLiteral("headline"), headline},
        {QStringLiteral("key_points"), QJsonArray::fromStringList(keyPoints)},
        {QStringLiteral("method"), QStringLiteral("rule-based")},
        {QStringLiteral("active_days"), int(days.size())},
        {QStringLiteral("item_count"), total},
        {QStringLiteral("important_count"), important},
        {QStringLiteral("days"), days},
    };
}
