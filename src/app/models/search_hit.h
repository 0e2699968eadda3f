#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One article found by the cloud search. Immutable.
class SearchHit final
{
public:
    struct Changes
    {
        std::optional<QString> id = {};
        std::optional<QString> title = {};
        std::optional<QString> summary = {};
        std::optional<QString> sourceName = {};
        std::optional<QString> url = {};
        std::optional<QString> publishedAt = {};
    };

    SearchHit() = default;

    // Throws FormatException when a key holds a value of the wrong JSON type.
    static SearchHit fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    SearchHit copyWith(const Changes &changes) const;

    const QString &id() const { return m_id; }
    const QString &title() const { return m_title; }
    const QString &summary() const { return m_summary; }
    const QString &sourceName() const { return m_sourceName; }
    const QString &url() const { return m_url; }
    const QString &publishedAt() const { return m_publishedAt; }

    // The first ten characters of the publication time; a shorter text stays as it is.
    QString displayDate() const;

    bool operator==(const SearchHit &) const = default;

private:
    QString m_id;
    QString m_title;
    QString m_summary;
    QString m_sourceName;
    QString m_url;
    QString m_publishedAt;
};
