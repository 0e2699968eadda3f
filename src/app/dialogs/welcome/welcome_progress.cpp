#include "dialogs/welcome/welcome_progress.h"

#include "dialogs/welcome/welcome_texts.h"
#include "style/ink.h"

#include <QPainter>

namespace T = WelcomeTexts;

namespace {

constexpr int kCurrentLength = 20;
constexpr int kOtherLength = 6;
constexpr int kThickness = 3;
constexpr int kGap = 6;

} // namespace

WelcomeProgress::WelcomeProgress(int count, QWidget *parent)
    : QWidget(parent)
    , m_count(count)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCurrent(0);
}

void WelcomeProgress::setCurrent(int index)
{
    m_current = index;
    setAccessibleName(T::pagePrefix + QString::number(index + 1) + T::pageSeparator + QString::number(m_count)
                      + T::pageSuffix);
    update();
}

QSize WelcomeProgress::sizeHint() const
{
    const int length = m_count > 0 ? kCurrentLength + (m_count - 1) * (kOtherLength + kGap) : 0;
    // Taller than the bars, so that the row lines up with the text button beside it.
    return {length, kThickness * 4};
}

void WelcomeProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal top = (height() - kThickness) / 2.0;
    qreal left = 0;
    for (int i = 0; i < m_count; ++i) {
        const bool current = i == m_current;
        const qreal length = current ? kCurrentLength : kOtherLength;
        painter.setBrush(ink(current ? Ink::Heading : Ink::WelcomeStep));
        painter.drawRoundedRect(QRectF(left, top, length, kThickness), kThickness / 2.0, kThickness / 2.0);
        left += length + kGap;
    }
}
