#include "host_window.h"

#include <iostream>
#include <utility>

HostWindow::HostWindow(const engine::EngineProject &project)
    : m_project(project)
{}

HostWindow::~HostWindow()
{
    DestroyController();
}

bool HostWindow::OnCreated()
{
    if (!DesktopWindow::OnCreated())
        return false;

    const engine::PixelSize client = ClientSize();
    DestroyController();
    m_controller = engine::CreateViewController(client.width, client.height, engine::CreateEngine(m_project));
    if (!engine::ViewControllerEngine(m_controller) || !engine::ViewControllerHasView(m_controller)) {
        std::cerr << "Failed to create view controller." << std::endl;
        return false;
    }
    // No native plug-ins to register.
    AttachContent(engine::ViewControllerNativeWindow(m_controller));
    engine::SetNextFrameCallback(engine::ViewControllerEngine(m_controller), [this] { ShowNormal(); });
    engine::ForceRedraw(m_controller);
    return true;
}

void HostWindow::OnDestroyed()
{
    DestroyController();
}

void HostWindow::DestroyController()
{
    if (m_controller)
        engine::DestroyViewController(std::exchange(m_controller, nullptr));
}
