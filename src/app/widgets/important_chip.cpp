#include "widgets/important_chip.h"

#include "style/ink.h"
#include "widgets/brief_card_texts.h"

ImportantChip::ImportantChip(QWidget *parent)
    : CompactChip(importantLook(), parent)
{}

ChipLook ImportantChip::importantLook()
{
    return ChipLook(BriefCardTexts::important, Ink::Important, Ink::Important, BriefCardTexts::importantMeaning);
}
