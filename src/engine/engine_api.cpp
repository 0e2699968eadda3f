// engine_api.h on Qt Widgets: the operations both platforms share. The others are in
// engine_api_linux.cpp and engine_api_win.cpp.
#include "engine_api.h"

#include "engine.h"
#include "view_controller.h"

#include <cstdio>
#include <iostream>

namespace engine {

ViewController *CreateViewController(int width, int height, Engine *engine)
{
    return new ViewController(width, height, std::unique_ptr<Engine>(engine));
}

void DestroyViewController(ViewController *controller)
{
    delete controller;
}

Engine *ViewControllerEngine(ViewController *controller)
{
    return controller ? controller->engine() : nullptr;
}

bool ViewControllerHasView(ViewController *controller)
{
    return controller && controller->hasView();
}

NativeWindow ViewControllerNativeWindow(ViewController *controller)
{
    return controller ? controller->nativeWindow() : 0;
}

void ReloadSystemFonts(Engine *engine)
{
    if (engine)
        Engine::reloadSystemFonts();
}

void SetNextFrameCallback(Engine *engine, std::function<void()> callback)
{
    if (engine && callback)
        engine->runAfterNextFrame(std::move(callback));
}

void ForceRedraw(ViewController *controller)
{
    if (controller)
        controller->forceRedraw();
}

void ResyncOutputStreams()
{
    // The engine shares the C runtime with the host, whose reopened streams it sees as they
    // are; only what was buffered before has to reach them.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
}

} // namespace engine
