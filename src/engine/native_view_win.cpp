#include "native_view.h"

#include <QWindow>

#include <windows.h>

namespace engine {

namespace {

constexpr wchar_t kParkingClass[] = L"TIDEWELL_ENGINE_PARKING";

HWND makeParkingWindow()
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kParkingClass;
        return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered)
        return nullptr;
    // Never shown: a child window needs a parent until the host takes it.
    return CreateWindowExW(0, kParkingClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Messages a top-level window receives by broadcast and a child window never does; the
// toolkit's own windows react to them (system colours, the light or dark app theme, fonts).
bool isBroadcastToTopLevels(std::uint32_t message)
{
    return message == WM_SETTINGCHANGE || message == WM_THEMECHANGED || message == WM_SYSCOLORCHANGE
           || message == WM_DWMCOLORIZATIONCOLORCHANGED;
}

} // namespace

NativeView::NativeView(QWidget *view) : m_view(view)
{
    HWND parking = makeParkingWindow();
    if (!parking || !view)
        return;
    m_parking = parking;
    m_foreignParent.reset(QWindow::fromWinId(WId(parking)));
    view->setAttribute(Qt::WA_NativeWindow);
    view->winId();
    view->windowHandle()->setParent(m_foreignParent.get());
    view->show();
}

NativeView::~NativeView()
{
    // The view goes first (the view controller deletes it), then its parents.
    if (m_view && m_view->windowHandle())
        m_view->windowHandle()->setParent(nullptr);
    m_foreignParent.reset();
    if (m_parking)
        DestroyWindow(static_cast<HWND>(m_parking));
}

NativeWindow NativeView::handle() const
{
    return m_view && m_view->windowHandle() ? NativeWindow(m_view->winId()) : 0;
}

void NativeView::topLevelMessage(NativeWindow window, std::uint32_t message, std::uintptr_t wparam,
                                 std::intptr_t lparam)
{
    if (!m_view || !m_view->windowHandle())
        return;
    HWND view = reinterpret_cast<HWND>(m_view->winId());
    HWND topLevel = reinterpret_cast<HWND>(window);
    // The host has made the view its content: from now on the toolkit knows that window as
    // the view's parent (placement, focus and activation follow it).
    if (m_adoptedBy != topLevel && GetParent(view) == topLevel) {
        m_adoptedBy = topLevel;
        auto adoptive = std::unique_ptr<QWindow>(QWindow::fromWinId(WId(topLevel)));
        m_view->windowHandle()->setParent(adoptive.get());
        m_foreignParent = std::move(adoptive);
    }
    if (isBroadcastToTopLevels(message))
        SendMessageW(view, message, WPARAM(wparam), LPARAM(lparam));
}

} // namespace engine
