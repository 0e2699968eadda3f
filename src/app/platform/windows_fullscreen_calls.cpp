#include "platform/windows_fullscreen_calls.h"

#include <cstring>

namespace {

constexpr int gwlStyle = -16;
constexpr std::intptr_t wsPopupVisible = static_cast<std::intptr_t>(0x90000000u);
constexpr std::intptr_t wsOverlappedWindow = 0x00CF0000;
constexpr std::uint32_t monitorDefaultToNearest = 2;
constexpr int smCxScreen = 0;
constexpr int smCyScreen = 1;
constexpr std::uint32_t swpFrameChangedShowWindow = 0x0020 | 0x0040;

// Layouts as Windows defines them.
struct Rect
{
    std::int32_t left, top, right, bottom;
};
struct MonitorInfo
{
    std::uint32_t cbSize;
    Rect rcMonitor;
    Rect rcWork;
    std::uint32_t dwFlags;
};
static_assert(sizeof(Rect) == 16 && sizeof(MonitorInfo) == 40);

// One scratch buffer from the process heap, released on every path, errors included.
class HeapBuffer final
{
public:
    HeapBuffer(const WindowsFullscreenFunctions &functions, std::size_t bytes)
        : m_functions(functions)
        , m_heap(functions.getProcessHeap())
        , m_memory(functions.heapAlloc(m_heap, 0, bytes))
    {}
    HeapBuffer(const HeapBuffer &) = delete;
    HeapBuffer &operator=(const HeapBuffer &) = delete;
    ~HeapBuffer()
    {
        if (m_memory != nullptr)
            m_functions.heapFree(m_heap, 0, m_memory);
    }

    // Null when the allocation failed; the caller then treats the read as failed.
    void *get() const { return m_memory; }

private:
    const WindowsFullscreenFunctions &m_functions;
    void *m_heap;
    void *m_memory;
};

} // namespace

bool WindowsFullscreenCalls::toggle()
{
    void *window = m_functions.getForegroundWindow();
    if (window == nullptr)
        return m_fullscreen;
    if (m_fullscreen)
        leave(window);
    else
        enter(window);
    return m_fullscreen;
}

void WindowsFullscreenCalls::enter(void *window)
{
    m_savedStyle = m_functions.getWindowLongPtrW(window, gwlStyle);
    {
        HeapBuffer buffer(m_functions, sizeof(Rect));
        if (buffer.get() != nullptr && m_functions.getWindowRect(window, buffer.get()) != 0) {
            Rect rect;
            std::memcpy(&rect, buffer.get(), sizeof rect);
            m_savedLeft = rect.left;
            m_savedTop = rect.top;
            m_savedWidth = std::int64_t(rect.right) - rect.left;
            m_savedHeight = std::int64_t(rect.bottom) - rect.top;
        }
    }

    m_functions.setWindowLongPtrW(window, gwlStyle, wsPopupVisible);
    void *monitor = m_functions.monitorFromWindow(window, monitorDefaultToNearest);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    {
        HeapBuffer buffer(m_functions, sizeof(MonitorInfo));
        width = m_functions.getSystemMetrics(smCxScreen);
        height = m_functions.getSystemMetrics(smCyScreen);
        if (buffer.get() != nullptr) {
            MonitorInfo info{};
            info.cbSize = sizeof(MonitorInfo);
            std::memcpy(buffer.get(), &info, sizeof info);
            if (monitor != nullptr && m_functions.getMonitorInfoW(monitor, buffer.get()) != 0) {
                std::memcpy(&info, buffer.get(), sizeof info);
                // The whole monitor, not its work area: the taskbar is covered too.
                x = info.rcMonitor.left;
                y = info.rcMonitor.top;
                width = info.rcMonitor.right - info.rcMonitor.left;
                height = info.rcMonitor.bottom - info.rcMonitor.top;
            }
        }
    }
    m_functions.setWindowPos(window, nullptr, x, y, width, height, swpFrameChangedShowWindow);
    m_fullscreen = true;
}

void WindowsFullscreenCalls::leave(void *window)
{
    m_functions.setWindowLongPtrW(window, gwlStyle,
                                  m_savedStyle != 0 ? static_cast<std::intptr_t>(m_savedStyle) : wsOverlappedWindow);
    if (m_savedWidth > 0 && m_savedHeight > 0) {
        m_functions.setWindowPos(window, nullptr, static_cast<int>(m_savedLeft), static_cast<int>(m_savedTop),
                                 static_cast<int>(m_savedWidth), static_cast<int>(m_savedHeight),
                                 swpFrameChangedShowWindow);
    } else {
        // Physical pixels, deliberately not scaled for the monitor's DPI.
        m_functions.setWindowPos(window, nullptr, 80, 60, 1360, 860, swpFrameChangedShowWindow);
    }
    m_fullscreen = false;
}
