#include "models/brief_filter.h"

#include <QStringView>

#include <numeric>

BriefFilter::BriefFilter(const DailyBrief &brief) : m_items(brief.items())
{
    QList<QString> texts;
    texts.reserve(m_items.size());
    for (const BriefItem &item : m_items)
        texts.append(searchText(item));

    m_texts.reserve(std::accumulate(texts.cbegin(), texts.cend(), qsizetype(0),
                                    [](qsizetype sum, const QString &text) { return sum + text.size(); }));
    m_ends.reserve(texts.size());
    for (const QString &text : std::as_const(texts)) {
        m_texts.append(text);
        m_ends.append(m_texts.size());
    }
}

QString BriefFilter::searchText(const BriefItem &item)
{
    QStringList parts{item.title(), item.summary(), item.displayTitle(), item.displaySummary()};
    parts += item.topics();
    parts += item.keyPoints();
    parts += item.sourceDomains();
    return parts.join(QLatin1Char(' ')).toLower();
}

QString BriefFilter::normalizedQuery(const QString &filterText)
{
    return filterText.trimmed().toLower();
}

QList<qsizetype> BriefFilter::matchingIndexes(const QString &filterText) const
{
    const QString query = normalizedQuery(filterText);
    QList<qsizetype> result;
    if (query.isEmpty()) {
        result.resize(m_items.size());
        std::iota(result.begin(), result.end(), qsizetype(0));
        return result;
    }

    // Find candidates by the query's first character (a vectorised scan in Qt), then
    // compare the rest in place. After a hit the scan jumps to the next item.
    const QStringView texts(m_texts);
    const QChar first = query.front();
    const QStringView rest = QStringView(query).mid(1);
    qsizetype item = 0;
    qsizetype from = 0;
    while (item < m_ends.size()) {
        const qsizetype at = texts.indexOf(first, from);
        if (at < 0)
            break;
        while (m_ends.at(item) <= at)
            ++item;
        const qsizetype end = at + query.size();
        if (end <= m_ends.at(item) && texts.mid(at + 1, rest.size()) == rest) {
            result.append(item);
            from = m_ends.at(item);
            ++item;
        } else {
            from = at + 1;
        }
    }
    return result;
}

QList<BriefItem> BriefFilter::filtered(const QString &filterText) const
{
    const QList<qsizetype> indexes = matchingIndexes(filterText);
    if (indexes.size() == m_items.size())
        return m_items;
    QList<BriefItem> result;
    result.reserve(indexes.size());
    for (const qsizetype index : indexes)
        result.append(m_items.at(index));
    return result;
}
