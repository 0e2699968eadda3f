#include "platform/espeak_variants.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace {

QString variantFolderIn(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/voices/!v");
}

std::string lowered(const std::string &text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

} // namespace

EspeakVariants EspeakVariants::installed()
{
    QStringList candidates;
    // espeak-ng looks in $ESPEAK_DATA_PATH/espeak-ng-data first, and so do we.
    if (const QString path = qEnvironmentVariable("ESPEAK_DATA_PATH"); !path.isEmpty())
        candidates << path + QStringLiteral("/espeak-ng-data");
    // Debian keeps it under the multiarch folder, other systems under share.
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString &arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << lib.filePath(arch) + QStringLiteral("/espeak-ng-data");
    candidates << QStringLiteral("/usr/lib/espeak-ng-data") << QStringLiteral("/usr/share/espeak-ng-data")
               << QStringLiteral("/usr/local/share/espeak-ng-data");
    for (const QString &candidate : std::as_const(candidates)) {
        const QString folder = variantFolderIn(candidate);
        if (QDir(folder).exists())
            return fromFolder(folder.toStdString());
    }
    return {};
}

EspeakVariants EspeakVariants::fromFolder(const std::string &folder)
{
    EspeakVariants variants;
    const QDir dir(QString::fromStdString(folder));
    for (const QString &file : dir.entryList(QDir::Files)) {
        QFile variant(dir.filePath(file));
        // Variant files are a few hundred bytes; anything much larger is not one.
        if (variant.size() > 64 * 1024 || !variant.open(QIODevice::ReadOnly))
            continue;
        QString name = file;
        Speaker::Gender gender = Speaker::Gender::Unknown;
        for (const QByteArray &raw : variant.readAll().split('\n')) {
            const QStringList words = QString::fromUtf8(raw).simplified().split(QLatin1Char(' '));
            if (words.size() < 2)
                continue;
            if (words[0] == QLatin1String("name"))
                name = words[1];
            else if (words[0] == QLatin1String("gender"))
                gender = words[1] == QLatin1String("female") ? Speaker::Gender::Female
                         : words[1] == QLatin1String("male") ? Speaker::Gender::Male
                                                             : Speaker::Gender::Unknown;
        }
        variants.m_genders[lowered(name.toStdString())] = gender;
    }
    return variants;
}

Speaker::Gender EspeakVariants::genderOf(const std::string &name) const
{
    const auto found = m_genders.find(lowered(name));
    return found == m_genders.end() ? Speaker::Gender::Unknown : found->second;
}

bool EspeakVariants::isNumbered(const std::string &name)
{
    static const QRegularExpression numbered(QStringLiteral("^(fe)?male[0-9]+$"));
    return numbered.match(QString::fromStdString(name)).hasMatch();
}
