#include "pages/brief/brief_card_fonts.h"

#include "widgets/compact_chip.h"

namespace {

QFont scaled(const QFont &base, double factor)
{
    QFont font = base;
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * factor);
    else if (base.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(base.pixelSize() * factor)));
    return font;
}

} // namespace

BriefCardFonts::BriefCardFonts(const QFont &base)
    : title(scaled(base, titleScale))
    , body(base)
    , small(scaled(base, smallScale))
    , chip(CompactChip::chipFont(base))
{
    title.setBold(true);
}
