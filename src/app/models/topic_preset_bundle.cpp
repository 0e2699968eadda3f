#include "models/topic_preset_bundle.h"

#include "models/json_fields.h"

#include <QJsonArray>

PresetBundle PresetBundle::fromJson(const QJsonObject &json)
{
    const JsonFields fields(json, "PresetBundle");
    PresetBundle bundle;
    for (const QJsonObject &preset : fields.objects("presets"))
        bundle.m_presets.append(PresetIndustryItem::fromJson(preset));
    bundle.m_maxTopics = fields.integer("max_topics", 20);
    return bundle;
}

QJsonObject PresetBundle::toJson() const
{
    QJsonArray presets;
    for (const PresetIndustryItem &preset : m_presets)
        presets.append(preset.toJson());
    return QJsonObject{
        {QLatin1String("presets"), presets},
        {QLatin1String("max_topics"), m_maxTopics},
    };
}

PresetBundle PresetBundle::copyWith(const Changes &changes) const
{
    PresetBundle bundle = *this;
    bundle.m_presets = changes.presets.value_or(m_presets);
    bundle.m_maxTopics = changes.maxTopics.value_or(m_maxTopics);
    return bundle;
}
