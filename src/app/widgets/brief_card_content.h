#pragma once

#include "models/brief_item.h"
#include "style/chip_look.h"

#include <QList>
#include <QString>
#include <QStringList>

// Everything an item's card says, in reading order, before any geometry: the data half of the
// card (the layout measures it, the delegate paints it). An empty text means the part is absent.
struct BriefCardContent final
{
    explicit BriefCardContent(const BriefItem &item);

    QString title; // displayTitle, bold
    QString readMark; // "已读" when the backend reports the item read
    QString translationNote; // only for machine-translated items
    QList<ChipLook> badges; // important, verification, confidence, source language
    QString summary; // displaySummary
    QStringList keyPoints; // displayKeyPoints, one bulleted line each
    QString impactLine; // "影响分析：" + the impact as received (not the Chinese one)
    QString sourcesLine; // "信源：" + domains joined with " / ", always present

    // The card's texts in reading order, one per line, for screen readers; the read state is
    // said either way ("已读" or "未读").
    QString accessibleText() const;
    // What the badges mean, one badge per line, for screen readers.
    QString accessibleDescription() const;

    // "置信度 " + the confidence in percent, rounded half away from zero.
    static QString confidenceLabel(double confidence);
    // The confidence badge: its label, and what the confidence and its level mean.
    static ChipLook confidenceLook(double confidence);
    // "原文：" + the source language name.
    static QString sourceLanguageLabel(const QString &languageName);
};
