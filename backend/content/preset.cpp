#include "content/preset.h"

#include <QJsonArray>

QJsonObject Preset::toJson() const
{
    return QJsonObject{{QStringLiteral("key"), key},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("keywords"), QJsonArray::fromStringList(keywords)},
                       {QStringLiteral("description"), description}};
}
