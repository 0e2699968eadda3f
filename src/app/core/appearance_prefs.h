#pragma once

#include <QString>

// How the program looks on this computer: the look chosen on the "我的" page and the size of
// the reading text, in appearance.json in the data folder (owner-only, replaced atomically).
// Kept on the computer only: the backend has no such preference.
class AppearancePrefs final
{
public:
    struct Values
    {
        QString look = QStringLiteral("system"); // as the style layer names its choices
        int textPercent = 100;

        bool operator==(const Values &) const = default;
    };

    // `directory` is the data folder (the program passes DataDir::defaultDirectory()).
    explicit AppearancePrefs(QString directory);

    QString file() const;

    // What the file holds; the default of each value that is missing or not of its type, and of
    // both when the file is missing or unreadable. Never fails.
    Values load() const;
    // Replaces the file, making the folder when missing. Throws FileSystemException.
    void save(const Values &values) const;

private:
    QString m_directory;
};
