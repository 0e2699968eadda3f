#include "app/windows_installer.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// Installers are tens of megabytes; anything far larger is not one.
constexpr qint64 kMaxInstallerBytes = 512 * 1024 * 1024;

[[noreturn]] void refuse(const QString &path, const QString &reason)
{
    throw std::runtime_error(QStringLiteral("--windows-installer %1: %2").arg(path, reason).toStdString());
}

} // namespace

QString WindowsInstaller::versionFromName() const
{
    static const QRegularExpression pattern(QStringLiteral("^Tidewell-(\\d+(?:\\.\\d+)*)-setup\\.exe$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

WindowsInstaller WindowsInstaller::load(const QString &path)
{
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9._-]+\\.exe$"));
    WindowsInstaller installer;
    installer.fileName = QFileInfo(path).fileName();
    if (!safeName.match(installer.fileName).hasMatch())
        refuse(path, QStringLiteral("the name must be letters, digits, '.', '-' and '_' ending in .exe"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(path, file.errorString());
    if (file.size() > kMaxInstallerBytes)
        refuse(path, QStringLiteral("larger than %1 bytes").arg(kMaxInstallerBytes));
    installer.bytes = file.readAll();
    if (installer.bytes.size() != file.size())
        refuse(path, file.errorString());
    return installer;
}
