#include "pages/brief/brief_card_fonts.h"

#include "style/relative_font.h"
#include "widgets/compact_chip.h"

BriefCardFonts::BriefCardFonts(const QFont &base)
    : title(RelativeFont::sized(base, base, titleScale))
    , body(base)
    , small(RelativeFont::sized(base, base, smallScale))
    , chip(CompactChip::chipFont(base))
{
    title.setBold(true);
}
