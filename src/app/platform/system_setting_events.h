#pragma once

#include <functional>
#include <memory>

// The system's setting broadcasts as the program hears them, while this object lives. On
// Windows they reach the host's top-level window, and the engine passes them on to the
// toolkit's window inside it: a change of the light or dark app setting makes every
// SystemColorScheme read it again, and a change of the window colours (after which the host
// has given its title bar the system's look again) calls `windowColorsChanged`. Elsewhere
// nothing: the desktop portal reports its changes itself.
class SystemSettingEvents final
{
public:
    // On the window's thread, with the application object made.
    explicit SystemSettingEvents(std::function<void()> windowColorsChanged);
    ~SystemSettingEvents();
    SystemSettingEvents(const SystemSettingEvents &) = delete;
    SystemSettingEvents &operator=(const SystemSettingEvents &) = delete;

    struct Filter;

private:
    std::unique_ptr<Filter> m_filter;
};
