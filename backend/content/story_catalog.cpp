#include "content/story_catalog.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <stdexcept>

namespace {
const QSet<QString> statuses = {QStringLiteral("verified"), QStringLiteral("single_source"),
                                QStringLiteral("suspicious"), QStringLiteral("pending")};

struct Outlet
{
    QString name;
    QString domain;
    QString path;
};

[[noreturn]] void fail(const QString &where, const QString &reason)
{
    throw std::runtime_error(QString(where + QStringLiteral(": ") + reason).toStdString());
}

QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        fail(path, error.errorString() + QStringLiteral(" at offset ") + QString::number(error.offset));
    if (!document.isObject())
        fail(path, QStringLiteral("top level is not an object"));
    return document.object();
}

QStringList strings(const QJsonValue &value)
{
    QStringList result;
    for (const QJsonValue &element : value.toArray())
        if (element.isString())
            result.append(element.toString());
    return result;
}

Story readStory(const QJsonObject &object, const QString &industry, const QHash<QString, Outlet> &outlets,
                const QString &where)
{
    Story story;
    story.key = object.value(QStringLiteral("key")).toString();
    const QString here = where + QStringLiteral(" story ") + story.key;
    if (story.key.isEmpty())
        fail(where, QStringLiteral("a story without key"));
    story.industry = industry;
    story.language = object.value(QStringLiteral("lang")).toString(QStringLiteral("zh"));
    story.verificationStatus = object.value(QStringLiteral("status")).toString();
    if (!statuses.contains(story.verificationStatus))
        fail(here, QStringLiteral("unknown status"));
    story.confidence = object.value(QStringLiteral("confidence")).toDouble(-1);
    if (story.confidence < 0 || story.confidence > 1)
        fail(here, QStringLiteral("confidence outside 0..1"));
    story.important = object.value(QStringLiteral("important")).toBool();
    story.weight = object.value(QStringLiteral("weight")).toString(QStringLiteral("medium"));
    story.adSuspicion = object.value(QStringLiteral("ad")).toDouble(0.02);
    story.tags = strings(object.value(QStringLiteral("tags")));
    story.entities = strings(object.value(QStringLiteral("entities")));
    for (const QJsonValue &source : object.value(QStringLiteral("sources")).toArray()) {
        const QJsonArray pair = source.toArray();
        const QString outletId = pair.at(0).toString();
        const auto outlet = outlets.constFind(outletId);
        if (outlet == outlets.constEnd() || pair.size() != 2)
            fail(here, QStringLiteral("unknown outlet ") + outletId);
        story.sources.append(
            StorySource{outlet->name, outlet->domain,
                        QStringLiteral("https://") + outlet->domain + outlet->path + pair.at(1).toString()});
    }
    if (story.sources.isEmpty())
        fail(here, QStringLiteral("no sources"));
    story.title = object.value(QStringLiteral("title")).toString();
    story.summary = object.value(QStringLiteral("summary")).toString();
    story.keyPoints = strings(object.value(QStringLiteral("key_points")));
    story.impact = object.value(QStringLiteral("impact")).toString();
    if (story.title.isEmpty() || story.summary.isEmpty() || story.keyPoints.isEmpty())
        fail(here, QStringLiteral("title, summary and key_points are required"));
    if (story.isForeign()) {
        story.titleZh = object.value(QStringLiteral("title_zh")).toString();
        story.summaryZh = object.value(QStringLiteral("summary_zh")).toString();
        story.keyPointsZh = strings(object.value(QStringLiteral("key_points_zh")));
        story.impactZh = object.value(QStringLiteral("impact_zh")).toString();
        if (story.titleZh.isEmpty() || story.summaryZh.isEmpty() || story.keyPointsZh.isEmpty())
            fail(here, QStringLiteral("a foreign story needs its Chinese translation"));
    }
    return story;
}
} // namespace

StoryCatalog StoryCatalog::load(const QString &directory)
{
    StoryCatalog catalog;
    const QDir dir(directory);
    const QString catalogPath = dir.filePath(QStringLiteral("catalog.json"));
    const QJsonObject root = readObject(catalogPath);
    catalog.m_disclaimer = root.value(QStringLiteral("disclaimer")).toString();

    for (const QJsonValue &value : root.value(QStringLiteral("presets")).toArray()) {
        const QJsonObject object = value.toObject();
        Preset preset{object.value(QStringLiteral("key")).toString(), object.value(QStringLiteral("name")).toString(),
                      strings(object.value(QStringLiteral("keywords"))),
                      object.value(QStringLiteral("description")).toString()};
        if (preset.key.isEmpty() || preset.name.isEmpty())
            fail(catalogPath, QStringLiteral("a preset without key or name"));
        catalog.m_presetIndex.insert(preset.key, catalog.m_presets.size());
        catalog.m_presets.append(preset);
    }

    QHash<QString, Outlet> outlets;
    for (const QJsonValue &value : root.value(QStringLiteral("outlets")).toArray()) {
        const QJsonObject object = value.toObject();
        outlets.insert(object.value(QStringLiteral("id")).toString(),
                       Outlet{object.value(QStringLiteral("name")).toString(),
                              object.value(QStringLiteral("domain")).toString(),
                              object.value(QStringLiteral("path")).toString(QStringLiteral("/"))});
    }

    QSet<QString> keys;
    const QDir storyDir(dir.filePath(QStringLiteral("stories")));
    const QStringList files = storyDir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString path = storyDir.filePath(name);
        const QJsonObject file = readObject(path);
        const QString industry = file.value(QStringLiteral("industry")).toString();
        if (!catalog.m_presetIndex.contains(industry))
            fail(path, QStringLiteral("unknown industry ") + industry);
        for (const QJsonValue &value : file.value(QStringLiteral("stories")).toArray()) {
            Story story = readStory(value.toObject(), industry, outlets, path);
            if (keys.contains(story.key))
                fail(path, QStringLiteral("duplicate story key ") + story.key);
            keys.insert(story.key);
            catalog.m_stories.append(std::move(story));
        }
    }
    if (catalog.m_presets.isEmpty() || catalog.m_stories.isEmpty())
        fail(directory, QStringLiteral("no presets or no stories"));
    return catalog;
}

const Preset *StoryCatalog::presetByKey(const QString &key) const
{
    const auto it = m_presetIndex.constFind(key);
    return it == m_presetIndex.constEnd() ? nullptr : &m_presets.at(*it);
}

QString StoryCatalog::industryName(const QString &key) const
{
    const Preset *preset = presetByKey(key);
    return preset ? preset->name : key;
}

QString StoryCatalog::languageName(const QString &language)
{
    if (language == QLatin1String("en"))
        return QStringLiteral("英文");
    if (language == QLatin1String("ja"))
        return QStringLiteral("日文");
    if (language == QLatin1String("zh"))
        return QStringLiteral("中文");
    return language;
}
