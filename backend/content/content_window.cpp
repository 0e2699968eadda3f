#include "content/content_window.h"

#include "content/archive_seeder.h"
#include "service_clock.h"

ContentWindow::ContentWindow(ArchiveSeeder &seeder, const ServiceClock &clock)
    : m_seeder(seeder)
    , m_clock(clock)
{}

QDate ContentWindow::today()
{
    const QDate today = m_clock.today();
    if (today != m_ensured) {
        m_seeder.ensureDays(today.addDays(-pastDays), today);
        m_ensured = today;
    }
    return today;
}
