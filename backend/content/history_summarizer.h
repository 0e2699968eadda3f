#pragma once

#include <QDate>
#include <QJsonObject>

class ArticleStore;
class BriefComposer;
class StoryCatalog;
struct Account;

// The history of the last days for one account: per day its counts and top items, and a
// summary of the period built by fixed rules from the stored items (no text generation).
class HistorySummarizer final
{
public:
    HistorySummarizer(const ArticleStore &articles, const BriefComposer &composer, const StoryCatalog &catalog);

    // Days from today back to today - (windowDays - 1), newest first; days without items are
    // left out.
    QJsonObject summarize(const Account &account, QDate today, int windowDays) const;

private:
    const ArticleStore &m_articles;
    const BriefComposer &m_composer;
    const StoryCatalog &m_catalog;
};
