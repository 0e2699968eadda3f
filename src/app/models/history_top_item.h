#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One of the top items listed on a day of the history. Immutable.
class HistoryTopItem final
{
public:
    struct Changes
    {
        std::optional<QString> title = {};
        std::optional<bool> isImportant = {};
    };

    HistoryTopItem() = default;

    // Throws FormatException when a key holds a value of the wrong JSON type.
    static HistoryTopItem fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    HistoryTopItem copyWith(const Changes &changes) const;

    const QString &title() const { return m_title; }
    bool isImportant() const { return m_isImportant; }

    bool operator==(const HistoryTopItem &) const = default;

private:
    QString m_title;
    bool m_isImportant = false;
};
