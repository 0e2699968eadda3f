#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>
#include <optional>

// The service's time. "Today" is the date in China (UTC+8, no daylight saving), or the date
// fixed on the command line for reproducible runs; now() is replaceable for token expiry.
class ServiceClock final
{
public:
    using NowFunction = std::function<QDateTime()>;

    explicit ServiceClock(std::optional<QDate> fixedToday = std::nullopt, NowFunction now = {});

    QDateTime now() const;
    QDate today() const;
    // The text form used in every answer: 2025-01-15T08:30:00+08:00.
    static QString timestamp(const QDateTime &moment);

private:
    std::optional<QDate> m_fixedToday;
    NowFunction m_now;
};
