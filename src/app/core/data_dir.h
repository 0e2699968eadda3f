#pragma once

#include <QString>

// The per-user data folder that holds the credential files and the onboarding marker.
class DataDir final
{
public:
    // APPDATA, else LOCALAPPDATA, else (Windows) the working directory or (elsewhere) the XDG
    // data home, followed by the folder "Tidewell". A variable that is set but empty counts as
    // not set. Nothing is created here.
    static QString defaultDirectory();

    // directory + the platform's separator + name.
    static QString filePath(const QString &directory, const QString &name);
    // Makes `directory` when it is missing: owner-only, since it holds the user's own files
    // (folders above it, when missing, as the system makes them). Throws FileSystemException.
    static void ensureExists(const QString &directory);
};
