#include "service_clock.h"

#include <QTimeZone>

namespace {
const QTimeZone chinaTime(8 * 3600);
}

ServiceClock::ServiceClock(std::optional<QDate> fixedToday, NowFunction now)
    : m_fixedToday(fixedToday)
    , m_now(std::move(now))
{}

QDateTime ServiceClock::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTimeUtc();
}

QDate ServiceClock::today() const
{
    if (m_fixedToday)
        return *m_fixedToday;
    return now().toTimeZone(chinaTime).date();
}

QString ServiceClock::timestamp(const QDateTime &moment)
{
    return moment.toTimeZone(chinaTime).toString(Qt::ISODate);
}
