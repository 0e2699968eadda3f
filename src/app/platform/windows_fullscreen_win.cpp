#include "platform/windows_fullscreen.h"

#include "platform/windows_fullscreen_calls.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace {

// Each library is opened once, on first need, from the system folder only (never from the
// application's or the current folder). A failed attempt throws and is tried again by the next call.
HMODULE user32()
{
    static const HMODULE module = [] {
        HMODULE handle = LoadLibraryExW(L"user32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (handle == nullptr)
            throw std::runtime_error("user32.dll cannot be loaded");
        return handle;
    }();
    return module;
}

HMODULE kernel32()
{
    static const HMODULE module = [] {
        HMODULE handle = LoadLibraryExW(L"kernel32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (handle == nullptr)
            throw std::runtime_error("kernel32.dll cannot be loaded");
        return handle;
    }();
    return module;
}

template<typename Function>
Function resolve(HMODULE module, const char *name)
{
    const FARPROC address = GetProcAddress(module, name);
    if (address == nullptr)
        throw std::runtime_error(std::string(name) + " cannot be resolved");
    return reinterpret_cast<Function>(reinterpret_cast<void *>(address));
}

// Thunks that resolve their function on their first call and keep it.
#define TIDEWELL_RESOLVED(library, name) static const auto function = resolve<decltype(&::name)>(library(), #name)

void *WINAPI getForegroundWindow()
{
    TIDEWELL_RESOLVED(user32, GetForegroundWindow);
    return function();
}
std::intptr_t WINAPI getWindowLongPtrW(void *window, int index)
{
    TIDEWELL_RESOLVED(user32, GetWindowLongPtrW);
    return function(static_cast<HWND>(window), index);
}
std::intptr_t WINAPI setWindowLongPtrW(void *window, int index, std::intptr_t value)
{
    TIDEWELL_RESOLVED(user32, SetWindowLongPtrW);
    return function(static_cast<HWND>(window), index, value);
}
int WINAPI getWindowRect(void *window, void *rect)
{
    TIDEWELL_RESOLVED(user32, GetWindowRect);
    return function(static_cast<HWND>(window), static_cast<RECT *>(rect));
}
void *WINAPI monitorFromWindow(void *window, std::uint32_t flags)
{
    TIDEWELL_RESOLVED(user32, MonitorFromWindow);
    return function(static_cast<HWND>(window), flags);
}
int WINAPI getMonitorInfoW(void *monitor, void *info)
{
    TIDEWELL_RESOLVED(user32, GetMonitorInfoW);
    return function(static_cast<HMONITOR>(monitor), static_cast<MONITORINFO *>(info));
}
int WINAPI getSystemMetrics(int index)
{
    TIDEWELL_RESOLVED(user32, GetSystemMetrics);
    return function(index);
}
int WINAPI setWindowPos(void *window, void *insertAfter, int x, int y, int cx, int cy, std::uint32_t flags)
{
    TIDEWELL_RESOLVED(user32, SetWindowPos);
    return function(static_cast<HWND>(window), static_cast<HWND>(insertAfter), x, y, cx, cy, flags);
}
void *WINAPI getProcessHeap()
{
    TIDEWELL_RESOLVED(kernel32, GetProcessHeap);
    return function();
}
void *WINAPI heapAlloc(void *heap, std::uint32_t flags, std::size_t bytes)
{
    TIDEWELL_RESOLVED(kernel32, HeapAlloc);
    return function(static_cast<HANDLE>(heap), flags, bytes);
}
int WINAPI heapFree(void *heap, std::uint32_t flags, void *memory)
{
    TIDEWELL_RESOLVED(kernel32, HeapFree);
    return function(static_cast<HANDLE>(heap), flags, memory);
}

#undef TIDEWELL_RESOLVED

} // namespace

WindowsFullscreenFunctions WindowsFullscreenCalls::systemFunctions()
{
    return {getForegroundWindow, getWindowLongPtrW, setWindowLongPtrW, getWindowRect,
            monitorFromWindow,   getMonitorInfoW,   getSystemMetrics,  setWindowPos,
            getProcessHeap,      heapAlloc,         heapFree};
}

bool WindowsFullscreen::toggle()
{
    static WindowsFullscreenCalls calls(WindowsFullscreenCalls::systemFunctions());
    return calls.toggle();
}
