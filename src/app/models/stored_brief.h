#pragma once

#include "models/daily_brief.h"

#include <QDateTime>

// One entry of the local store: a brief as the backend answered it, and when that answer was
// fetched.
struct StoredBrief
{
    DailyBrief brief;
    QDateTime fetchedAt;
};
