#include "widgets/compact_chip.h"

#include "widgets/accessible_factory.h"

#include "style/relative_font.h"
#include "style/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

CompactChip::CompactChip(const QString &text, QWidget *parent)
    : CompactChip(plainLook(text), parent)
{}

CompactChip::CompactChip(ChipLook look, QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look))
{
    // A chip is a short piece of text, not a container: screen readers read it as one.
    installAccessibleFactory<CompactChip, AccessibleWithRole<QAccessible::StaticText>>();

    // Smaller than the text around it, and following it.
    RelativeFont::set(*this, chipScale);
    setAccessibleName(m_look.text);
    setAccessibleDescription(m_look.description);
    setToolTip(m_look.description);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CompactChip::sizeHint() const
{
    return sizeFor(m_look.text, font());
}

QSize CompactChip::minimumSizeHint() const
{
    return sizeHint();
}

ChipLook CompactChip::plainLook(const QString &text)
{
    return ChipLook(text, Ink::Secondary, Ink::Border);
}

QFont CompactChip::chipFont(const QFont &base)
{
    // The size RelativeFont keeps a chip widget at, for chips painted into a card.
    return RelativeFont::sized(base, base, chipScale);
}

QSize CompactChip::sizeFor(const QString &text, const QFont &chipFont)
{
    // The exact advance rounded up, so the label is never elided at its own size; one pixel of
    // outline on each side.
    const QFontMetricsF metrics(chipFont);
    return {qCeil(metrics.horizontalAdvance(text)) + 2 * horizontalPadding + 2,
            qCeil(metrics.height()) + 2 * verticalPadding + 2};
}

void CompactChip::paint(QPainter &painter, const QRect &rect, const ChipLook &look, const QFont &chipFont)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Half-pixel inset so the one-pixel outline lands on whole pixels.
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(look.outlineColour(), 1));
    painter.setBrush(ink(Ink::Chip));
    painter.drawRoundedRect(box, Theme::chipRadius, Theme::chipRadius);

    painter.setFont(chipFont);
    painter.setPen(look.textColour());
    const QRect textRect = rect.adjusted(horizontalPadding + 1, 0, -horizontalPadding - 1, 0);
    const QFontMetricsF metrics(chipFont);
    const QString shown = metrics.horizontalAdvance(look.text) <= textRect.width()
                              ? look.text
                              : metrics.elidedText(look.text, Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

void CompactChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect(), m_look, font());
}

void CompactChip::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
