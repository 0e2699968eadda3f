#include "platform/windows_title_bar.h"

#include "core/system_library_win.h"

#include <windows.h>

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE (Windows 10 20H1 and later).
constexpr std::uint32_t kImmersiveDarkMode = 20;

using GetAncestorFunction = HWND(WINAPI *)(HWND, UINT);

} // namespace

std::uintptr_t WindowsTitleBar::topLevelOf(std::uintptr_t nativeWindow)
{
    static const auto getAncestor = SystemLibrary::function<GetAncestorFunction>(L"user32.dll", "GetAncestor");
    if (getAncestor == nullptr || nativeWindow == 0)
        return 0;
    return reinterpret_cast<std::uintptr_t>(getAncestor(reinterpret_cast<HWND>(nativeWindow), GA_ROOT));
}

void WindowsTitleBar::setDark(std::uintptr_t nativeWindow, bool dark)
{
    static const auto setAttribute = SystemLibrary::function<SetWindowAttribute>(L"dwmapi.dll",
                                                                                 "DwmSetWindowAttribute");
    if (setAttribute != nullptr)
        setDark(nativeWindow, dark, setAttribute);
}

void WindowsTitleBar::setDark(std::uintptr_t nativeWindow, bool dark, SetWindowAttribute setAttribute)
{
    if (setAttribute == nullptr)
        return;
    // The application's view is a child of the host's top-level window.
    const std::uintptr_t top = topLevelOf(nativeWindow);
    if (top == 0)
        return;
    const BOOL value = dark ? TRUE : FALSE;
    setAttribute(reinterpret_cast<HWND>(top), kImmersiveDarkMode, &value, sizeof value);
}
