// The operations of engine_api.h that differ on Windows. The host there is plain Win32: the
// engine makes the toolkit's application object itself, with the first engine, and drops it
// with the last one. The host's message loop drives the toolkit: its event dispatcher works
// through messages to windows of its own, which any message loop dispatches.
#include "engine_api.h"

#include "engine.h"
#include "engine_application.h"
#include "view_controller.h"
#include "windows_application.h"

#include <windows.h>

namespace engine {

namespace {

using GetDpiForMonitorFunction = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
constexpr int kEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

// shcore.dll's GetDpiForMonitor (Windows 8.1 and later), from the system folder, looked up once.
GetDpiForMonitorFunction dpiForMonitorFunction()
{
    static const GetDpiForMonitorFunction function = [] {
        HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return shcore ? reinterpret_cast<GetDpiForMonitorFunction>(
                   reinterpret_cast<void *>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    return function;
}

} // namespace

Engine *CreateEngine(const EngineProject &project)
{
    if (!WindowsApplication::acquire())
        return nullptr;
    return new Engine(project);
}

std::optional<std::intptr_t> HandleTopLevelWindowMessage(ViewController *controller, NativeWindow window,
                                                         std::uint32_t message, std::uintptr_t wparam,
                                                         std::intptr_t lparam)
{
    if (controller)
        controller->topLevelMessage(window, message, wparam, lparam);
    // The host goes on with every message: the engine only listens.
    return std::nullopt;
}

unsigned GetDpiForMonitor(NativeMonitor monitor)
{
    UINT x = 0;
    UINT y = 0;
    if (const GetDpiForMonitorFunction function = dpiForMonitorFunction();
        function && SUCCEEDED(function(reinterpret_cast<HMONITOR>(monitor), kEffectiveDpi, &x, &y)) && x > 0)
        return x;
    // Before Windows 8.1: one DPI for the whole desktop.
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? unsigned(dpi) : 96;
}

void releaseApplication()
{
    WindowsApplication::release();
}

} // namespace engine
