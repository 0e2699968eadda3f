#include "models/topic_item.h"

#include "models/json_fields.h"

#include <QJsonArray>

TopicItem TopicItem::fromJson(const QJsonObject &json)
{
    const JsonFields fields(json, "TopicItem");
    TopicItem topic;
    topic.m_id = fields.text("id");
    topic.m_name = fields.text("name");
    topic.m_keywords = fields.strings("keywords");
    topic.m_isPreset = fields.boolean("is_preset", false);
    topic.m_enabled = fields.boolean("enabled", true);
    topic.m_description = fields.optionalText("description");
    return topic;
}

QJsonObject TopicItem::toJson() const
{
    QJsonObject json{
        {QLatin1String("id"), m_id},
        {QLatin1String("name"), m_name},
        {QLatin1String("keywords"), QJsonArray::fromStringList(m_keywords)},
        {QLatin1String("is_preset"), m_isPreset},
        {QLatin1String("enabled"), m_enabled},
    };
    if (m_description)
        json.insert(QLatin1String("description"), *m_description);
    return json;
}

TopicItem TopicItem::copyWith(const Changes &changes) const
{
    TopicItem topic = *this;
    topic.m_id = changes.id.value_or(m_id);
    topic.m_name = changes.name.value_or(m_name);
    topic.m_keywords = changes.keywords.value_or(m_keywords);
    topic.m_isPreset = changes.isPreset.value_or(m_isPreset);
    topic.m_enabled = changes.enabled.value_or(m_enabled);
    if (changes.description)
        topic.m_description = changes.description;
    return topic;
}
