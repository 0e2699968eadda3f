#pragma once

#include "core/account_key.h"
#include "models/stored_brief.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>

#include <optional>

// The file of one entry of the local store: a fixed header (a magic, the form's version, the
// account and the day it belongs to, when it was fetched, the payload's size and checksum) and
// the brief in BriefCodec's form. A file that is damaged, truncated, of another version, or
// names another account or day than the one it is read for reads as none.
class StoredBriefFile final
{
public:
    static constexpr qsizetype kHeaderSize = 64;

    static QByteArray encode(const AccountKey &account, QDate day, const StoredBrief &entry);
    static std::optional<StoredBrief> decode(QByteArrayView bytes, const AccountKey &account, QDate day);
    // When the entry was fetched, from its header alone (for pruning); none when the header is
    // not one of this version's.
    static std::optional<QDateTime> fetchedAt(QByteArrayView header);
};
