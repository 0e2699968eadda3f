#include "store/topic.h"

#include <QJsonArray>

QJsonObject Topic::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("keywords"), QJsonArray::fromStringList(keywords)},
        {QStringLiteral("is_preset"), isPreset()},
        {QStringLiteral("preset_key"), isPreset() ? QJsonValue(presetKey) : QJsonValue()},
        {QStringLiteral("enabled"), enabled},
        {QStringLiteral("description"), description ? QJsonValue(*description) : QJsonValue()},
        {QStringLiteral("created_at"), createdAt},
    };
}
