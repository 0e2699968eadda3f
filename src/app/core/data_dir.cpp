#include "core/data_dir.h"

#include "core/tidewell_exception.h"

#include <QDir>
#include <QFileInfo>

namespace {

#ifdef Q_OS_WIN
constexpr QChar separator = u'\\';
#else
constexpr QChar separator = u'/';
#endif

QString fallbackBase()
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QDir::currentPath());
#else
    // The XDG data home; a relative value is ignored, as the XDG base directory rules ask.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
        return dataHome;
    return QDir::homePath() + QStringLiteral("/.local/share");
#endif
}

} // namespace

QString DataDir::defaultDirectory()
{
    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty())
        base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty())
        base = fallbackBase();
    return filePath(base, QStringLiteral("Tidewell"));
}

QString DataDir::filePath(const QString &directory, const QString &name)
{
    return directory + separator + name;
}

void DataDir::ensureExists(const QString &directory)
{
    if (QFileInfo(directory).isDir())
        return;
    const QString parent = QFileInfo(directory).absolutePath();
    const bool made = QDir().mkpath(parent)
                      && QDir().mkdir(directory,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Made by another program meanwhile is as good.
    if (!made && !QFileInfo(directory).isDir())
        throw FileSystemException(QStringLiteral("Cannot create directory %1").arg(directory));
}
