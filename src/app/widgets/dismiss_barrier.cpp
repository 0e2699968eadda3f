#include "widgets/dismiss_barrier.h"

#include <QDialog>
#include <QEvent>

void DismissBarrier::open(QDialog *dialog)
{
    QWidget *window = dialog->parentWidget()->window();
    auto *barrier = new DismissBarrier(window, dialog);
    connect(dialog, &QDialog::finished, barrier, &QObject::deleteLater);
    // When the dialog closes, the keyboard goes back to what had it before.
    connect(dialog, &QDialog::finished, window, [window, opener = QPointer<QWidget>(window->focusWidget())] {
        window->activateWindow();
        if (opener && opener->isVisible() && opener->isEnabled())
            opener->setFocus(Qt::OtherFocusReason);
    });
    connect(dialog, &QObject::destroyed, barrier, &QObject::deleteLater);
    // The barrier keeps the mouse from the window; a modal dialog would keep it from the
    // barrier as well.
    dialog->setWindowModality(Qt::NonModal);
    barrier->show();
    dialog->show();
    // Not every window manager gives a new window the keyboard; the dialog asks for it.
    dialog->raise();
    dialog->activateWindow();
}

DismissBarrier::DismissBarrier(QWidget *window, QDialog *dialog)
    : QWidget(window)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("dismissBarrier"));
    setGeometry(window->rect());
    raise();
    window->installEventFilter(this);
}

bool DismissBarrier::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // On release, not on press: the barrier has to outlive the whole click, or the release
        // would reach what lies behind it (a list takes a release over the card it last saw
        // pressed for a click and would open that card again).
        if (m_pressed && m_dialog)
            m_dialog->reject();
        m_pressed = false;
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_pressed = true;
        return true;
    case QEvent::MouseMove:
    case QEvent::Wheel:
        // Taken here, so that nothing behind scrolls or reacts.
        return true;
    default:
        return QWidget::event(event);
    }
}

bool DismissBarrier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != parentWidget())
        return false;
    if (event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    } else if (event->type() == QEvent::WindowActivate && m_dialog && m_dialog->isVisible()) {
        // The window can still be activated past the barrier (its title bar, the task
        // switcher); the keyboard stays with the dialog as long as it is open.
        m_dialog->raise();
        m_dialog->activateWindow();
    }
    return false;
}
