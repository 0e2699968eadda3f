#include "models/topic_preset_industry_item.h"

#include "models/json_fields.h"

PresetIndustryItem PresetIndustryItem::fromJson(const QJsonObject &json)
{
    const JsonFields fields(json, "PresetIndustryItem");
    PresetIndustryItem preset;
    preset.m_key = fields.text("key");
    preset.m_name = fields.text("name");
    return preset;
}

QJsonObject PresetIndustryItem::toJson() const
{
    return QJsonObject{
        {QLatin1String("key"), m_key},
        {QLatin1String("name"), m_name},
    };
}

PresetIndustryItem PresetIndustryItem::copyWith(const Changes &changes) const
{
    PresetIndustryItem preset = *this;
    preset.m_key = changes.key.value_or(m_key);
    preset.m_name = changes.name.value_or(m_name);
    return preset;
}
