#pragma once

#include "style/ink.h"

#include <QColor>
#include <QString>

#include <utility>

// What a compact chip shows: its label and the colour roles of label and outline, and what the
// label means (its tooltip, and the description screen readers give), empty when it says
// nothing more than the label. The colours are taken from the palette when the chip is painted.
struct ChipLook final
{
    ChipLook(QString text, Ink textInk, Ink outlineInk, QString description = {})
        : text(std::move(text))
        , textInk(textInk)
        , outlineInk(outlineInk)
        , description(std::move(description))
    {}

    QString text;
    Ink textInk;
    Ink outlineInk;
    QString description;

    QColor textColour() const { return ink(textInk); }
    QColor outlineColour() const { return ink(outlineInk); }

    bool operator==(const ChipLook &) const = default;
};
