#include "pages/brief/brief_filter_cache.h"

#include <numeric>

const QList<qsizetype> &BriefFilterCache::rows(const DailyBrief &brief, const QString &filterText)
{
    const QList<BriefItem> &items = brief.items();
    if (m_items != items) {
        m_items = items;
        m_filter.reset();
        m_text.reset();
    }
    if (m_text != filterText) {
        if (!m_filter && !BriefFilter::normalizedQuery(filterText).isEmpty())
            m_filter.emplace(brief);
        if (m_filter) {
            m_rows = m_filter->matchingIndexes(filterText);
        } else {
            m_rows.resize(items.size());
            std::iota(m_rows.begin(), m_rows.end(), qsizetype(0));
        }
        m_text = filterText;
    }
    return m_rows;
}
