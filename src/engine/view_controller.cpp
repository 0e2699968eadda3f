#include "view_controller.h"

#include "engine.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace engine {

ViewController::ViewController(int width, int height, std::unique_ptr<Engine> engine)
{
    if (!engine)
        return;
    QWidget *root = engine->start();
    if (!root)
        return;

    auto view = std::make_unique<QWidget>();
    view->setObjectName(QLatin1String(viewObjectName));
    auto *layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(root);
    view->setFocusProxy(root);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    view->resize(qRound(width / ratio), qRound(height / ratio));

    m_view = view.release();
    m_native = std::make_unique<NativeView>(m_view);
    m_engine = std::move(engine);
    m_engine->setView(m_view);
}

ViewController::~ViewController()
{
    // The module's widgets go before the engine that loaded them, and before the windows
    // the view was embedded in.
    delete m_view.data();
    m_native.reset();
    m_engine.reset();
}

QWidget *ViewController::viewFromHandle(NativeWindow handle)
{
    // Only a live view: a stale or made-up handle must not turn into a dangling pointer.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (NativeWindow(reinterpret_cast<std::uintptr_t>(widget)) == handle
            && widget->objectName() == QLatin1String(viewObjectName))
            return widget;
    }
    return nullptr;
}

NativeWindow ViewController::nativeWindow() const
{
    return m_native ? m_native->handle() : 0;
}

void ViewController::topLevelMessage(NativeWindow window, std::uint32_t message, std::uintptr_t wparam,
                                     std::intptr_t lparam)
{
    if (m_native)
        m_native->topLevelMessage(window, message, wparam, lparam);
}

void ViewController::forceRedraw()
{
    if (m_engine)
        m_engine->requestFrame();
}

} // namespace engine
