#pragma once

#include "models/topic_preset_industry_item.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The answer of the preset query: the offered presets and the topic limit. Immutable.
class PresetBundle final
{
public:
    struct Changes
    {
        std::optional<QList<PresetIndustryItem>> presets = {};
        std::optional<qint64> maxTopics = {};
    };

    PresetBundle() = default;

    // Throws FormatException when a key holds a value of the wrong JSON type.
    // `subscribed_keys` is not used and not read.
    static PresetBundle fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    PresetBundle copyWith(const Changes &changes) const;

    const QList<PresetIndustryItem> &presets() const { return m_presets; }
    // Only shown to the user; nothing is enforced with it.
    qint64 maxTopics() const { return m_maxTopics; }

    bool operator==(const PresetBundle &) const = default;

private:
    QList<PresetIndustryItem> m_presets;
    qint64 m_maxTopics = 20;
};
