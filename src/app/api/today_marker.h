#pragma once

#include "core/account_key.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>

#include <optional>

// The small file beside an account's entries that names the day of the last answer for
// "today" and when it was fetched, so that the start reads that one entry and no other.
// A marker that is damaged, of another version or of another account reads as none.
struct TodayMarker
{
    QDate day;
    QDateTime fetchedAt;

    QByteArray encode(const AccountKey &account) const;
    static std::optional<TodayMarker> decode(QByteArrayView bytes, const AccountKey &account);
};
