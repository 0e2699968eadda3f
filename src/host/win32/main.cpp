// Entry of tidewell_windows.exe: prepares the process, opens the host window with the UI
// engine and runs the message loop until the window is closed.
#include "command_line.h"
#include "debug_console.h"
#include "host_window.h"
#include "thread_exit_order.h"

#include <windows.h>

#include <objbase.h>

namespace {

// Where the application lives, relative to the executable's folder.
constexpr const char16_t kDataFolder[] = u"data";
constexpr const char16_t kAssetFolderName[] = u"assets";

engine::EngineProject MakeProject(const std::u16string &folder)
{
    engine::EngineProject project;
    project.assetsPath = folder + u"\\" + kAssetFolderName;
    project.icuDataPath = folder + u"\\icudtl.dat";
    project.applicationModulePath = folder + u"\\app.so";
    return project;
}

int RunHost(const engine::EngineProject &project)
{
    HostWindow window(project);
    if (!window.CreateNativeWindow(L"Tidewell", Win32Window::Point{10, 10}, Win32Window::Size{1360, 860}))
        return EXIT_FAILURE;
    window.SetQuitWhenClosed(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return EXIT_SUCCESS;
}

} // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int)
{
    // First: before the engine, Qt or anything else touches a thread_local.
    RunThreadLocalDestructorsBeforeTheirStorageGoes();

    // Libraries loaded from here on come from the executable's folder and the system folder,
    // never from the current folder or PATH, where anyone may have left a DLL of the same name.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    SetDllDirectoryW(L"");

    // Started from a console: write to it. Under a debugger without one: open one.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    engine::EngineProject project = MakeProject(kDataFolder);
    project.entrypointArguments = CommandLineArguments();

    // The window (and with it the engine) is gone when RunHost returns.
    const int exit_code = RunHost(project);
    CoUninitialize();
    return exit_code;
}
