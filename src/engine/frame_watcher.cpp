#include "frame_watcher.h"

#include "startup_mark.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace engine {

namespace {
constexpr int offScreenBandHeight = 128;
}

void FrameWatcher::setView(QWidget *view)
{
    m_view = view;
    if (!m_callbacks.empty())
        requestFrame();
}

void FrameWatcher::runAfterNextFrame(std::function<void()> callback)
{
    if (m_finishQueued) {
        m_laterCallbacks.push_back(std::move(callback));
        return;
    }
    m_callbacks.push_back(std::move(callback));
    watch(true);
    requestFrame();
}

void FrameWatcher::requestFrame()
{
    if (!m_view)
        return;
    m_view->update();
    if (!m_callbacks.empty() && !viewOnScreen() && !m_offScreenQueued) {
        m_offScreenQueued = true;
        QTimer::singleShot(0, this, &FrameWatcher::renderOffScreen);
    }
}

bool FrameWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Paint events reach a widget only inside a paint pass; the pass (painting and flushing
    // to the window, or rendering off screen) completes before queued calls run.
    if (event->type() == QEvent::Paint && watched->isWidgetType() && m_view && !m_finishQueued) {
        const auto *widget = static_cast<QWidget *>(watched);
        if (widget == m_view || m_view->isAncestorOf(widget)) {
            m_finishQueued = true;
            QMetaObject::invokeMethod(this, &FrameWatcher::frameFinished, Qt::QueuedConnection);
        }
    }
    return false;
}

bool FrameWatcher::viewOnScreen() const
{
    const QWidget *window = m_view->window();
    return m_view->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

void FrameWatcher::renderOffScreen()
{
    m_offScreenQueued = false;
    if (!m_view || m_callbacks.empty() || m_finishQueued || viewOnScreen())
        return;
    if (m_view->size().isEmpty()) {
        // Nothing to draw: the empty frame is complete as it is.
        m_finishQueued = true;
        QMetaObject::invokeMethod(this, &FrameWatcher::frameFinished, Qt::QueuedConnection);
        return;
    }
    // Band by band through one small image: a window-sized image is megabytes of fresh memory,
    // and faulting it in costs more than painting into it. The image is never shown.
    const qreal ratio = m_view->devicePixelRatioF();
    QImage band;
    QSize bandSize;
    bool startedOver = false;
    for (int top = 0; top < m_view->height(); top += bandSize.height()) {
        const QSize wanted(m_view->width(), std::min(m_view->height(), offScreenBandHeight));
        if (wanted != bandSize) {
            // The first render lays the hidden view out, which may resize it: then the bands
            // start over, once, at the new size.
            if (!bandSize.isEmpty() && !startedOver) {
                top = 0;
                startedOver = true;
            }
            bandSize = wanted;
            band = QImage(bandSize * ratio, QImage::Format_ARGB32_Premultiplied);
            band.setDevicePixelRatio(ratio);
        }
        band.fill(Qt::transparent);
        m_view->render(&band, QPoint(), QRegion(QRect(QPoint(0, top), bandSize) & m_view->rect()));
    }
    TIDEWELL_STARTUP_MARK("off-screen frame rendered");
}

void FrameWatcher::frameFinished()
{
    m_finishQueued = false;
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(m_callbacks);
    m_callbacks.swap(m_laterCallbacks);
    if (m_callbacks.empty())
        watch(false);
    else
        requestFrame();
    for (auto &callback : callbacks)
        callback();
}

void FrameWatcher::watch(bool on)
{
    // Only while someone waits: an application-wide filter sees every event of the process.
    if (on == m_watching)
        return;
    m_watching = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

} // namespace engine
