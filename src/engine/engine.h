#pragma once

#include "engine_api.h"
#include "frame_watcher.h"
#include "module_loader.h"

#include <QString>

class QWidget;

namespace engine {

// One application run: the project, the loaded module and the frames of the view it fills.
class Engine final
{
public:
    explicit Engine(const EngineProject &project);
    // Gives up its use of the toolkit's application object (Windows, where the engine made it).
    ~Engine();

    // Loads the module and calls its entry; the module's root widget, or nullptr after the
    // reason went to the log.
    QWidget *start();
    // Frames of this widget are the engine's frames.
    void setView(QWidget *view) { m_frames.setView(view); }
    void runAfterNextFrame(std::function<void()> callback);
    void requestFrame() { m_frames.requestFrame(); }

    static void reloadSystemFonts();
    // A project path ("data\app.so" or "data/app.so") as an absolute path; relative ones
    // start at the executable's folder.
    static QString resolvePath(const std::u16string &path);

private:
    EngineProject m_project;
    ModuleLoader m_module;
    FrameWatcher m_frames;
};

} // namespace engine
