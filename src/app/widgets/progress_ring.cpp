#include "widgets/progress_ring.h"

#include "style/ink.h"
#include "widgets/widget_texts.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

ProgressRing::ProgressRing(int diameter, QWidget *parent)
    : QWidget(parent)
    , m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(WidgetTexts::loading);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(1400);
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void ProgressRing::setProgress(std::optional<double> fraction)
{
    if (fraction)
        fraction = std::clamp(*fraction, 0.0, 1.0);
    if (fraction == m_fraction)
        return;
    m_fraction = fraction;
    updateAnimation();
    update();
}

void ProgressRing::setDisc(bool disc)
{
    m_disc = disc;
    update();
}

void ProgressRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateAnimation();
}

void ProgressRing::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateAnimation();
}

void ProgressRing::updateAnimation()
{
    const bool spin = !m_fraction && isVisible();
    if (spin && m_animation.state() != QAbstractAnimation::Running)
        m_animation.start();
    else if (!spin && m_animation.state() != QAbstractAnimation::Stopped)
        m_animation.stop();
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_disc) {
        painter.setPen(QPen(ink(Ink::Border), 1));
        painter.setBrush(ink(Ink::Card));
        painter.drawEllipse(bounds);
    }

    const qreal stroke = std::max(2.0, m_diameter / 12.0);
    const qreal inset = m_disc ? m_diameter * 0.25 : stroke / 2 + 1;
    const QRectF ring = bounds.adjusted(inset, inset, -inset, -inset);
    QPen pen(ink(Ink::Progress), stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    // Qt angles are in 1/16 degree, counter-clockwise from three o'clock.
    if (m_fraction) {
        painter.drawArc(ring, 90 * 16, -int(std::lround(*m_fraction * 360 * 16)));
        return;
    }
    // The arc turns and breathes: its length swings between 30 and 270 degrees.
    const double phase = m_animation.currentValue().toDouble();
    const double span = 30 + 240 * std::abs(std::sin(phase * std::numbers::pi));
    const double start = 90 - phase * 720;
    painter.drawArc(ring, int(std::lround(start * 16)), -int(std::lround(span * 16)));
}
