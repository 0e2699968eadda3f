#pragma once

#include "models/brief_item.h"
#include "models/daily_brief.h"

#include <QList>
#include <QString>

#include <array>

// The on-device filter of a brief. An item passes when the trimmed, lower-cased filter text
// occurs as one contiguous piece of the item's search text: title, summary, display title,
// display summary, topics, source-language key points and source domains joined with single
// spaces, lower-cased. The space join means a query may run from the end of one field into
// the start of the next.
//
// The search texts are prepared once per brief; every query then scans all of them, so the
// filter costs one pass over the brief's text per keystroke and keeps no index.
class BriefFilter final
{
public:
    BriefFilter() = default;
    explicit BriefFilter(const DailyBrief &brief);

    // Positions in the brief's item list of the items that pass, in order; every item when
    // the trimmed filter text is empty.
    QList<qsizetype> matchingIndexes(const QString &filterText) const;
    // The items that pass, in order.
    QList<BriefItem> filtered(const QString &filterText) const;

    const QList<BriefItem> &items() const { return m_items; }

    // The lower-cased text an item is searched in.
    static QString searchText(const BriefItem &item);
    // The filter text as it is searched for: trimmed, then lower-cased.
    static QString normalizedQuery(const QString &filterText);

private:
    // Rough counts of the characters in the search texts, by the low bits of their code, so a
    // query is looked for by its rarest character rather than its first.
    static constexpr std::size_t histogramSize = 4096;
    qsizetype anchorOf(QStringView query) const;

    QList<BriefItem> m_items;
    // The search texts of all items back to back; item i ends at m_ends[i]. A hit that
    // runs past its item's end does not count, so no separator is needed.
    QString m_texts;
    QList<qsizetype> m_ends;
    std::array<quint32, histogramSize> m_histogram{};
};
