#include "content/archive_seeder.h"

#include "content/article_store.h"
#include "content/day_planner.h"
#include "content/story_catalog.h"
#include "service_clock.h"

#include <QJsonArray>
#include <QTimeZone>

#include <algorithm>

namespace {
int weightRank(const QString &weight)
{
    if (weight == QLatin1String("high"))
        return 0;
    if (weight == QLatin1String("medium"))
        return 1;
    return 2;
}

// FNV-1a over the key: stable across runs and Qt versions, unlike qHash.
quint64 keyHash(const QString &key)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const QChar c : key) {
        hash ^= c.unicode();
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

QString joinedLower(const QStringList &parts)
{
    return parts.join(u'\n').toLower();
}
} // namespace

ArchiveSeeder::ArchiveSeeder(ArticleStore &articles, const StoryCatalog &catalog, const DayPlanner &planner)
    : m_articles(articles)
    , m_catalog(catalog)
    , m_planner(planner)
{}

void ArchiveSeeder::ensureDays(QDate from, QDate to)
{
    for (QDate day = from; day <= to; day = day.addDays(1))
        if (!m_articles.daySeeded(day))
            m_articles.storeDay(day, planDay(day));
}

QList<Article> ArchiveSeeder::planDay(QDate day) const
{
    QList<const Story *> stories;
    for (int index : m_planner.storiesFor(day))
        stories.append(&m_catalog.stories().at(index));
    std::stable_sort(stories.begin(), stories.end(), [](const Story *a, const Story *b) {
        if (a->important != b->important)
            return a->important;
        if (weightRank(a->weight) != weightRank(b->weight))
            return weightRank(a->weight) < weightRank(b->weight);
        return a->confidence > b->confidence;
    });
    QList<Article> articles;
    for (int slot = 0; slot < stories.size(); ++slot)
        articles.append(articleFor(*stories.at(slot), day, slot));
    return articles;
}

Article ArchiveSeeder::articleFor(const Story &story, QDate day, int slot) const
{
    // Most items appeared in the early morning of the day, the rest the evening before.
    const quint64 noise = DayPlanner::noise(day, keyHash(story.key));
    const int minutes = int(noise % 480);
    const bool eveningBefore = (noise >> 20) % 10 < 4;
    const QDateTime published = eveningBefore ? QDateTime(day.addDays(-1), QTime(18, 0).addSecs(minutes / 2 * 60),
                                                          QTimeZone(8 * 3600))
                                              : QDateTime(day, QTime(0, 0).addSecs(minutes * 60), QTimeZone(8 * 3600));

    QJsonArray sources;
    for (const StorySource &source : story.sources)
        sources.append(QJsonObject{{QStringLiteral("name"), source.name},
                                   {QStringLiteral("domain"), source.domain},
                                   {QStringLiteral("url"), source.url}});
    QStringList topics{m_catalog.industryName(story.industry)};
    topics.append(story.tags);

    QJsonObject item{
        {QStringLiteral("id"), QString(day.toString(QStringLiteral("yyyyMMdd")) + u'-' + story.key)},
        {QStringLiteral("title"), story.title},
        {QStringLiteral("summary"), story.summary},
        {QStringLiteral("key_points"), QJsonArray::fromStringList(story.keyPoints)},
        {QStringLiteral("impact"), story.impact.isEmpty() ? QJsonValue() : QJsonValue(story.impact)},
        {QStringLiteral("sources"), sources},
        {QStringLiteral("verification_status"), story.verificationStatus},
        {QStringLiteral("confidence"), story.confidence},
        {QStringLiteral("published_at"), ServiceClock::timestamp(published)},
        {QStringLiteral("topics"), QJsonArray::fromStringList(topics)},
        {QStringLiteral("entities"), QJsonArray::fromStringList(story.entities)},
        {QStringLiteral("weight"), story.weight},
        {QStringLiteral("ad_suspicion"), story.adSuspicion},
        {QStringLiteral("is_important"), story.important},
        {QStringLiteral("source_language"), story.language},
        {QStringLiteral("source_language_name"), StoryCatalog::languageName(story.language)},
        {QStringLiteral("has_translation"), story.isForeign()},
        {QStringLiteral("can_translate"), story.isForeign()},
        {QStringLiteral("industry"), story.industry},
    };
    if (story.isForeign()) {
        item.insert(QStringLiteral("title_zh"), story.titleZh);
        item.insert(QStringLiteral("summary_zh"), story.summaryZh);
        item.insert(QStringLiteral("key_points_zh"), QJsonArray::fromStringList(story.keyPointsZh));
        if (!story.impactZh.isEmpty())
            item.insert(QStringLiteral("impact_zh"), story.impactZh);
    }

    Article article;
    article.id = item.value(QStringLiteral("id")).toString();
    article.briefDate = day;
    article.position = slot;
    article.storyKey = story.key;
    article.industry = story.industry;
    article.payload = item;
    article.searchText = joinedLower({story.title, story.summary, story.keyPoints.join(u'\n'), story.titleZh,
                                      story.summaryZh, story.keyPointsZh.join(u'\n')});
    return article;
}
