#pragma once

#include <string_view>

// The tray balloon with the product name and the fixed text (NotificationScript). On Windows
// a hidden, detached PowerShell process shows it; on Linux the desktop's notification service.
class WindowsNotify final
{
public:
    // Windows: true once the process has been started, false when it cannot be started;
    // whether a balloon really appears is not known there. Linux: true when the desktop's
    // notification service took the notification, false when there is no session bus or no
    // such service. Never throws.
    static bool show();

#ifdef _WIN32
    // The same with another program in place of PowerShell, given by its full path.
    static bool show(std::string_view program);
#endif
};
