#pragma once

#include <QDate>

class ArchiveSeeder;
class ServiceClock;

// "Today" for the content endpoints, with the archive filled for today and the 30 days
// before it. The filling runs once per new day, so a service left running over midnight
// grows a new brief.
class ContentWindow final
{
public:
    static constexpr int pastDays = 30;

    ContentWindow(ArchiveSeeder &seeder, const ServiceClock &clock);

    QDate today();

private:
    ArchiveSeeder &m_seeder;
    const ServiceClock &m_clock;
    QDate m_ensured;
};
