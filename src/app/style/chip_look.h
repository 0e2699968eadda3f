#pragma once

#include <QColor>
#include <QString>

#include <utility>

// What a compact chip shows: its label and the colours of label and outline, and what the
// label means (its tooltip, and the description screen readers give), empty when it says
// nothing more than the label.
struct ChipLook final
{
    ChipLook(QString text, QColor textColour, QColor outlineColour, QString description = {})
        : text(std::move(text)), textColour(textColour), outlineColour(outlineColour),
          description(std::move(description))
    {
    }

    QString text;
    QColor textColour;
    QColor outlineColour;
    QString description;

    bool operator==(const ChipLook &) const = default;
};
