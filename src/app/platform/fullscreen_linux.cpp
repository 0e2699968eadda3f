#include "platform/windows_fullscreen.h"

#include <QApplication>
#include <QWidget>

namespace {

// The active window, else the first visible top-level widget.
QWidget *mainWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow() && widget->isVisible())
            return widget;
    }
    return nullptr;
}

bool fullscreen = false;

} // namespace

bool WindowsFullscreen::toggle()
{
    QWidget *window = mainWindow();
    if (window == nullptr)
        return fullscreen;
    if (fullscreen)
        window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
    else
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
    fullscreen = !fullscreen;
    return fullscreen;
}
