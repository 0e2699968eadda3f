#include "widgets/verification_chip.h"

#include "style/theme.h"
#include "widgets/brief_card_texts.h"

VerificationChip::VerificationChip(const QString &status, QWidget *parent) : CompactChip(lookFor(status), parent) {}

ChipLook VerificationChip::lookFor(const QString &status)
{
    if (status == QLatin1StringView("verified"))
        return ChipLook(BriefCardTexts::verified, Theme::verifiedGreen, Theme::verifiedGreen,
                        BriefCardTexts::verifiedMeaning);
    if (status == QLatin1StringView("single_source"))
        return ChipLook(BriefCardTexts::singleSource, Theme::singleSourceOrange, Theme::singleSourceOrange,
                        BriefCardTexts::singleSourceMeaning);
    if (status == QLatin1StringView("suspicious"))
        return ChipLook(BriefCardTexts::suspicious, Theme::suspiciousRed, Theme::suspiciousRed,
                        BriefCardTexts::suspiciousMeaning);
    return ChipLook(BriefCardTexts::pending, Theme::pendingGrey, Theme::pendingGrey, BriefCardTexts::pendingMeaning);
}
