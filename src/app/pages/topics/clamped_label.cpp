#include "pages/topics/clamped_label.h"

#include "widgets/clamped_text.h"

#include <QPainter>

ClampedLabel::ClampedLabel(int maxLines, QWidget *parent) : QLabel(parent), m_maxLines(maxLines)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QStringList ClampedLabel::shownLines() const
{
    return ClampedText(text(), font(), width(), m_maxLines).shownLines();
}

int ClampedLabel::heightForWidth(int width) const
{
    return ClampedText(text(), font(), width, m_maxLines).height();
}

QSize ClampedLabel::sizeHint() const
{
    return {200, fontMetrics().lineSpacing()};
}

QSize ClampedLabel::minimumSizeHint() const
{
    return {40, fontMetrics().lineSpacing()};
}

void ClampedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    ClampedText(text(), font(), width(), m_maxLines).draw(painter, QPointF(0, 0));
}
