#include "widgets/verification_chip.h"

#include "style/ink.h"
#include "widgets/brief_card_texts.h"

VerificationChip::VerificationChip(const QString &status, QWidget *parent)
    : CompactChip(lookFor(status), parent)
{}

ChipLook VerificationChip::lookFor(const QString &status)
{
    if (status == QLatin1StringView("verified"))
        return ChipLook(BriefCardTexts::verified, Ink::Verified, Ink::Verified, BriefCardTexts::verifiedMeaning);
    if (status == QLatin1StringView("single_source"))
        return ChipLook(BriefCardTexts::singleSource, Ink::SingleSource, Ink::SingleSource,
                        BriefCardTexts::singleSourceMeaning);
    if (status == QLatin1StringView("suspicious"))
        return ChipLook(BriefCardTexts::suspicious, Ink::Suspicious, Ink::Suspicious,
                        BriefCardTexts::suspiciousMeaning);
    return ChipLook(BriefCardTexts::pending, Ink::Pending, Ink::Pending, BriefCardTexts::pendingMeaning);
}
