#pragma once

// The operations a host executable needs from the UI engine. Standard C++ types and native
// handles only, so that the Win32 host builds without Qt (and against a small stand-in
// engine in its tests). The engine loads the application module named by the project and
// runs it; the host only embeds the engine's view and forwards window messages.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The engine is a DLL of its own on Windows (the host links it at load time), a static
// library on Linux.
#if defined(_WIN32) && defined(TIDEWELL_ENGINE_SHARED)
#if defined(TIDEWELL_ENGINE_BUILDING)
#define TIDEWELL_ENGINE_EXPORT __declspec(dllexport)
#else
#define TIDEWELL_ENGINE_EXPORT __declspec(dllimport)
#endif
#else
#define TIDEWELL_ENGINE_EXPORT
#endif

namespace engine {

// HWND / HMONITOR on Windows; on Linux a handle of the view and a screen index.
using NativeWindow = std::uintptr_t;
using NativeMonitor = std::uintptr_t;

struct EngineProject
{
    std::u16string assetsPath; // relative to the executable's folder
    std::u16string icuDataPath; // relative to the executable's folder
    std::u16string applicationModulePath; // relative to the executable's folder, e.g. data\app.so
    std::string entrypoint; // empty: the module's default entry
    std::vector<std::string> entrypointArguments; // UTF-8, without the program name
};

class Engine;
class ViewController;

// 1. An engine for the project; nullptr when the engine cannot be made.
TIDEWELL_ENGINE_EXPORT Engine *CreateEngine(const EngineProject &project);

// 2. A view controller of the given size in physical pixels. Takes ownership of the engine
// and starts it (loads and enters the application module). Never nullptr; ask for its
// engine and view to see whether starting worked.
TIDEWELL_ENGINE_EXPORT ViewController *CreateViewController(int width, int height, Engine *engine);
TIDEWELL_ENGINE_EXPORT Engine *ViewControllerEngine(ViewController *controller); // nullptr when start failed
TIDEWELL_ENGINE_EXPORT bool ViewControllerHasView(ViewController *controller);
TIDEWELL_ENGINE_EXPORT NativeWindow ViewControllerNativeWindow(ViewController *controller); // the view's child window

// 3. Offers a top-level window message; the result to return when the engine handled it.
TIDEWELL_ENGINE_EXPORT std::optional<std::intptr_t> HandleTopLevelWindowMessage(ViewController *controller,
                                                                                NativeWindow window,
                                                                                std::uint32_t message,
                                                                                std::uintptr_t wparam,
                                                                                std::intptr_t lparam);

// 4. Reloads the system fonts (after WM_FONTCHANGE).
TIDEWELL_ENGINE_EXPORT void ReloadSystemFonts(Engine *engine);

// 5. Runs the callback once, after the view has really been rendered (also while hidden).
TIDEWELL_ENGINE_EXPORT void SetNextFrameCallback(Engine *engine, std::function<void()> callback);

// 6. Schedules a redraw of the whole view.
TIDEWELL_ENGINE_EXPORT void ForceRedraw(ViewController *controller);

// 7. The DPI of a monitor (96 = 100 %).
TIDEWELL_ENGINE_EXPORT unsigned GetDpiForMonitor(NativeMonitor monitor);

// 8. Makes the engine's own output streams follow stdout/stderr after a console was attached.
TIDEWELL_ENGINE_EXPORT void ResyncOutputStreams();

// 9. Destroys a view controller together with its engine (shuts the application down).
TIDEWELL_ENGINE_EXPORT void DestroyViewController(ViewController *controller);

} // namespace engine
