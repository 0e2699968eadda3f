#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Reading side of the small JSON files of the data folder.
class JsonFile final
{
public:
    // The file's top-level object; none when the file is missing or unreadable, is not JSON
    // or holds something other than an object.
    static std::optional<QJsonObject> readObject(const QString &path);
};
