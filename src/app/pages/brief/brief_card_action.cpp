#include "pages/brief/brief_card_action.h"

#include "pages/brief/brief_card_layout.h"
#include "style/theme.h"
#include "widgets/painted_icon.h"

#include <QPainter>
#include <QPainterPath>

void BriefCardAction::paint(QPainter &painter, const BriefCardLayout &layout, bool hovered, bool cardFocused) const
{
    const QRect box = layout.actionRect();
    if (box.isEmpty())
        return;
    const QColor colour = enabled ? ink(Ink::AccentText) : PaintedIcon::faded(ink(Ink::Secondary));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    if (enabled && hovered) {
        QColor tint = ink(Ink::Accent);
        tint.setAlphaF(0.10f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(shape, box.height() / 2.0, box.height() / 2.0);
    }
    if (cardFocused) {
        painter.setPen(QPen(colour, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(shape, box.height() / 2.0, box.height() / 2.0);
    }
    PaintedIcon::paint(painter, IconShape::Speaker, QRectF(layout.actionIconRect()), colour);
    painter.setPen(colour);
    const QRect text = box.adjusted(BriefCardLayout::actionPadding + BriefCardLayout::actionIconSize + 4, 0,
                                    -BriefCardLayout::actionPadding, 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(label, Qt::ElideRight, text.width()));
    painter.restore();
}

void BriefCardAction::paintReadingMark(QPainter &painter, const BriefCardLayout &layout)
{
    const QRectF card(layout.cardRect());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Inside the card's rounded corner: clipped to the card's shape.
    QPainterPath outline;
    outline.addRoundedRect(card, Theme::cardRadius, Theme::cardRadius);
    painter.setClipPath(outline);
    painter.fillRect(QRectF(card.left(), card.top(), 5, card.height()), ink(Ink::Accent));
    painter.restore();
}
