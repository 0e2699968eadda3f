#include "widgets/pull_to_refresh.h"

#include "widgets/progress_ring.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kRingDiameter = 40;
constexpr int kRestOffset = 16; // gap between the top edge and the ring while refreshing
constexpr qreal kDragFactor = 0.5; // pull per pixel of mouse drag
constexpr qreal kWheelNotchPull = 40; // pull per wheel notch (120 eighths of a degree)
constexpr int kWheelRestMs = 300;

} // namespace

PullToRefresh::PullToRefresh(QAbstractScrollArea *area)
    : QObject(area)
    , m_area(area)
    , m_indicator(new ProgressRing(kRingDiameter, area))
{
    m_indicator->setDisc(true);
    m_indicator->hide();
    m_area->installEventFilter(this);
    m_area->viewport()->installEventFilter(this);
    m_wheelRest.setSingleShot(true);
    m_wheelRest.setInterval(kWheelRestMs);
    connect(&m_wheelRest, &QTimer::timeout, this, [this] {
        if (!m_refreshing && !m_dragging)
            setPull(0);
    });
}

void PullToRefresh::setRefreshing(bool refreshing)
{
    m_refreshing = refreshing;
    m_wheelRest.stop();
    if (refreshing) {
        m_indicator->setProgress(std::nullopt);
        placeIndicator();
        m_indicator->show();
        m_indicator->raise();
    } else {
        setPull(0);
    }
}

bool PullToRefresh::atTop() const
{
    const QScrollBar *bar = m_area->verticalScrollBar();
    return bar->value() <= bar->minimum();
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area) {
        if (event->type() == QEvent::Resize)
            placeIndicator();
        return false;
    }
    switch (event->type()) {
    case QEvent::Wheel:
        return wheel(event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return mouse(event);
    default:
        return false;
    }
}

bool PullToRefresh::wheel(QEvent *event)
{
    if (m_refreshing || m_dragging)
        return false;
    const auto *wheelEvent = static_cast<QWheelEvent *>(event);
    const qreal delta = !wheelEvent->pixelDelta().isNull() ? wheelEvent->pixelDelta().y()
                                                           : wheelEvent->angleDelta().y() * kWheelNotchPull / 120;
    if (m_pull > 0) {
        setPull(m_pull + delta);
    } else if (delta > 0 && atTop() && !(m_lastScroll.isValid() && m_lastScroll.elapsed() < kWheelRestMs)) {
        setPull(delta);
    } else {
        if (delta != 0 && !atTop())
            m_lastScroll.restart();
        return false;
    }
    if (m_pull >= kTriggerDistance)
        trigger();
    else
        m_wheelRest.start();
    return true;
}

bool PullToRefresh::mouse(QEvent *event)
{
    const auto *mouseEvent = static_cast<QMouseEvent *>(event);
    const QPoint pos = mouseEvent->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressedAtTop = mouseEvent->button() == Qt::LeftButton && !m_refreshing && atTop();
        m_pressPos = pos;
        m_dragging = false;
        return false;
    case QEvent::MouseMove: {
        if (!m_pressedAtTop || !(mouseEvent->buttons() & Qt::LeftButton))
            return false;
        const QPoint moved = pos - m_pressPos;
        if (!m_dragging && moved.y() > QApplication::startDragDistance() && moved.y() > std::abs(moved.x())) {
            m_dragging = true;
            m_wheelRest.stop();
        }
        if (!m_dragging)
            return false;
        setPull(std::max(0, moved.y()) * kDragFactor);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        m_pressedAtTop = false;
        if (!m_dragging || mouseEvent->button() != Qt::LeftButton)
            return false;
        m_dragging = false;
        // The release ends the pull; the view must not take it for a click on a row.
        if (m_pull >= kTriggerDistance)
            trigger();
        else
            setPull(0);
        return true;
    }
    default:
        return false;
    }
}

void PullToRefresh::setPull(qreal distance)
{
    m_pull = std::max<qreal>(0, distance);
    if (m_refreshing)
        return;
    if (m_pull <= 0) {
        m_indicator->hide();
        return;
    }
    m_indicator->setProgress(std::min<qreal>(1, m_pull / kTriggerDistance) * 0.8);
    placeIndicator();
    m_indicator->show();
    m_indicator->raise();
}

void PullToRefresh::trigger()
{
    m_pull = 0;
    setRefreshing(true);
    emit refreshRequested();
}

// Centred over the viewport; it slides down from above the top edge as the pull grows and
// rests a little below the edge while refreshing.
void PullToRefresh::placeIndicator()
{
    const QRect viewport = m_area->viewport()->geometry();
    const int offset = m_refreshing ? kRestOffset
                                    : int(std::min<qreal>(m_pull, kTriggerDistance) * (kRestOffset + kRingDiameter)
                                          / kTriggerDistance)
                                          - kRingDiameter;
    m_indicator->move(viewport.center().x() - kRingDiameter / 2, viewport.top() + offset);
}
