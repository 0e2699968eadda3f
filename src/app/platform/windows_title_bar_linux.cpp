#include "platform/windows_title_bar.h"

// The window manager draws the frame; the window's own content follows the look.
void WindowsTitleBar::setDark(std::uintptr_t, bool) {}

void WindowsTitleBar::setDark(std::uintptr_t, bool, SetWindowAttribute) {}

std::uintptr_t WindowsTitleBar::topLevelOf(std::uintptr_t)
{
    return 0;
}
