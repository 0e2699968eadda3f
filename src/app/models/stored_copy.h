#pragma once

#include <QDateTime>

// A brief on screen that was read from the local store, not fetched in this run: when the
// backend's answer was fetched, and whether it is the brief of the current day or of an older
// one (the newest the store held). Screens mark such a brief as an offline copy.
struct StoredCopy
{
    QDateTime fetchedAt;
    bool currentDay = true;

    friend bool operator==(const StoredCopy &, const StoredCopy &) = default;
};
