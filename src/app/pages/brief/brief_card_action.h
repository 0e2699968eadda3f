#pragma once

#include <QString>

class BriefCardLayout;
class QPainter;

// The action a card offers besides opening it (朗读): its label, whether it can be used now,
// and its tooltip (what it does, or why it cannot). Painted by the card's delegate in the box
// its layout gives; no widget per row.
struct BriefCardAction final
{
    QString label;
    bool enabled = true;
    QString tooltip;

    bool isShown() const { return !label.isEmpty(); }

    // Paints the action into layout.actionRect(): an icon and the label in the accent colour,
    // a tint under the mouse, an outline while the card has the keyboard focus (the key acts on
    // it then), greyed when it cannot be used.
    void paint(QPainter &painter, const BriefCardLayout &layout, bool hovered, bool cardFocused) const;
    // The mark of the card being read: a bar of the accent colour along its left edge.
    static void paintReadingMark(QPainter &painter, const BriefCardLayout &layout);

    friend bool operator==(const BriefCardAction &, const BriefCardAction &) = default;
};
