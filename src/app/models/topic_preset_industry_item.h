#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One preset industry the backend offers for subscription. Immutable.
class PresetIndustryItem final
{
public:
    struct Changes
    {
        std::optional<QString> key = {};
        std::optional<QString> name = {};
    };

    PresetIndustryItem() = default;

    // Throws FormatException when a key holds a value of the wrong JSON type. The preset's
    // `keywords` are not used and not read.
    static PresetIndustryItem fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    PresetIndustryItem copyWith(const Changes &changes) const;

    const QString &key() const { return m_key; }
    const QString &name() const { return m_name; }

    bool operator==(const PresetIndustryItem &) const = default;

private:
    QString m_key;
    QString m_name;
};
