#pragma once

#include "models/daily_brief.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The compact binary form of a DailyBrief that the local store keeps: every field of the brief
// and its items, texts as UTF-16 in one block per item (read back with a single copy into the
// block the item's texts share, see PackedTexts), and a table of where each item starts, so
// that a long brief is read on several cores. Little-endian throughout; nothing is parsed as
// text. Reading checks every length and count against the bytes at hand: damaged bytes give
// none, never a partial brief.
class BriefCodec final
{
public:
    // Changes whenever the form does; a reader of one version reads no other.
    static constexpr quint32 kFormatVersion = 1;

    static QByteArray encode(const DailyBrief &brief);
    static std::optional<DailyBrief> decode(QByteArrayView bytes);
};
