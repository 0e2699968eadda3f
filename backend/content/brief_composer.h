#pragma once

#include "content/article.h"

#include <QDate>
#include <QJsonObject>
#include <QList>

class ArticleStore;
class ReadMarkStore;
class StoryCatalog;
class TopicMatcher;
class TopicStore;
struct Account;

// Builds one account's brief of a day: the day's items, put in the order of the account's
// enabled topics (items of the first topic first, then the next topic's, then the rest), with
// the account's read marks.
class BriefComposer final
{
public:
    BriefComposer(const ArticleStore &articles, const ReadMarkStore &readMarks, const TopicStore &topics,
                  const StoryCatalog &catalog);

    QJsonObject compose(const Account &account, QDate day) const;

    // Articles in the account's order; topicIndex[i] is the topic that placed articles[i]
    // (-1 for the rest). Shared with the history.
    struct Ordered
    {
        QList<Article> articles;
        QList<int> topicIndex;
    };
    static Ordered order(const QList<Article> &articles, const TopicMatcher &matcher);
    TopicMatcher matcherFor(const Account &account) const;

private:
    const ArticleStore &m_articles;
    const ReadMarkStore &m_readMarks;
    const TopicStore &m_topics;
    const StoryCatalog &m_catalog;
};
