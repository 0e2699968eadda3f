// The per-user "AppsUseLightTheme" setting, read when watching starts and again whenever the
// top-level window hears that it changed. Win32 only.
#include "platform/system_color_scheme.h"

#include "core/system_library_win.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace {

using RegGetValueFunction = LSTATUS(WINAPI *)(HKEY, LPCWSTR, LPCWSTR, DWORD, LPDWORD, PVOID, LPDWORD);

// advapi32 from the system folder, resolved on first use and kept for the process.
RegGetValueFunction regGetValue()
{
    static const auto function = SystemLibrary::function<RegGetValueFunction>(L"advapi32.dll", "RegGetValueW");
    return function;
}

// 0 asks for dark apps; another value, a missing value or a failed read is light.
bool systemPrefersDark()
{
    const RegGetValueFunction read = regGetValue();
    if (read == nullptr)
        return false;
    DWORD value = 1;
    DWORD size = sizeof value;
    const LSTATUS status = read(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    return status == ERROR_SUCCESS && value == 0;
}

} // namespace

struct SystemColorScheme::State
{
    Listener listener;
    bool dark = false;

    // Every watcher alive; all of them live on the window's thread.
    static std::vector<State *> &all()
    {
        static std::vector<State *> states;
        return states;
    }

    void read(bool first)
    {
        const bool now = systemPrefersDark();
        if (!first && now == dark)
            return;
        dark = now;
        if (listener)
            listener(dark);
    }
};

SystemColorScheme::SystemColorScheme(Listener listener)
    : m_state(std::make_unique<State>())
{
    m_state->listener = std::move(listener);
    State::all().push_back(m_state.get());
    m_state->read(true);
}

SystemColorScheme::~SystemColorScheme()
{
    std::vector<State *> &states = State::all();
    states.erase(std::remove(states.begin(), states.end(), m_state.get()), states.end());
}

bool SystemColorScheme::prefersDark() const
{
    return m_state->dark;
}

void SystemColorScheme::systemSettingChanged()
{
    // A listener may end a watcher; the others are read from a copy.
    const std::vector<State *> states = State::all();
    for (State *state : states) {
        const std::vector<State *> &alive = State::all();
        if (std::find(alive.begin(), alive.end(), state) != alive.end())
            state->read(false);
    }
}
