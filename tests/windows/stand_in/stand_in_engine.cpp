// A small engine behind engine/engine_api.h, with Win32 and the standard library only: it
// loads the application module named by the project (a DLL with the entry
// tidewell_stand_in_main), makes a child window as its view and renders one frame (the
// product mark) into an off-screen bitmap, which it presents when the view is painted. The
// next-frame callbacks run after rendering, so they also run while the view is hidden.
#include "engine/engine_api.h"
#include "stand_in_engine.h"

#include <windows.h>

#include <shellscalingapi.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr UINT kRenderMessage = WM_APP + 1;
constexpr wchar_t kViewClass[] = L"TIDEWELL_STAND_IN_VIEW";
constexpr wchar_t kParkingClass[] = L"TIDEWELL_STAND_IN_PARKING";

std::vector<std::string> g_calls;
std::map<std::uint32_t, std::intptr_t> g_answered;
int g_frames = 0;

void record(const std::string &call)
{
    g_calls.push_back(call);
}

std::wstring programFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

void RegisterClasses()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSW view{};
    view.lpfnWndProc = ViewProc;
    view.hInstance = GetModuleHandleW(nullptr);
    view.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    view.lpszClassName = kViewClass;
    RegisterClassW(&view);
    WNDCLASSW parking{};
    parking.lpfnWndProc = DefWindowProcW;
    parking.hInstance = GetModuleHandleW(nullptr);
    parking.lpszClassName = kParkingClass;
    RegisterClassW(&parking);
    registered = true;
}

} // namespace

namespace engine {

class Engine
{
public:
    EngineProject project;
    HMODULE module = nullptr;
    std::vector<std::function<void()>> nextFrame;

    ~Engine()
    {
        if (module != nullptr)
            FreeLibrary(module);
    }

    // Loads the application module and enters it with the project's arguments.
    bool Start()
    {
        const std::wstring path = programFolder()
                                  + std::wstring(project.applicationModulePath.begin(),
                                                 project.applicationModulePath.end());
        module = LoadLibraryW(path.c_str());
        if (module == nullptr)
            return false;
        using Entry = int (*)(int, const char *const *);
        const auto entry = reinterpret_cast<Entry>(
            reinterpret_cast<void *>(GetProcAddress(module, "tidewell_stand_in_main")));
        if (entry == nullptr)
            return false;
        std::vector<const char *> arguments;
        for (const std::string &argument : project.entrypointArguments)
            arguments.push_back(argument.c_str());
        return entry(static_cast<int>(arguments.size()), arguments.data()) == 0;
    }
};

class ViewController
{
public:
    std::unique_ptr<Engine> engine;
    HWND parking = nullptr;
    HWND view = nullptr;
    HBITMAP frame = nullptr;
    SIZE frameSize{};

    ~ViewController()
    {
        if (view != nullptr && IsWindow(view))
            DestroyWindow(view);
        if (parking != nullptr)
            DestroyWindow(parking);
        if (frame != nullptr)
            DeleteObject(frame);
    }

    void Render()
    {
        RECT client{};
        GetClientRect(view, &client);
        const int width = client.right > 0 ? client.right : 1;
        const int height = client.bottom > 0 ? client.bottom : 1;
        HDC screen = GetDC(view);
        HDC memory = CreateCompatibleDC(screen);
        if (frame != nullptr)
            DeleteObject(frame);
        frame = CreateCompatibleBitmap(screen, width, height);
        frameSize = {width, height};
        HGDIOBJ previous = SelectObject(memory, frame);
        RECT all{0, 0, width, height};
        HBRUSH white = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
        HBRUSH blue = CreateSolidBrush(RGB(0x1A, 0x73, 0xE8));
        FillRect(memory, &all, white);
        static const char *const mark[] = {"X.X.", ".X..", "X..X", "..X."};
        const int cell = (width < height ? width : height) / 8;
        const int left = (width - 4 * cell) / 2;
        const int top = (height - 4 * cell) / 2;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                if (mark[row][column] != 'X')
                    continue;
                RECT square{left + column * cell, top + row * cell, left + (column + 1) * cell, top + (row + 1) * cell};
                FillRect(memory, &square, blue);
            }
        }
        DeleteObject(white);
        DeleteObject(blue);
        SelectObject(memory, previous);
        DeleteDC(memory);
        ReleaseDC(view, screen);

