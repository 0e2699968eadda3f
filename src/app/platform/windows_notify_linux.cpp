#include "platform/windows_notify.h"

#include "platform/child_process.h"
#include "platform/notification_script.h"

bool WindowsNotify::show()
{
    return show("notify-send");
}

bool WindowsNotify::show(std::string_view program)
{
    try {
        return ChildProcess::start(program,
                                   {std::string(NotificationScript::title), std::string(NotificationScript::text)},
                                   ChildProcess::Mode::Detached);
    } catch (...) {
        return false;
    }
}
