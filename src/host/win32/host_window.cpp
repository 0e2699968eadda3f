#include "host_window.h"

#include <cstdio>

HostWindow::HostWindow(const engine::EngineProject &project)
    : project_(project)
{}

HostWindow::~HostWindow()
{
    view_controller_.reset();
}

bool HostWindow::OnCreated()
{
    if (!Win32Window::OnCreated())
        return false;

    const RECT frame = GetClientArea();

    // The engine starts (and loads the application module) together with its view. The
    // size is in physical pixels.
    view_controller_.reset(engine::CreateViewController(frame.right - frame.left, frame.bottom - frame.top,
                                                        engine::CreateEngine(project_)));
    if (engine::ViewControllerEngine(view_controller_.get()) == nullptr
        || !engine::ViewControllerHasView(view_controller_.get())) {
        std::fputs("Failed to create view controller.\n", stderr);
        std::fflush(stderr);
        return false;
    }
    // No native plug-ins to register with the engine.

    AttachContent(reinterpret_cast<HWND>(engine::ViewControllerNativeWindow(view_controller_.get())));

    engine::SetNextFrameCallback(engine::ViewControllerEngine(view_controller_.get()), [this] { ShowNormal(); });
    engine::ForceRedraw(view_controller_.get());
    return true;
}

void HostWindow::OnDestroyed()
{
    // Clear the member first: destroying the controller may deliver further messages.
    if (view_controller_)
        std::unique_ptr<engine::ViewController, ViewControllerDeleter>(view_controller_.release()).reset();
}

LRESULT HostWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (view_controller_) {
        const std::optional<std::intptr_t> result = engine::HandleTopLevelWindowMessage(
            view_controller_.get(), reinterpret_cast<engine::NativeWindow>(window), message, wparam, lparam);
        if (result)
            return *result;
    }

    if (message == WM_FONTCHANGE && view_controller_)
        engine::ReloadSystemFonts(engine::ViewControllerEngine(view_controller_.get()));

    return Win32Window::HandleMessage(window, message, wparam, lparam);
}
