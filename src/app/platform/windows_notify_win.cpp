#include "platform/windows_notify.h"

#include "platform/child_process.h"
#include "platform/notification_script.h"
#include "platform/windows_system_folder.h"

void WindowsNotify::show(Done done)
{
    // By its full path, never through a search that a planted powershell.exe could win.
    const bool sent = show(WindowsSystemFolder::program("WindowsPowerShell\\v1.0\\powershell.exe"));
    if (done)
        done(sent);
}

bool WindowsNotify::show(std::string_view program)
{
    try {
        return ChildProcess::start(
            program, NotificationScript::powerShellArguments(NotificationScript::title, NotificationScript::text),
            ChildProcess::Mode::Detached);
    } catch (...) {
        return false;
    }
}
