#pragma once

#include <QFrame>
#include <QTimer>

#include <chrono>

class QLabel;

// The transient message bar at the bottom of a window, shared by every page and dialog of
// that window: one bar per window, a new message replaces the one shown. Screen readers are
// told each message as an alert.
class MessageBar final : public QFrame
{
    Q_OBJECT

public:
    // How long a fixed message stays.
    static constexpr std::chrono::milliseconds kFixedDuration{4000};

    // Shows `text` in the bar of the window that holds `anyWidgetInWindow`, making the bar
    // on first use, for `duration`. Gives the bar.
    static MessageBar *show(QWidget *anyWidgetInWindow, const QString &text,
                            std::chrono::milliseconds duration = kFixedDuration);
    using QFrame::show;

    // The bar of the window that holds `anyWidgetInWindow`; null before its first message.
    static MessageBar *of(QWidget *anyWidgetInWindow);

    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MessageBar(QWidget *window);

    void display(const QString &text, std::chrono::milliseconds duration);
    void place();

    QLabel *m_label;
    QTimer m_hideTimer;
};
