#include "models/search_result.h"

#include "models/json_fields.h"

#include <QJsonArray>

#include <limits>

SearchResult SearchResult::fromJson(const QJsonObject &json, qint64 requestedOffset)
{
    const JsonFields fields(json, "SearchResult");
    QList<SearchHit> hits;
    for (const QJsonObject &hit : fields.objects("hits"))
        hits.append(SearchHit::fromJson(hit));
    const qint64 offset = fields.integer("offset", requestedOffset);
    // Saturated: an offset near the end of the range must not wrap into a negative total.
    const qint64 counted = offset > std::numeric_limits<qint64>::max() - hits.size()
                               ? std::numeric_limits<qint64>::max()
                               : offset + hits.size();
    const qint64 total = fields.integer("total", counted);
    const bool truncated = fields.boolean("truncated", hits.size() >= pageSize);
    return SearchResult(std::move(hits), total, truncated);
}

QJsonObject SearchResult::toJson() const
{
    QJsonArray hits;
    for (const SearchHit &hit : m_hits)
        hits.append(hit.toJson());
    return QJsonObject{
        {QLatin1String("hits"), hits},
        {QLatin1String("total"), m_total},
        {QLatin1String("truncated"), m_truncated},
    };
}

SearchResult SearchResult::copyWith(const Changes &changes) const
{
    return SearchResult(changes.hits.value_or(m_hits), changes.total.value_or(m_total),
                        changes.truncated.value_or(m_truncated));
}
