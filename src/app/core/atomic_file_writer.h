#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// Replaces a file's content so that a crash leaves either the old or the new content: the text
// goes to a temporary file of a name of its own beside it, is flushed to disk and then renamed
// over the file. The temporary file is created exclusively (never through a link put in its
// place) and owner-only from its first byte; two overlapping saves never share one. Should the
// system refuse the rename, the old file is deleted and the rename tried again; a crash between
// the two leaves only the complete temporary file, which readers take (JsonFile). A save
// removes the temporary files that earlier saves left behind once they are stale.
class AtomicFileWriter final
{
public:
    // Creates the file's folder with any missing parents; a new file is readable and writable by
    // its owner only. When the rename is refused, the
    // existing target is deleted and the rename tried once more. Throws FileSystemException
    // (naming the path and the reason, never the content) when a step fails.
    static void write(const QString &path, const QByteArray &content);

    // A temporary file not written to for this long belongs to no save under way (a save takes
    // milliseconds): a later save of the file removes it. Younger ones may be another
    // program's, still being written, and stay.
    static constexpr std::chrono::minutes staleAfter{5};

    // A fresh name beside `path` for one save's temporary file.
    static QString newTemporaryPath(const QString &path);
    // The temporary files that saves of `path` left behind, newest first.
    static QStringList leftTemporaries(const QString &path);
};
