#include "models/search_hit.h"

#include "models/json_fields.h"

SearchHit SearchHit::fromJson(const QJsonObject &json)
{
    const JsonFields fields(json, "SearchHit");
    SearchHit hit;
    hit.m_id = fields.text("id");
    hit.m_title = fields.text("title");
    hit.m_summary = fields.text("summary");
    hit.m_sourceName = fields.text("source_name");
    hit.m_url = fields.text("url");
    hit.m_publishedAt = fields.text("published_at");
    return hit;
}

QJsonObject SearchHit::toJson() const
{
    return QJsonObject{
        {QLatin1String("id"), m_id},           {QLatin1String("title"), m_title},
        {QLatin1String("summary"), m_summary}, {QLatin1String("source_name"), m_sourceName},
        {QLatin1String("url"), m_url},         {QLatin1String("published_at"), m_publishedAt},
    };
}

SearchHit SearchHit::copyWith(const Changes &changes) const
{
    SearchHit hit = *this;
    hit.m_id = changes.id.value_or(m_id);
    hit.m_title = changes.title.value_or(m_title);
    hit.m_summary = changes.summary.value_or(m_summary);
    hit.m_sourceName = changes.sourceName.value_or(m_sourceName);
    hit.m_url = changes.url.value_or(m_url);
    hit.m_publishedAt = changes.publishedAt.value_or(m_publishedAt);
    return hit;
}

QString SearchHit::displayDate() const
{
    return m_publishedAt.left(10);
}
