#pragma once

#include "models/brief_filter.h"
#include "models/daily_brief.h"

#include <QList>
#include <QString>

#include <optional>

// The rows of a brief that pass the filter text, kept for the brief and text last asked. The
// brief's search texts are prepared at its first query that looks for something (tens of
// milliseconds for thousands of items); a new text then scans them again. A brief counts as
// the same while its items are equal: copies of one brief compare at once, and a reload that
// brings the same items keeps what was prepared.
class BriefFilterCache final
{
public:
    const QList<qsizetype> &rows(const DailyBrief &brief, const QString &filterText);

private:
    QList<BriefItem> m_items;
    std::optional<BriefFilter> m_filter;
    std::optional<QString> m_text;
    QList<qsizetype> m_rows;
};
