#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// One subscription topic of an account: a preset industry (presetKey set) or a custom
// keyword topic.
struct Topic
{
    QString id;
    QString userId;
    QString name;
    QStringList keywords;
    QString presetKey; // empty for custom topics
    std::optional<QString> description;
    bool enabled = true;
    int position = 0;
    QString createdAt;

    bool isPreset() const { return !presetKey.isEmpty(); }
    // The topic as the API gives it: id, name, keywords, is_preset, preset_key, enabled,
    // description, created_at.
    QJsonObject toJson() const;
};
