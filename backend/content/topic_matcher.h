#pragma once

#include "store/topic.h"

#include <QList>

struct Article;

// Tells which of an account's enabled topics an article belongs to. A preset topic takes the
// articles of its industry and those naming one of its keywords; a custom topic those naming
// one of its keywords (or its name, when it has none). Case does not matter.
class TopicMatcher final
{
public:
    explicit TopicMatcher(const QList<Topic> &topics);

    const QList<Topic> &topics() const { return m_topics; }
    bool isEmpty() const { return m_topics.isEmpty(); }
    // Index of the first topic (in the account's order) that takes the article, or -1.
    int firstMatch(const Article &article) const;

private:
    QList<Topic> m_topics; // enabled topics only
    QList<QStringList> m_needles; // lower-cased keywords per topic
};
