#include "dialogs/welcome/welcome_on_first_frame.h"

#include "core/detached_task.h"
#include "dialogs/welcome/welcome_dialog.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

void WelcomeOnFirstFrame::install(QWidget *root, OnboardingPrefs prefs)
{
    new WelcomeOnFirstFrame(root, std::move(prefs));
}

WelcomeOnFirstFrame::WelcomeOnFirstFrame(QWidget *root, OnboardingPrefs prefs)
    : QObject(root)
    , m_root(root)
    , m_prefs(std::move(prefs))
{
    root->installEventFilter(this);
}

bool WelcomeOnFirstFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_root && event->type() == QEvent::Show) {
        // Shown with its window: the window exists now and is exposed (and painted) next.
        m_root->removeEventFilter(this);
        QWindow *window = m_root->window()->windowHandle();
        if (window && !window->isExposed()) {
            m_window = window;
            window->installEventFilter(this);
        } else {
            afterThisEvent();
        }
    } else if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
        // The window paints and flushes its first frame while handling this very event.
        m_window->removeEventFilter(this);
        afterThisEvent();
    }
    return false;
}

void WelcomeOnFirstFrame::afterThisEvent()
{
    QMetaObject::invokeMethod(this, &WelcomeOnFirstFrame::afterFirstFrame, Qt::QueuedConnection);
}

void WelcomeOnFirstFrame::afterFirstFrame()
{
    if (m_root->isVisible() && !m_prefs.hasSeen())
        detached(showWelcomeDialog(m_root, m_prefs));
    deleteLater();
}
