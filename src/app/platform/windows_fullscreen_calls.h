#pragma once

#include "core/winapi_calling_convention.h"

#include <cstddef>
#include <cstdint>

// The fullscreen toggle of the Windows build, written against a table of the system
// functions it calls so that a test can replace one of them (a failing GetWindowRect) and
// watch the scratch buffers. Standard C++ only: the types mirror the Win32 ones without
// including <windows.h>.

struct WindowsFullscreenFunctions
{
    // user32.dll
    void *(TIDEWELL_WINAPI *getForegroundWindow)();
    std::intptr_t(TIDEWELL_WINAPI *getWindowLongPtrW)(void *window, int index);
    std::intptr_t(TIDEWELL_WINAPI *setWindowLongPtrW)(void *window, int index, std::intptr_t value);
    int(TIDEWELL_WINAPI *getWindowRect)(void *window, void *rect);
    void *(TIDEWELL_WINAPI *monitorFromWindow)(void *window, std::uint32_t flags);
    int(TIDEWELL_WINAPI *getMonitorInfoW)(void *monitor, void *info);
    int(TIDEWELL_WINAPI *getSystemMetrics)(int index);
    int(TIDEWELL_WINAPI *setWindowPos)(void *window, void *insertAfter, int x, int y, int cx, int cy,
                                       std::uint32_t flags);
    // kernel32.dll
    void *(TIDEWELL_WINAPI *getProcessHeap)();
    void *(TIDEWELL_WINAPI *heapAlloc)(void *heap, std::uint32_t flags, std::size_t bytes);
    int(TIDEWELL_WINAPI *heapFree)(void *heap, std::uint32_t flags, void *memory);
};

// The toggle's state and its two paths. WindowsFullscreen keeps one for the process.
class WindowsFullscreenCalls final
{
public:
    explicit WindowsFullscreenCalls(const WindowsFullscreenFunctions &functions)
        : m_functions(functions)
    {}

    // The system's own functions (Windows build only). Each is resolved by name from its
    // library on its first call and kept for the process; one that cannot be resolved throws.
    static WindowsFullscreenFunctions systemFunctions();

    // See WindowsFullscreen::toggle. Errors of the functions go on to the caller.
    bool toggle();

    bool isFullscreen() const { return m_fullscreen; }

private:
    void enter(void *window);
    void leave(void *window);

    WindowsFullscreenFunctions m_functions;
    bool m_fullscreen = false;
    std::int64_t m_savedStyle = 0;
    std::int64_t m_savedLeft = 0;
    std::int64_t m_savedTop = 0;
    std::int64_t m_savedWidth = 0;
    std::int64_t m_savedHeight = 0;
};
