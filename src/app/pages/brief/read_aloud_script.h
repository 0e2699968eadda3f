#pragma once

#include "models/brief_item.h"

#include <QString>
#include <QStringList>

// What is read aloud of an item, cut into pieces of about a sentence each, so that pausing and
// skipping act at once and a new speed or voice starts with the next piece. Pure.
class ReadAloudScript final
{
public:
    // The card in the language it is shown in: displayTitle, the badges as words once
    // ("重要，已核实，多信源。"), displaySummary, then every displayKeyPoints entry.
    static QStringList card(const BriefItem &item);
    // The item as received, for a translated item's original: title, summary, key points.
    static QStringList original(const BriefItem &item);

    // The important and verification badges as words, ending in a full stop.
    static QString badgeWords(const BriefItem &item);
    // `text` without web addresses (http://…, https://…, www.…).
    static QString withoutAddresses(const QString &text);
    // Cuts `text` after each sentence's end (。！？；!?; a full stop before a space or the end,
    // a line break), joins bits too short to stand alone to their neighbour and cuts a very long
    // sentence at its commas. Pieces without a letter or digit are dropped.
    static QStringList pieces(const QString &text);

    // Pieces shorter than this join the next one (or the one before, at the end).
    static constexpr int shortPiece = 6;
    // Sentences longer than this are cut at commas.
    static constexpr int longPiece = 120;
};
