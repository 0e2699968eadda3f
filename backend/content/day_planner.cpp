#include "content/day_planner.h"

#include <QSet>

namespace {
// SplitMix64: tiny, well mixed and the same on every platform, unlike the standard
// distributions, so a fixed --today gives the same content everywhere.
quint64 splitMix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

const QDate epoch(2000, 1, 1);

qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
} // namespace

DayPlanner::DayPlanner(int poolSize)
    : m_poolSize(poolSize)
{}

quint64 DayPlanner::noise(QDate day, quint64 salt)
{
    return splitMix(quint64(day.toJulianDay()) * 0x100000001B3ULL ^ splitMix(salt));
}

int DayPlanner::itemCount(QDate day)
{
    return 8 + int(noise(day, 0xC0FFEE) % 13);
}

qint64 DayPlanner::firstPosition(QDate day) const
{
    qint64 position = 0;
    if (day >= epoch) {
        for (QDate d = epoch; d < day; d = d.addDays(1))
            position += itemCount(d);
    } else {
        for (QDate d = day; d < epoch; d = d.addDays(1))
            position -= itemCount(d);
    }
    return position;
}

const QList<int> &DayPlanner::shuffle(qint64 cycle) const
{
    auto it = m_shuffles.find(cycle);
    if (it != m_shuffles.end())
        return *it;
    QList<int> order(m_poolSize);
    for (int i = 0; i < m_poolSize; ++i)
        order[i] = i;
    quint64 state = splitMix(quint64(cycle) ^ 0x5EEDULL);
    for (int i = m_poolSize - 1; i > 0; --i) {
        state = splitMix(state);
        std::swap(order[i], order[int(state % quint64(i + 1))]);
    }
    return *m_shuffles.insert(cycle, order);
}

int DayPlanner::storyAt(qint64 position) const
{
    const qint64 cycle = floorDiv(position, m_poolSize);
    return shuffle(cycle).at(int(position - cycle * m_poolSize));
}

QList<int> DayPlanner::storiesFor(QDate day) const
{
    const int wanted = qMin(itemCount(day), m_poolSize);
    QList<int> chosen;
    QSet<int> seen;
    // At a cycle boundary the next shuffle may repeat a story of this day; skip it.
    for (qint64 position = firstPosition(day); chosen.size() < wanted; ++position) {
        const int story = storyAt(position);
        if (!seen.contains(story)) {
            seen.insert(story);
            chosen.append(story);
        }
    }
    return chosen;
}
