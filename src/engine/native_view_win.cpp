#include "native_view.h"

#include "module_abi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <windows.h>

#include <cwchar>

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
    return CreateWindowExW(0, kParkingClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

bool isAppThemeChange(std::uint32_t message, std::intptr_t lparam)
{
    return message == WM_SETTINGCHANGE && lparam != 0
           && std::wcscmp(reinterpret_cast<const wchar_t *>(lparam), L"ImmersiveColorSet") == 0;
}

// The toolkit tells a change of the application's palette or font to its top-level windows and
// to the widgets inside them; a window with a parent, as the view is once embedded, is neither,
// so the view and everything in it would keep the old colours. The view hears them from here.
class ApplicationChangeRelay final : public QObject
{
public:
    explicit ApplicationChangeRelay(QWidget *view)
        : QObject(view)
        , m_view(view)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance()
            && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ApplicationFontChange)) {
            QEvent copy(event->type());
            QCoreApplication::sendEvent(m_view, &copy);
        }
        return false;
    }

private:
    QWidget *m_view;
};

} // namespace

NativeView::NativeView(QWidget *view)
    : m_view(view)
{
    HWND parking = makeParkingWindow();
    if (!parking || !view)
        return;
    m_parking = parking;
    m_foreignParent.reset(QWindow::fromWinId(WId(parking)));
    view->setAttribute(Qt::WA_NativeWindow);
    view->winId();
    view->windowHandle()->setParent(m_foreignParent.get());
    new ApplicationChangeRelay(view);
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
    // Of the broadcasts only top-level windows receive: the light or dark app setting goes to the
    // module as a message of its own (module_abi.h), the other settings (wheel, keyboard) to the
    // toolkit as they are, sent at once since their lparam may point at text that lives only
    // while they are handled. System colours and visual styles are not passed on: the program
    // draws its look itself. A change of the window colours, after which the host has given its
    // title bar the system's look again, is posted, so that the module hears of it afterwards.
    if (isAppThemeChange(message, lparam)) {
        static const UINT appThemeMessage = RegisterWindowMessageA(TIDEWELL_MODULE_APP_THEME_MESSAGE);
        if (appThemeMessage != 0)
            PostMessageW(view, appThemeMessage, 0, 0);
    } else if (message == WM_SETTINGCHANGE) {
        SendMessageW(view, message, WPARAM(wparam), LPARAM(lparam));
    } else if (message == WM_DWMCOLORIZATIONCOLORCHANGED) {
        PostMessageW(view, message, WPARAM(wparam), LPARAM(lparam));
    }
}

} // namespace engine
