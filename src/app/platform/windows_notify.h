#pragma once

#include <functional>
#include <string_view>

// The tray balloon with the product name and the fixed text (NotificationScript). On Windows
// a hidden, detached PowerShell process shows it; on Linux the desktop's notification service.
class WindowsNotify final
{
public:
    // Told once whether the notification went out. Windows: true once the process has been
    // started, false when it cannot be started (whether a balloon really appears is not known
    // there); called before show() returns. Linux: true when the desktop's notification
    // service took it, false when there is no session bus or no such service; called later
    // from the event loop, never blocking it.
    using Done = std::function<void(bool sent)>;
    static void show(Done done);

#ifdef _WIN32
    // The same with another program in place of PowerShell, given by its full path.
    static bool show(std::string_view program);
#endif
};
