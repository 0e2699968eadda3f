#include "pages/topics/clamped_label.h"

#include "widgets/clamped_text.h"

#include <QPainter>

ClampedLabel::ClampedLabel(int maxLines, QWidget *parent)
    : QLabel(parent)
    , m_maxLines(maxLines)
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
    if (width != m_measuredWidth || text() != m_measuredText) {
        m_measuredHeight = ClampedText(text(), font(), width, m_maxLines).height();
        m_measuredWidth = width;
        m_measuredText = text();
    }
    return m_measuredHeight;
}

void ClampedLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_measuredWidth = -1;
    QLabel::changeEvent(event);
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
