#include "models/brief_filter.h"

#include <QStringView>

#include <numeric>

BriefFilter::BriefFilter(const DailyBrief &brief)
    : m_items(brief.items())
{
    QList<QString> texts;
    texts.reserve(m_items.size());
    qsizetype total = 0;
    for (const BriefItem &item : m_items) {
        texts.append(searchText(item));
        total += texts.constLast().size();
    }

    m_texts.reserve(total);
    m_ends.reserve(texts.size());
    for (const QString &text : std::as_const(texts)) {
        m_texts.append(text);
        m_ends.append(m_texts.size());
    }
    for (const QChar c : std::as_const(m_texts))
        ++m_histogram[c.unicode() % histogramSize];
}

QString BriefFilter::searchText(const BriefItem &item)
{
    const QString space(QLatin1Char(' '));
    QString text = item.title() + space + item.summary() + space + item.displayTitle() + space + item.displaySummary();
    for (const QStringList *list : {&item.topics(), &item.keyPoints(), &item.sourceDomains()}) {
        for (const QString &part : *list) {
            text += space;
            text += part;
        }
    }
    return std::move(text).toLower();
}

QString BriefFilter::normalizedQuery(const QString &filterText)
{
    return filterText.trimmed().toLower();
}

qsizetype BriefFilter::anchorOf(QStringView query) const
{
    qsizetype anchor = 0;
    for (qsizetype i = 1; i < query.size(); ++i) {
        if (m_histogram[query[i].unicode() % histogramSize] < m_histogram[query[anchor].unicode() % histogramSize])
            anchor = i;
    }
    return anchor;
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

    // Find candidates by the query's rarest character (a vectorised scan in Qt), then
    // compare the whole query in place. After a hit the scan jumps to the next item.
    const QStringView texts(m_texts);
    const qsizetype anchor = anchorOf(query);
    const QChar anchorChar = query.at(anchor);
    const qsizetype length = query.size();
    qsizetype item = 0;
    qsizetype from = anchor;
    while (item < m_ends.size()) {
        const qsizetype at = texts.indexOf(anchorChar, from);
        if (at < 0)
            break;
        // The scan never goes back before the current item, so the candidate starts inside
        // it; it only has to end there too.
        const qsizetype start = at - anchor;
        while (m_ends.at(item) <= start)
            ++item;
        if (start + length <= m_ends.at(item) && texts.mid(start, length) == query) {
            result.append(item);
            from = m_ends.at(item) + anchor;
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
