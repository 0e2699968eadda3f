#pragma once

#include <functional>
#include <memory>

// Whether the system asks programs for a dark look, and when that changes: on Windows the
// per-user setting "AppsUseLightTheme" (the one the host reads for its title bar), on Linux the
// desktop portal's org.freedesktop.appearance color-scheme. Where neither can be read the
// system counts as light. Asks without ever making the window's thread wait.
class SystemColorScheme final
{
public:
    using Listener = std::function<void(bool dark)>;

    // Starts watching. `listener` hears the first answer and every change after it, on the
    // thread that made the object: on Windows before the constructor returns, on Linux when the
    // portal has answered (or is found missing).
    explicit SystemColorScheme(Listener listener);
    ~SystemColorScheme();
    SystemColorScheme(const SystemColorScheme &) = delete;
    SystemColorScheme &operator=(const SystemColorScheme &) = delete;

    // The last answer; false (light) before the first.
    bool prefersDark() const;

    // Windows: the top-level window was told that the setting changed (WM_SETTINGCHANGE with
    // "ImmersiveColorSet"); every watcher reads it again and reports a change. Elsewhere nothing:
    // the portal reports its changes itself.
    static void systemSettingChanged();

    struct State;

private:
    std::unique_ptr<State> m_state;
};
