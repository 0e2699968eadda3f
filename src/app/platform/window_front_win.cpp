#include "platform/window_front.h"

#include "core/system_library_win.h"

#include <windows.h>

// user32 from the system folder only, resolved on first use and kept for the process.
#define TIDEWELL_USER32(name) \
    static const auto name##Call = SystemLibrary::function<decltype(&::name)>(L"user32.dll", #name)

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
