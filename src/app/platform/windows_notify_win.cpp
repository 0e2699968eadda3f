#include "platform/windows_notify.h"

#include "platform/child_process.h"
#include "platform/notification_script.h"

bool WindowsNotify::show()
{
    return show("powershell.exe");
}

bool WindowsNotify::show(std::string_view program)
{
    try {
        return ChildProcess::start(program,
                                   NotificationScript::powerShellArguments(NotificationScript::title,
                                                                           NotificationScript::text),
                                   ChildProcess::Mode::Detached);
    } catch (...) {
        return false;
    }
}
