#include "widgets/brief_card_content.h"

#include "widgets/brief_card_texts.h"
#include "widgets/compact_chip.h"
#include "widgets/important_chip.h"
#include "widgets/verification_chip.h"

#include <cmath>

BriefCardContent::BriefCardContent(const BriefItem &item)
    : title(item.displayTitle())
    , summary(item.displaySummary())
    , keyPoints(item.displayKeyPoints())
    , sourcesLine(BriefCardTexts::sourcesPrefix + item.sourceDomains().join(BriefCardTexts::sourcesSeparator))
{
    if (item.isRead())
        readMark = BriefCardTexts::readMark;
    if (item.hasTranslation())
        translationNote = BriefCardTexts::machineTranslated;

    if (item.isImportant())
        badges.append(ImportantChip::importantLook());
    badges.append(VerificationChip::lookFor(item.verificationStatus()));
    badges.append(confidenceLook(item.confidence()));
    if (item.isForeign())
        badges.append(CompactChip::plainLook(sourceLanguageLabel(item.sourceLanguageName())));

    // The card shows the impact as received, even when a Chinese one exists.
    if (item.impact() && !item.impact()->isEmpty())
        impactLine = BriefCardTexts::impactPrefix + *item.impact();
}

QString BriefCardContent::accessibleText() const
{
    QStringList lines{title, readMark.isEmpty() ? BriefCardTexts::unreadMark : readMark};
    if (!translationNote.isEmpty())
        lines.append(translationNote);
    for (const ChipLook &badge : badges)
        lines.append(badge.text);
    if (!summary.isEmpty())
        lines.append(summary);
    for (const QString &point : keyPoints)
        lines.append(BriefCardTexts::bullet + QLatin1Char(' ') + point);
    if (!impactLine.isEmpty())
        lines.append(impactLine);
    lines.append(sourcesLine);
    return lines.join(QLatin1Char('\n'));
}

QString BriefCardContent::accessibleDescription() const
{
    QStringList lines;
    for (const ChipLook &badge : badges)
        if (!badge.description.isEmpty())
            lines.append(badge.description);
    return lines.join(QLatin1Char('\n'));
}

ChipLook BriefCardContent::confidenceLook(double confidence)
{
    ChipLook look = CompactChip::plainLook(confidenceLabel(confidence));
    const double percent = std::round(confidence * 100.0);
    const QString &level = percent >= BriefCardTexts::confidenceHighFrom     ? BriefCardTexts::confidenceHigh
                           : percent >= BriefCardTexts::confidenceMediumFrom ? BriefCardTexts::confidenceMedium
                                                                             : BriefCardTexts::confidenceLow;
    look.description = BriefCardTexts::confidenceMeaning + level;
    return look;
}

QString BriefCardContent::confidenceLabel(double confidence)
{
    // std::round takes halves away from zero; formatting the rounded double (instead of
    // converting it to an integer) stays defined for any value the backend may send.
    double percent = std::round(confidence * 100.0);
    if (percent == 0)
        percent = 0; // no "-0"
    return BriefCardTexts::confidencePrefix + QString::number(percent, 'f', 0) + BriefCardTexts::confidenceSuffix;
}

QString BriefCardContent::sourceLanguageLabel(const QString &languageName)
{
    return BriefCardTexts::sourceLanguagePrefix + languageName;
}
