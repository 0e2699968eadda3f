#pragma once

#include <string_view>

// The tray balloon with the product name and the fixed text (NotificationScript). On Windows
// a hidden, detached PowerShell process shows it; on Linux notify-send.
class WindowsNotify final
{
public:
    // True once the process has been started, false when it cannot be started. Whether a
    // balloon really appears is not known here. Never throws.
    static bool show();

    // The same with another program in place of the system's (PowerShell, notify-send).
    static bool show(std::string_view program);
};
