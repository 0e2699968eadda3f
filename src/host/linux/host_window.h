#pragma once

#include "desktop_window.h"
#include "engine_api.h"

// The main window: hosts the engine's view, which runs the application module, and stays
// hidden until the engine has produced its first frame.
class HostWindow final : public DesktopWindow
{
public:
    explicit HostWindow(const engine::EngineProject &project);
    ~HostWindow() override;

protected:
    bool OnCreated() override;
    void OnDestroyed() override;

private:
    void DestroyController();

    engine::EngineProject m_project;
    engine::ViewController *m_controller = nullptr;
};
