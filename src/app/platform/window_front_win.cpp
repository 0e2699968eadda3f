#include "platform/window_front.h"

#include <windows.h>

namespace {

// user32 from the system folder only, resolved on first use and kept for the process.
template<typename Function>
Function user32Function(const char *name)
{
    static const HMODULE user32 = LoadLibraryExW(L"user32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (user32 == nullptr)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(user32, name)));
}

#define TIDEWELL_USER32(name) static const auto name##Call = user32Function<decltype(&::name)>(#name)

} // namespace

void WindowFront::raise(std::uintptr_t nativeWindow)
{
    TIDEWELL_USER32(GetAncestor);
    TIDEWELL_USER32(IsIconic);
    TIDEWELL_USER32(ShowWindow);
    TIDEWELL_USER32(SetForegroundWindow);
    if (!GetAncestorCall || !IsIconicCall || !ShowWindowCall || !SetForegroundWindowCall)
        return;
    // The application's view is a child of the host's top-level window.
    HWND top = GetAncestorCall(reinterpret_cast<HWND>(nativeWindow), GA_ROOT);
    if (top == nullptr)
        return;
    if (IsIconicCall(top))
        ShowWindowCall(top, SW_RESTORE);
    SetForegroundWindowCall(top);
}

void WindowFront::allowRunningProgramToComeForward()
{
    TIDEWELL_USER32(AllowSetForegroundWindow);
    if (AllowSetForegroundWindowCall)
        AllowSetForegroundWindowCall(ASFW_ANY);
}
