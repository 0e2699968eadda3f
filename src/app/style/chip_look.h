#pragma once

#include <QColor>
#include <QString>

#include <utility>

// What a compact chip shows: its label and the colours of label and outline.
struct ChipLook final
{
    ChipLook(QString text, QColor textColour, QColor outlineColour)
        : text(std::move(text)), textColour(textColour), outlineColour(outlineColour)
    {
    }

    QString text;
    QColor textColour;
    QColor outlineColour;

    bool operator==(const ChipLook &) const = default;
};
