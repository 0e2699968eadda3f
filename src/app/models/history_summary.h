#pragma once

#include "models/history_day.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The backend's summary of the last days, with one entry per day. Immutable.
class HistorySummary final
{
public:
    struct Changes
    {
        std::optional<QString> startDate = {};
        std::optional<QString> endDate = {};
        std::optional<qint64> windowDays = {};
        std::optional<QString> headline = {};
        std::optional<QStringList> keyPoints = {};
        std::optional<QString> method = {};
        std::optional<QList<HistoryDay>> days = {};
    };

    HistorySummary() = default;

    // Throws FormatException when a key holds a value of the wrong JSON type; unlike an
    // item's key points, `key_points` here must be an array when present.
    static HistorySummary fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    HistorySummary copyWith(const Changes &changes) const;

    const QString &startDate() const { return m_startDate; }
    const QString &endDate() const { return m_endDate; }
    qint64 windowDays() const { return m_windowDays; }
    const QString &headline() const { return m_headline; }
    const QStringList &keyPoints() const { return m_keyPoints; }
    const QString &method() const { return m_method; }
    const QList<HistoryDay> &days() const { return m_days; }

    bool hasContent() const { return !m_days.isEmpty(); }

    bool operator==(const HistorySummary &) const = default;

private:
    QString m_startDate;
    QString m_endDate;
    qint64 m_windowDays = 30;
    QString m_headline;
    QStringList m_keyPoints;
    QString m_method = QStringLiteral("rule-based");
    QList<HistoryDay> m_days;
};
