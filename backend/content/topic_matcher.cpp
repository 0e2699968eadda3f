#include "content/topic_matcher.h"

#include "content/article.h"

TopicMatcher::TopicMatcher(const QList<Topic> &topics)
{
    for (const Topic &topic : topics) {
        if (!topic.enabled)
            continue;
        QStringList needles;
        for (const QString &keyword : topic.keywords)
            if (!keyword.trimmed().isEmpty())
                needles.append(keyword.trimmed().toLower());
        if (needles.isEmpty() && !topic.isPreset())
            needles.append(topic.name.trimmed().toLower());
        m_topics.append(topic);
        m_needles.append(needles);
    }
}

int TopicMatcher::firstMatch(const Article &article) const
{
    const QString haystack = article.searchText + u'\n' + article.topics().join(u'\n').toLower();
    for (qsizetype i = 0; i < m_topics.size(); ++i) {
        if (m_topics.at(i).isPreset() && m_topics.at(i).presetKey == article.industry)
            return int(i);
        for (const QString &needle : m_needles.at(i))
            if (haystack.contains(needle))
                return int(i);
    }
    return -1;
}
