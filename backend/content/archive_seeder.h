#pragma once

#include "content/article.h"

#include <QDate>

class ArticleStore;
class DayPlanner;
class StoryCatalog;
struct Story;

// Fills the archive with the briefs of the days that are not there yet. Once stored, a day's
// brief never changes, also when the story pool does.
class ArchiveSeeder final
{
public:
    ArchiveSeeder(ArticleStore &articles, const StoryCatalog &catalog, const DayPlanner &planner);

    void ensureDays(QDate from, QDate to);
    // The brief items of a day in brief order (important first, then weight and confidence).
    QList<Article> planDay(QDate day) const;

private:
    Article articleFor(const Story &story, QDate day, int slot) const;

    ArticleStore &m_articles;
    const StoryCatalog &m_catalog;
    const DayPlanner &m_planner;
};
