#pragma once

#include <functional>

// The system's setting broadcasts as the program hears them. On Windows they reach the host's
// top-level window, and the engine passes them on to the toolkit's window inside it: a change
// of the light or dark app setting makes every SystemColorScheme read it again, and a change of
// the window colours (after which the host has given its title bar the system's look again)
// calls `windowColorsChanged`. Elsewhere nothing: the desktop portal
// reports its changes itself.
namespace SystemSettingEvents {

// Once per program, on the window's thread.
void watch(std::function<void()> windowColorsChanged);

} // namespace SystemSettingEvents
