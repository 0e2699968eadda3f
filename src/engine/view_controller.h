#pragma once

#include "engine_api.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace engine {

class Engine;

// The engine's view and the engine that fills it. The view is a plain child widget holding the
// module's root widget; the host embeds it by its handle (NativeWindow), which on Linux names
// the view itself: widgets share their top-level's native window, and a native child window
// would cost an extra window and is not supported by every platform plugin (offscreen).
class ViewController final
{
public:
    // Starts the engine; on failure the controller keeps neither engine nor view.
    ViewController(int width, int height, std::unique_ptr<Engine> engine);
    ~ViewController();

    Engine *engine() const { return m_engine.get(); }
    bool hasView() const { return !m_view.isNull(); }
    NativeWindow nativeWindow() const;
    // The live view with that handle, or nullptr.
    static QWidget *viewFromHandle(NativeWindow handle);
    void forceRedraw();

private:
    static constexpr char viewObjectName[] = "tidewell_engine_view";

    std::unique_ptr<Engine> m_engine;
    // A guarded pointer: the host's window may take the view down with it before the
    // controller goes.
    QPointer<QWidget> m_view;
};

} // namespace engine
