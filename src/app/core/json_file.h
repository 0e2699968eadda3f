#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Reading side of the small JSON files of the data folder.
class JsonFile final
{
public:
    // The file's top-level object; none when the file is missing or unreadable, is not JSON
    // or holds something other than an object. A missing file whose temporary file is there
    // (a save interrupted between putting the old file away and renaming the new one into
    // place, see AtomicFileWriter) is read from that, the newest readable one.
    static std::optional<QJsonObject> readObject(const QString &path);
};
