#include "core/atomic_file_writer.h"

#include "core/data_dir.h"
#include "core/tidewell_exception.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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
    // Created exclusively (never through a link in its place), owner-only from the start: the
    // identity file holds the device secret in plain.
    QFile file(temporaryPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw FileSystemException(
            QStringLiteral("Cannot open %1 for writing: %2").arg(temporaryPath, file.errorString()));
    const auto fail = [&file, &temporaryPath](const QString &what) {
        const QString why = file.errorString();
        file.close();
        QFile::remove(temporaryPath);
        return FileSystemException(what.arg(temporaryPath, why));
    };
    if (file.write(content) != content.size() || !syncToDisk(file))
        throw fail(QStringLiteral("Cannot write %1: %2"));
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw fail(QStringLiteral("Cannot close %1: %2"));
}

// What interrupted saves left beside the file, and only that: a temporary file written to of
// late may be another program's save under way, which would fail were it taken away.
void removeLeftovers(const QString &path)
{
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(
        -std::chrono::duration_cast<std::chrono::seconds>(AtomicFileWriter::staleAfter).count());
    for (const QString &left : AtomicFileWriter::leftTemporaries(path)) {
        if (QFileInfo(left).lastModified().toUTC() < staleBefore)
            QFile::remove(left);
    }
}

} // namespace

QString AtomicFileWriter::newTemporaryPath(const QString &path)
{
    return path + QStringLiteral(".tmp-") + QString::number(QRandomGenerator::system()->generate64(), 16);
}

QStringList AtomicFileWriter::leftTemporaries(const QString &path)
{
    const QFileInfo target(path);
    const QFileInfoList found = target.dir().entryInfoList({target.fileName() + QStringLiteral(".tmp*")},
                                                           QDir::Files | QDir::Hidden | QDir::System, QDir::Time);
    QStringList paths;
    for (const QFileInfo &file : found)
        paths.append(file.filePath());
    return paths;
}

void AtomicFileWriter::write(const QString &path, const QByteArray &content)
{
    DataDir::ensureExists(QFileInfo(path).absolutePath());

    const QString temporaryPath = newTemporaryPath(path);
    writeTemporary(temporaryPath, content);

    const std::filesystem::path from = toFilesystemPath(temporaryPath);
    const std::filesystem::path to = toFilesystemPath(path);
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (!error) {
        removeLeftovers(path);
        return;
    }

    // A target that refuses to be replaced (a folder in its place, or on Windows a file the
    // system will not overwrite) is deleted and the rename tried once more.
    std::error_code statusError;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, statusError))) {
        std::error_code removeError;
        std::filesystem::remove(to, removeError);
        if (removeError) {
            QFile::remove(temporaryPath); // the old file stays as it was
            throw FileSystemException(QStringLiteral("Cannot replace %1: %2").arg(path, reason(removeError)));
        }
    }
    error.clear();
    std::filesystem::rename(from, to, error);
    // The old file is gone: the temporary file is kept, the only copy, for readers to take.
    if (error)
        throw FileSystemException(QStringLiteral("Cannot rename %1 to %2: %3").arg(temporaryPath, path, reason(error)));
    removeLeftovers(path);
}
