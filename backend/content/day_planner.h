#pragma once

#include <QDate>
#include <QHash>
#include <QList>

// Decides, without any stored state, which stories of the pool make up the brief of a day.
// The days walk through an endless sequence of shuffles of the pool, each day taking the next
// 8 to 20 stories, so that neighbouring days never repeat a story and the same date always
// gives the same brief.
class DayPlanner final
{
public:
    explicit DayPlanner(int poolSize);

    static int itemCount(QDate day);
    // Indices into the pool, no index twice.
    QList<int> storiesFor(QDate day) const;
    // A stable pseudo-random number for a day and a salt (used for times of day and the like).
    static quint64 noise(QDate day, quint64 salt);

private:
    qint64 firstPosition(QDate day) const;
    int storyAt(qint64 position) const;
    const QList<int> &shuffle(qint64 cycle) const;

    int m_poolSize;
    mutable QHash<qint64, QList<int>> m_shuffles;
};
