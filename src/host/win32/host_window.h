#pragma once

#include "win32_window.h"

#include "engine/engine_api.h"

#include <memory>

// The application's top-level window: hosts the UI engine's view as its content, offers
// every message to the engine first and appears once the engine has drawn its first frame.
class HostWindow final : public Win32Window
{
public:
    explicit HostWindow(const engine::EngineProject &project);
    ~HostWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    bool OnCreated() override;
    void OnDestroyed() override;

private:
    struct ViewControllerDeleter
    {
        void operator()(engine::ViewController *controller) const { engine::DestroyViewController(controller); }
    };

    engine::EngineProject project_;
    std::unique_ptr<engine::ViewController, ViewControllerDeleter> view_controller_;
};
