#include "core/atomic_file_writer.h"

#include "core/tidewell_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

std::filesystem::path toFilesystemPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

QString reason(const std::error_code &error)
{
    return QString::fromLocal8Bit(error.message());
}

bool syncToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

void writeTemporary(const QString &temporaryPath, const QByteArray &content)
{
    // Owner-only: the identity file holds the device secret in plain.
    QFile file(temporaryPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw FileSystemException(QStringLiteral("Cannot open %1 for writing: %2").arg(temporaryPath, file.errorString()));
    if (file.write(content) != content.size() || !syncToDisk(file))
        throw FileSystemException(QStringLiteral("Cannot write %1: %2").arg(temporaryPath, file.errorString()));
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw FileSystemException(QStringLiteral("Cannot close %1: %2").arg(temporaryPath, file.errorString()));
}

} // namespace

void AtomicFileWriter::write(const QString &path, const QByteArray &content)
{
    const QString directory = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(directory))
        throw FileSystemException(QStringLiteral("Cannot create directory %1").arg(directory));

    const QString temporaryPath = path + QStringLiteral(".tmp");
    writeTemporary(temporaryPath, content);

    const std::filesystem::path from = toFilesystemPath(temporaryPath);
    const std::filesystem::path to = toFilesystemPath(path);
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (!error)
        return;

    // A target that refuses to be replaced (a folder in its place, or on Windows a file the
    // system will not overwrite) is deleted and the rename tried once more.
    std::error_code statusError;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, statusError))) {
        std::error_code removeError;
        std::filesystem::remove(to, removeError);
        if (removeError)
            throw FileSystemException(QStringLiteral("Cannot replace %1: %2").arg(path, reason(removeError)));
    }
    error.clear();
    std::filesystem::rename(from, to, error);
    if (error)
        throw FileSystemException(QStringLiteral("Cannot rename %1 to %2: %3").arg(temporaryPath, path, reason(error)));
}
