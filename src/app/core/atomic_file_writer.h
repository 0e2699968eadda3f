#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file's content so that a crash leaves either the old or the new content: the text
// goes to path + ".tmp", is flushed to disk and then renamed over the file. The temporary name
// is fixed, so two overlapping writes of one file are not supported.
class AtomicFileWriter final
{
public:
    // Creates the file's folder with any missing parents; a new file is readable and writable by
    // its owner only. When the rename is refused, the
    // existing target is deleted and the rename tried once more. Throws FileSystemException
    // (naming the path and the reason, never the content) when a step fails.
    static void write(const QString &path, const QByteArray &content);
};
