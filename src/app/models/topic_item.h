#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// One subscription topic of the user: a preset industry or a custom keyword topic. Immutable.
class TopicItem final
{
public:
    // Fields to replace in copyWith; a set description always means "this text".
    struct Changes
    {
        std::optional<QString> id = {};
        std::optional<QString> name = {};
        std::optional<QStringList> keywords = {};
        std::optional<bool> isPreset = {};
        std::optional<bool> enabled = {};
        std::optional<QString> description = {};
    };

    TopicItem() = default;

    // Throws FormatException when a key holds a value of the wrong JSON type.
    static TopicItem fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    TopicItem copyWith(const Changes &changes) const;

    const QString &id() const { return m_id; }
    // A topic made from a preset carries the preset's name.
    const QString &name() const { return m_name; }
    const QStringList &keywords() const { return m_keywords; }
    bool isPreset() const { return m_isPreset; }
    bool enabled() const { return m_enabled; }
    const std::optional<QString> &description() const { return m_description; }

    bool operator==(const TopicItem &) const = default;

private:
    QString m_id;
    QString m_name;
    QStringList m_keywords;
    bool m_isPreset = false;
    bool m_enabled = true;
    std::optional<QString> m_description;
};
