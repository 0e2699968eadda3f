#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// The folders the file-reading harnesses work in, memory-backed when there is a /dev/shm:
// every input is written to a file, and some are saved again. Also points the user's
// configuration (where the token key lives) into the scratch folder.
class ScratchFolder final
{
public:
    ScratchFolder()
        : m_root(templatePath())
    {
        QDir(m_root.path()).mkpath(QStringLiteral("read"));
        QDir(m_root.path()).mkpath(QStringLiteral("saved"));
        qputenv("XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("config")).toLocal8Bit());
    }

    QString readFolder() const { return m_root.filePath(QStringLiteral("read")); }
    QString savedFolder() const { return m_root.filePath(QStringLiteral("saved")); }
    QString readPath(const QString &name) const { return QDir(readFolder()).filePath(name); }

    // Replaces the file `name` of the read folder with the input.
    bool write(const QString &name, const std::uint8_t *data, std::size_t size) const
    {
        QFile file(readPath(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size);
    }

private:
    static QString templatePath()
    {
        const QString shm = QStringLiteral("/dev/shm");
        return (QFileInfo(shm).isWritable() ? shm : QDir::tempPath()) + QStringLiteral("/tidewell-fuzz-XXXXXX");
    }

    QTemporaryDir m_root;
};

// The start of a harness that reads files (its LLVMFuzzerInitialize): the application object
// the code under test needs and one scratch folder, both kept until the process ends.
inline ScratchFolder *startFileHarness(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static ScratchFolder scratch;
    return &scratch;
}
