#pragma once

#include "core/account_key.h"
#include "models/stored_brief.h"

#include <QFuture>
#include <QString>

#include <optional>

// What the local store holds for the start, read on a worker thread while the window is
// built: the account in force as the local files tell it (a stored e-mail session that opens,
// else the device identity; none on a first start) and that account's last answer for today.
// Only that one entry is read.
class StoredBriefAtStart final
{
public:
    struct Outcome
    {
        AccountKey account;
        std::optional<StoredBrief> today;
    };

    static Outcome read(const QString &dataDirectory);
    static QFuture<Outcome> readInBackground(QString dataDirectory);
};
