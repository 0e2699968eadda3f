#pragma once

#include "content/preset.h"
#include "content/story.h"

#include <QHash>
#include <QList>
#include <QString>

// The sample content: preset industries, news outlets and the story pool, read from the seed
// folder (built into the binary as the resource folder ":/seed").
class StoryCatalog final
{
public:
    // Reads catalog.json and every stories/*.json of the folder. Throws std::runtime_error
    // naming the file and the story when something is missing or malformed.
    static StoryCatalog load(const QString &directory);

    const QList<Preset> &presets() const { return m_presets; }
    const QList<Story> &stories() const { return m_stories; }
    QString disclaimer() const { return m_disclaimer; }
    const Preset *presetByKey(const QString &key) const;
    QString industryName(const QString &key) const;
    static QString languageName(const QString &language);

private:
    QList<Preset> m_presets;
    QList<Story> m_stories;
    QString m_disclaimer;
    QHash<QString, qsizetype> m_presetIndex;
};