        ++g_frames;
        record("frame");
        std::vector<std::function<void()>> callbacks;
        callbacks.swap(engine->nextFrame);
        for (const auto &callback : callbacks)
            callback();
        InvalidateRect(view, nullptr, FALSE);
    }

    void Paint()
    {
        PAINTSTRUCT paint;
        HDC target = BeginPaint(view, &paint);
        if (frame != nullptr) {
            HDC memory = CreateCompatibleDC(target);
            HGDIOBJ previous = SelectObject(memory, frame);
            BitBlt(target, 0, 0, frameSize.cx, frameSize.cy, memory, 0, 0, SRCCOPY);
            SelectObject(memory, previous);
            DeleteDC(memory);
        }
        EndPaint(view, &paint);
    }
};

Engine *CreateEngine(const EngineProject &project)
{
    auto *engine = new Engine;
    engine->project = project;
    return engine;
}

ViewController *CreateViewController(int width, int height, Engine *engine)
{
    auto *controller = new ViewController;
    controller->engine.reset(engine);
    if (engine == nullptr || !engine->Start()) {
        controller->engine.reset();
        return controller;
    }
    RegisterClasses();
    // The view waits in a hidden window of the engine's until the host adopts it.
    controller->parking = CreateWindowExW(0, kParkingClass, L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                          GetModuleHandleW(nullptr), nullptr);
    controller->view = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                       controller->parking, nullptr, GetModuleHandleW(nullptr), controller);
    PostMessageW(controller->view, kRenderMessage, 0, 0);
    return controller;
}

Engine *ViewControllerEngine(ViewController *controller)
{
    return controller->engine.get();
}

bool ViewControllerHasView(ViewController *controller)
{
    return controller->view != nullptr;
}

NativeWindow ViewControllerNativeWindow(ViewController *controller)
{
    return reinterpret_cast<NativeWindow>(controller->view);
}

std::optional<std::intptr_t> HandleTopLevelWindowMessage(ViewController *, NativeWindow, std::uint32_t message,
                                                         std::uintptr_t, std::intptr_t)
{
    char text[32];
    std::snprintf(text, sizeof text, "offer 0x%04x", unsigned(message));
    record(text);
    if (const auto answer = g_answered.find(message); answer != g_answered.end())
        return answer->second;
    return std::nullopt;
}

void ReloadSystemFonts(Engine *)
{
    record("reload-fonts");
}

void SetNextFrameCallback(Engine *engine, std::function<void()> callback)
{
    engine->nextFrame.push_back(std::move(callback));
}

void ForceRedraw(ViewController *controller)
{
    record("redraw");
    if (controller->view != nullptr)
        PostMessageW(controller->view, kRenderMessage, 0, 0);
}

unsigned GetDpiForMonitor(NativeMonitor monitor)
{
    UINT x = 96;
    UINT y = 96;
    if (FAILED(::GetDpiForMonitor(reinterpret_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &x, &y)))
        return 96;
    return x;
}

void ResyncOutputStreams()
{
    record("resync");
}

void DestroyViewController(ViewController *controller)
{
    record("destroy");
    delete controller;
}

} // namespace engine

namespace {

LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *controller = reinterpret_cast<engine::ViewController *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (controller != nullptr) {
        switch (message) {
        case kRenderMessage:
            if (controller->view == window)
                controller->Render();
            return 0;
        case WM_SIZE:
            PostMessageW(window, kRenderMessage, 0, 0);
            return 0;
        case WM_PAINT:
            controller->Paint();
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            controller->view = nullptr;
            break;
        }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

namespace stand_in {

void AnswerMessage(std::uint32_t message, std::intptr_t result)
{
    g_answered[message] = result;
}

void ClearAnsweredMessages()
{
    g_answered.clear();
}

std::vector<std::string> TakeCalls()
{
    std::vector<std::string> calls;
    calls.swap(g_calls);
    return calls;
}

int FramesRendered()
{
    return g_frames;
}

} // namespace stand_in
