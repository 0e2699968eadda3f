#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// A top-level Win32 window with DPI-scaled creation, a title bar that follows the user's
// light or dark app theme, and one child window ("content") that fills its client area.
// Subclasses react to creation, destruction and messages through the virtual operations.
class Win32Window
{
public:
    struct Point
    {
        std::int32_t x;
        std::int32_t y;
    };
    struct Size
    {
        std::int32_t width;
        std::int32_t height;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Creates the window hidden. Origin and size are logical units, scaled by the DPI of the
    // monitor nearest to the origin. False when no window could be made or OnCreated failed.
    bool CreateNativeWindow(const std::wstring &title, const Point &origin, const Size &size);

    // Shows the window normally; true if it was visible before.
    bool ShowNormal();

    // Runs OnDestroyed and destroys the native window; the window class goes once no
    // Win32Window object is left.
    void DestroyNativeWindow();

    // Makes the child window the content: reparents it, fills the client area, focuses it.
    void AttachContent(HWND content);

    // Whether closing the window ends the message loop (posts WM_QUIT).
    void SetQuitWhenClosed(bool quitWhenClosed);

    HWND GetHandle() const { return window_handle_; }
    RECT GetClientArea() const;

    // Dark title bar when the user's AppsUseLightTheme is 0; unchanged when it is unreadable.
    static void ApplyTheme(HWND window);

    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual bool OnCreated();
    virtual void OnDestroyed();

private:
    static Win32Window *FromHandle(HWND window);

    bool quit_when_closed_ = false;
    HWND window_handle_ = nullptr;
    HWND child_content_ = nullptr;
};
