#pragma once

#include <QFont>

// The fonts of an item card, derived from the list's font.
struct BriefCardFonts final
{
    explicit BriefCardFonts(const QFont &base);

    static constexpr qreal titleScale = 1.1;
    static constexpr qreal smallScale = 0.9;

    QFont title; // bold, a little larger
    QFont body; // summary, key points, impact
    QFont small; // read mark, translation note, sources
    QFont chip;

    bool operator==(const BriefCardFonts &) const = default;
};
