// The fullscreen toggle on a real top-level window: entering covers the monitor with the
// popup style, leaving restores the saved style and rectangle, and the fallbacks.
#include "platform/windows_fullscreen.h"
#include "platform/windows_fullscreen_calls.h"

#include "win_helpers.h"
#include "win_test.h"

#include <ostream>
#include <stdexcept>

// Found by argument-dependent lookup from the checks, so in the global namespace.
inline bool operator==(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream &operator<<(std::ostream &out, const RECT &r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

constexpr LONG_PTR kPopupVisible = static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE);

// A visible, framed window in the foreground for the duration of a case.
class ForegroundWindow final
{
public:
    ForegroundWindow()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TidewellFullscreenTest";
        RegisterClassW(&windowClass);
        handle = CreateWindowExW(0, L"TidewellFullscreenTest", L"fullscreen test", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 100, 120, 800, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(handle);
        wintest::waitUntil([this] { return GetForegroundWindow() == handle; });
    }
    ~ForegroundWindow() { DestroyWindow(handle); }

    LONG_PTR style() const { return GetWindowLongPtrW(handle, GWL_STYLE) & ~LONG_PTR(WS_CLIPSIBLINGS); }
    RECT rect() const
    {
        RECT r{};
        GetWindowRect(handle, &r);
        return r;
    }
    RECT monitorRect() const
    {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &info);
        return info.rcMonitor;
    }

    HWND handle = nullptr;
};

// Replacements for single system functions; the rest of the table stays the system's.
WindowsFullscreenFunctions g_system = WindowsFullscreenCalls::systemFunctions();
bool g_noForeground = false;
bool g_failRect = false;
bool g_throwInRect = false;
int g_allocations = 0;
int g_releases = 0;

void *TIDEWELL_WINAPI foreground()
{
    return g_noForeground ? nullptr : g_system.getForegroundWindow();
}
int TIDEWELL_WINAPI windowRect(void *window, void *rect)
{
    if (g_throwInRect)
        throw std::runtime_error("GetWindowRect raised");
    return g_failRect ? 0 : g_system.getWindowRect(window, rect);
}
void *TIDEWELL_WINAPI countingAlloc(void *heap, std::uint32_t flags, std::size_t bytes)
{
    ++g_allocations;
    return g_system.heapAlloc(heap, flags, bytes);
}
int TIDEWELL_WINAPI countingFree(void *heap, std::uint32_t flags, void *memory)
{
    ++g_releases;
    return g_system.heapFree(heap, flags, memory);
}

WindowsFullscreenFunctions instrumented()
{
    g_noForeground = g_failRect = g_throwInRect = false;
    g_allocations = g_releases = 0;
    WindowsFullscreenFunctions functions = g_system;
    functions.getForegroundWindow = foreground;
    functions.getWindowRect = windowRect;
    functions.heapAlloc = countingAlloc;
    functions.heapFree = countingFree;
    return functions;
}

} // namespace

TEST_CASE(enterCoversTheMonitorAndLeaveRestoresStyleAndRectangle)
{
    ForegroundWindow window;
    REQUIRE(GetForegroundWindow() == window.handle);
    const LONG_PTR framedStyle = window.style();
    const RECT framedRect = window.rect();

    CHECK_EQ(WindowsFullscreen::toggle(), true);
    CHECK_EQ(window.style(), kPopupVisible);
    CHECK_EQ(window.rect(), window.monitorRect());

    CHECK_EQ(WindowsFullscreen::toggle(), false);
    CHECK_EQ(window.style(), framedStyle);
    CHECK_EQ(window.rect(), framedRect);
}

TEST_CASE(bothScratchBuffersAreReleased)
{
    ForegroundWindow window;
    WindowsFullscreenCalls calls(instrumented());
    CHECK(calls.toggle());
    CHECK_EQ(g_allocations, 2);
    CHECK_EQ(g_releases, 2);
    CHECK(!calls.toggle());
    CHECK_EQ(g_allocations, 2); // leaving allocates nothing
}

TEST_CASE(failedRectangleReadOnFirstEntryLeavesToTheFallbackRectangle)
{
    ForegroundWindow window;
    WindowsFullscreenCalls calls(instrumented());
    g_failRect = true;
    CHECK(calls.toggle());
    CHECK_EQ(window.rect(), window.monitorRect());
    CHECK(!calls.toggle());
    CHECK_EQ(window.rect(), (RECT{80, 60, 80 + 1360, 60 + 860}));
    CHECK_EQ(window.style(), LONG_PTR(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
}

TEST_CASE(failedRectangleReadKeepsTheRectangleOfTheEarlierEntry)
{
    ForegroundWindow window;
    const RECT first = window.rect();
    WindowsFullscreenCalls calls(instrumented());
    CHECK(calls.toggle());
    CHECK(!calls.toggle());
    MoveWindow(window.handle, 300, 200, 500, 400, TRUE);
    g_failRect = true;
    CHECK(calls.toggle());
    CHECK(!calls.toggle());
    CHECK_EQ(window.rect(), first);
}

TEST_CASE(errorWhileReadingTheRectangleReleasesTheBufferAndKeepsTheState)
{
    ForegroundWindow window;
    const LONG_PTR framedStyle = window.style();
    WindowsFullscreenCalls calls(instrumented());
    g_throwInRect = true;
    bool raised = false;
    try {
        calls.toggle();
    } catch (const std::runtime_error &) {
        raised = true;
    }
    CHECK(raised);
    CHECK_EQ(g_allocations, 1);
    CHECK_EQ(g_releases, 1);
    CHECK(!calls.isFullscreen());
    CHECK_EQ(window.style(), framedStyle);
}

TEST_CASE(withoutForegroundWindowNothingChanges)
{
    ForegroundWindow window;
    WindowsFullscreenCalls calls(instrumented());
    REQUIRE(calls.toggle());
    const RECT fullscreenRect = window.rect();
    g_noForeground = true;
    CHECK(calls.toggle()); // still fullscreen
    CHECK_EQ(window.style(), kPopupVisible);
    CHECK_EQ(window.rect(), fullscreenRect);
    g_noForeground = false;
    CHECK(!calls.toggle());

    WindowsFullscreenCalls fresh(instrumented());
    g_noForeground = true;
    CHECK(!fresh.toggle());
    CHECK_EQ(g_allocations, 0);
}

int main(int argc, char **argv)
{
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    return wintest::runAll(argc, argv);
}
