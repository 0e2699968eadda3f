#include "platform/windows_title_bar.h"

#include <windows.h>

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE (Windows 10 20H1 and later).
constexpr std::uint32_t kImmersiveDarkMode = 20;

using GetAncestorFunction = HWND(WINAPI *)(HWND, UINT);

// Resolved from the system folder on first use and kept for the process.
template<typename Function>
Function systemFunction(const wchar_t *library, const char *name)
{
    const HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}

} // namespace

std::uintptr_t WindowsTitleBar::topLevelOf(std::uintptr_t nativeWindow)
{
    static const auto getAncestor = systemFunction<GetAncestorFunction>(L"user32.dll", "GetAncestor");
    if (getAncestor == nullptr || nativeWindow == 0)
        return 0;
    return reinterpret_cast<std::uintptr_t>(getAncestor(reinterpret_cast<HWND>(nativeWindow), GA_ROOT));
}

void WindowsTitleBar::setDark(std::uintptr_t nativeWindow, bool dark)
{
    static const auto setAttribute = systemFunction<SetWindowAttribute>(L"dwmapi.dll", "DwmSetWindowAttribute");
    if (setAttribute != nullptr)
        setDark(nativeWindow, dark, setAttribute);
}

void WindowsTitleBar::setDark(std::uintptr_t nativeWindow, bool dark, SetWindowAttribute setAttribute)
{
    static const auto getAncestor = systemFunction<GetAncestorFunction>(L"user32.dll", "GetAncestor");
    if (getAncestor == nullptr || setAttribute == nullptr || nativeWindow == 0)
        return;
    // The application's view is a child of the host's top-level window.
    const HWND top = getAncestor(reinterpret_cast<HWND>(nativeWindow), GA_ROOT);
    if (top == nullptr)
        return;
    const BOOL value = dark ? TRUE : FALSE;
    setAttribute(top, kImmersiveDarkMode, &value, sizeof value);
}
