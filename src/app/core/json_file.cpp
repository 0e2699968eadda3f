#include "core/json_file.h"

#include "core/atomic_file_writer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

std::optional<QJsonObject> readFrom(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

std::optional<QJsonObject> JsonFile::readObject(const QString &path)
{
    if (QFile::exists(path))
        return readFrom(path);
    // The newest complete one that a save left behind.
    for (const QString &left : AtomicFileWriter::leftTemporaries(path)) {
        if (std::optional<QJsonObject> object = readFrom(left))
            return object;
    }
    return std::nullopt;
}
