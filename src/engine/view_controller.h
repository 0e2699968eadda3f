#pragma once

#include "engine_api.h"
#include "native_view.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace engine {

class Engine;

// The engine's view and the engine that fills it. The view is a widget holding the module's
// root widget; the host embeds it by its handle (NativeView): on Linux a name of the view
// itself (a native child window would cost an extra window and is not supported by every
// platform plugin, offscreen among them), on Windows the view's own native child window.
class ViewController final
{
public:
    // Starts the engine; on failure the controller keeps neither engine nor view.
    ViewController(int width, int height, std::unique_ptr<Engine> engine);
    ~ViewController();

    Engine *engine() const { return m_engine.get(); }
    bool hasView() const { return !m_view.isNull(); }
    NativeWindow nativeWindow() const;
    // A message of the host's top-level window, offered to the engine first.
    void topLevelMessage(NativeWindow window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
    // The live view with that handle, or nullptr (Linux hosts).
    static QWidget *viewFromHandle(NativeWindow handle);
    void forceRedraw();

private:
    static constexpr char viewObjectName[] = "tidewell_engine_view";

    std::unique_ptr<Engine> m_engine;
    // A guarded pointer: the host's window may take the view down with it before the
    // controller goes.
    QPointer<QWidget> m_view;
    std::unique_ptr<NativeView> m_native;
};

} // namespace engine
