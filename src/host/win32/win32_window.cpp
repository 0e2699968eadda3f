#include "win32_window.h"

#include "engine/engine_api.h"

#include <dwmapi.h>

namespace {

constexpr const wchar_t kWindowClassName[] = L"HOST_RUNNER_WIN32_WINDOW";
constexpr int kAppIconId = 101;

constexpr const wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr const wchar_t kLightThemeValue[] = L"AppsUseLightTheme";
constexpr DWORD kUseImmersiveDarkMode = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE, missing from older SDKs

// Live Win32Window objects; the window class is unregistered when the last one goes.
std::int32_t g_active_window_count = 0;

// Registers the window class once per process, on first use.
class WindowClassRegistrar final
{
public:
    static WindowClassRegistrar &Instance()
    {
        static WindowClassRegistrar registrar;
        return registrar;
    }

    const wchar_t *GetWindowClass()
    {
        if (!class_registered_) {
            WNDCLASSW window_class{};
            window_class.style = CS_HREDRAW | CS_VREDRAW;
            window_class.lpfnWndProc = Win32Window::WndProc;
            window_class.hInstance = GetModuleHandleW(nullptr);
            window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(kAppIconId));
            window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            window_class.lpszClassName = kWindowClassName;
            RegisterClassW(&window_class);
            class_registered_ = true;
        }
        return kWindowClassName;
    }

    void UnregisterWindowClass()
    {
        UnregisterClassW(kWindowClassName, nullptr);
        class_registered_ = false;
    }

private:
    bool class_registered_ = false;
};

int Scale(int source, double scale_factor)
{
    return static_cast<int>(source * scale_factor);
}

// Lets Windows scale the caption and frame on per-monitor DPI changes. The function appeared
// in Windows 10 1607; older systems skip it.
void EnableFullDpiSupportIfAvailable(HWND window)
{
    HMODULE user32 = LoadLibraryExW(L"user32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (user32 == nullptr)
        return;
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI *)(HWND);
    const auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable != nullptr)
        enable(window);
    FreeLibrary(user32);
}

} // namespace

Win32Window::Win32Window()
{
    ++g_active_window_count;
}

Win32Window::~Win32Window()
{
    --g_active_window_count;
    DestroyNativeWindow();
}

bool Win32Window::CreateNativeWindow(const std::wstring &title, const Point &origin, const Size &size)
{
    DestroyNativeWindow();

    const wchar_t *window_class = WindowClassRegistrar::Instance().GetWindowClass();

    const POINT target_point{static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
    HMONITOR monitor = MonitorFromPoint(target_point, MONITOR_DEFAULTTONEAREST);
    const unsigned dpi = engine::GetDpiForMonitor(reinterpret_cast<engine::NativeMonitor>(monitor));
    const double scale_factor = dpi / 96.0;

    // Without WS_VISIBLE: the window is shown once the engine has drawn its first frame.
    HWND window = CreateWindowExW(0, window_class, title.c_str(), WS_OVERLAPPEDWINDOW, Scale(origin.x, scale_factor),
                                  Scale(origin.y, scale_factor), Scale(size.width, scale_factor),
                                  Scale(size.height, scale_factor), nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window == nullptr)
        return false;

    ApplyTheme(window);
    return OnCreated();
}

bool Win32Window::ShowNormal()
{
    return ShowWindow(window_handle_, SW_SHOWNORMAL) != 0;
}

void Win32Window::DestroyNativeWindow()
{
    OnDestroyed();
    if (window_handle_ != nullptr) {
        DestroyWindow(window_handle_);
        window_handle_ = nullptr;
    }
    if (g_active_window_count == 0)
        WindowClassRegistrar::Instance().UnregisterWindowClass();
}

void Win32Window::AttachContent(HWND content)
{
    child_content_ = content;
    SetParent(content, window_handle_);
    const RECT frame = GetClientArea();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(child_content_);
}

void Win32Window::SetQuitWhenClosed(bool quitWhenClosed)
{
    quit_when_closed_ = quitWhenClosed;
}

RECT Win32Window::GetClientArea() const
{
    RECT frame{};
    GetClientRect(window_handle_, &frame);
    return frame;
}

void Win32Window::ApplyTheme(HWND window)
{
    DWORD light_mode = 0;
    DWORD light_mode_size = sizeof(light_mode);
    const LSTATUS result = RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue, RRF_RT_REG_DWORD, nullptr,
                                        &light_mode, &light_mode_size);
    if (result != ERROR_SUCCESS)
        return;
    BOOL enable_dark_mode = light_mode == 0;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &enable_dark_mode, sizeof(enable_dark_mode));
}

LRESULT CALLBACK Win32Window::WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto *create_struct = reinterpret_cast<const CREATESTRUCTW *>(lparam);
        auto *that = static_cast<Win32Window *>(create_struct->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(that));
        EnableFullDpiSupportIfAvailable(window);
        that->window_handle_ = window;
    } else if (Win32Window *that = FromHandle(window)) {
        return that->HandleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        window_handle_ = nullptr;
        OnDestroyed();
        if (g_active_window_count == 0)
            WindowClassRegistrar::Instance().UnregisterWindowClass();
        if (quit_when_closed_)
            PostQuitMessage(0);
        return 0;

    case WM_SIZE:
        if (child_content_ != nullptr) {
            const RECT frame = GetClientArea();
            MoveWindow(child_content_, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
        }
        return 0;

    case WM_ACTIVATE:
        if (child_content_ != nullptr)
            SetFocus(child_content_);
        return 0;

    case WM_DPICHANGED: {
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }

    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplyTheme(window);
        return 0;
    }
    // After WM_DESTROY the stored handle is gone; the window's own handle still reaches the
    // default processing of the last messages (WM_NCDESTROY).
    return DefWindowProcW(window_handle_ != nullptr ? window_handle_ : window, message, wparam, lparam);
}

bool Win32Window::OnCreated()
{
    return true;
}

void Win32Window::OnDestroyed() {}

Win32Window *Win32Window::FromHandle(HWND window)
{
    return reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}
