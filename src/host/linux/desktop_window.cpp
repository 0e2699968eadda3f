#include "desktop_window.h"

DesktopWindow::~DesktopWindow()
{
    DestroyNativeWindow();
}

bool DesktopWindow::CreateNativeWindow(const std::string &title, const Point &origin, const Size &size)
{
    DestroyNativeWindow();

    const double scale = engine::GetDpiForMonitor(engine::MonitorFromPoint(origin.x, origin.y)) / 96.0;
    m_window = engine::CreateTopLevelWindow(title, int(origin.x * scale), int(origin.y * scale),
                                            int(size.width * scale), int(size.height * scale),
                                            [this] { HandleClosed(); });
    if (!m_window)
        return false;
    return OnCreated();
}

bool DesktopWindow::ShowNormal()
{
    return engine::ShowTopLevelWindow(m_window);
}

void DesktopWindow::DestroyNativeWindow()
{
    OnDestroyed();
    if (m_window) {
        engine::DestroyTopLevelWindow(m_window);
        m_window = nullptr;
        m_content = 0;
    }
}

void DesktopWindow::AttachContent(engine::NativeWindow content)
{
    m_content = content;
    engine::AttachContent(m_window, content);
}

engine::PixelSize DesktopWindow::ClientSize() const
{
    return engine::TopLevelWindowClientSize(m_window);
}

void DesktopWindow::HandleClosed()
{
    // The window deletes itself after this returns.
    m_window = nullptr;
    m_content = 0;
    OnDestroyed();
    if (m_quitWhenClosed)
        engine::QuitEventLoop(0);
}
