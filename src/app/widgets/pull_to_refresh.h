#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QTimer>

class QAbstractScrollArea;
class ProgressRing;

// Pull-to-refresh for a scroll area on a desktop: pulling the content down past its top,
// with a mouse drag or with the wheel, far enough asks for a refresh. A ring slides in from
// the top edge as the pull grows and keeps spinning until the owner ends the refresh.
class PullToRefresh final : public QObject
{
    Q_OBJECT

public:
    // The pull, in pixels, that asks for a refresh. A mouse drag pulls by half its length;
    // a wheel notch pulls by 40 pixels.
    static constexpr qreal kTriggerDistance = 72;

    explicit PullToRefresh(QAbstractScrollArea *area);

    bool isRefreshing() const { return m_refreshing; }
    // Ends (or shows) the refresh; ending it retracts the ring.
    void setRefreshing(bool refreshing);

    qreal pullDistance() const { return m_pull; }
    ProgressRing *indicator() const { return m_indicator; }

signals:
    void refreshRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool atTop() const;
    bool wheel(QEvent *event);
    bool mouse(QEvent *event);
    void setPull(qreal distance);
    void trigger();
    void placeIndicator();

    QAbstractScrollArea *m_area;
    ProgressRing *m_indicator;
    qreal m_pull = 0;
    bool m_refreshing = false;

    bool m_pressedAtTop = false;
    bool m_dragging = false;
    QPoint m_pressPos;

    // A wheel pull ends when the wheel rests this long without reaching the trigger.
    QTimer m_wheelRest;
    // When the wheel last scrolled the content: a gesture that has just scrolled to the top
    // does not turn into a pull.
    QElapsedTimer m_lastScroll;
};
