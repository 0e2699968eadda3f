#pragma once

#include "engine_linux.h"

#include <string>

// A top-level window of the desktop that hosts one content view. The Linux counterpart of the
// Windows host's window base: the toolkit (through the engine) owns the native window, so
// there is no window class, message procedure or title-bar theme to manage here; resizing the
// content, focus on activation and DPI changes are the toolkit's.
class DesktopWindow
{
public:
    struct Point
    {
        int x = 0;
        int y = 0;
    };
    struct Size
    {
        int width = 0;
        int height = 0;
    };

    DesktopWindow() = default;
    virtual ~DesktopWindow();
    DesktopWindow(const DesktopWindow &) = delete;
    DesktopWindow &operator=(const DesktopWindow &) = delete;

    // Creates the window hidden, at `origin` with `size` in logical units scaled by the DPI of
    // the monitor nearest to the origin; false when it cannot be made or OnCreated fails.
    bool CreateNativeWindow(const std::string &title, const Point &origin, const Size &size);
    // Shows the window normally; true if it was visible before.
    bool ShowNormal();
    // Runs OnDestroyed and destroys the window if there is one.
    void DestroyNativeWindow();
    // Makes the content (a view's native window) fill the client area.
    void AttachContent(engine::NativeWindow content);
    // Ends the event loop with 0 when the user closes the window.
    void SetQuitWhenClosed(bool quitWhenClosed) { m_quitWhenClosed = quitWhenClosed; }

protected:
    virtual bool OnCreated() { return true; }
    virtual void OnDestroyed() {}

    // Physical pixels.
    engine::PixelSize ClientSize() const;

private:
    void HandleClosed();

    bool m_quitWhenClosed = false;
    engine::TopLevelWindow *m_window = nullptr;
    engine::NativeWindow m_content = 0;
};
