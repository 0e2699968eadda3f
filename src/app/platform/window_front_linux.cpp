#include "platform/window_front.h"

#include <QWidget>

void WindowFront::raise(std::uintptr_t nativeWindow)
{
    QWidget *widget = QWidget::find(WId(nativeWindow));
    if (!widget)
        return;
    QWidget *window = widget->window();
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

void WindowFront::allowRunningProgramToComeForward() {}
