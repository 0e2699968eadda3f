#pragma once

#include <QByteArray>
#include <QString>

// An installer the stand-in backend hands out under /download/ (--windows-installer FILE), so
// that the update check's download button leads to a real file.
struct WindowsInstaller
{
    QString fileName; // served under its own name: /download/<fileName>
    QByteArray bytes;

    // The version in a name of the form Tidewell-<version>-setup.exe, else empty.
    QString versionFromName() const;

    // Reads the file. Its name must be letters, digits, '.', '-' and '_' ending in ".exe";
    // throws std::runtime_error naming the file and the reason otherwise.
    static WindowsInstaller load(const QString &path);
};
