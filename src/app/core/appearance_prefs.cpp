#include "core/appearance_prefs.h"

#include "core/atomic_file_writer.h"
#include "core/data_dir.h"
#include "core/json_file.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

const QString kLook = QStringLiteral("look");
const QString kTextPercent = QStringLiteral("text_percent");

} // namespace

AppearancePrefs::AppearancePrefs(QString directory)
    : m_directory(std::move(directory))
{}

QString AppearancePrefs::file() const
{
    return DataDir::filePath(m_directory, QStringLiteral("appearance.json"));
}

AppearancePrefs::Values AppearancePrefs::load() const
{
    Values values;
    const std::optional<QJsonObject> object = JsonFile::readObject(file());
    if (!object)
        return values;
    if (const QJsonValue look = object->value(kLook); look.isString())
        values.look = look.toString();
    if (const QJsonValue percent = object->value(kTextPercent); percent.isDouble()) {
        const double number = percent.toDouble();
        if (std::isfinite(number) && std::abs(number) < std::numeric_limits<int>::max())
            values.textPercent = int(number);
    }
    return values;
}

void AppearancePrefs::save(const Values &values) const
{
    const QJsonObject object{{kLook, values.look}, {kTextPercent, values.textPercent}};
    AtomicFileWriter::write(file(), QJsonDocument(object).toJson(QJsonDocument::Compact));
}
