// The Linux host: opens the main window, hosts the engine that runs the application module
// (data/app.so beside this program) and runs the event loop until the window is closed.
#include "command_line.h"
#include "engine_linux.h"
#include "host_window.h"

#include <memory>

int main(int argc, char **argv)
{
    // Taken before the toolkit removes its own options from argv: the application sees the
    // command line as it was given.
    std::vector<std::string> arguments = CommandLineArguments(argc, argv);

    const std::unique_ptr<engine::Application, void (*)(engine::Application *)> application(
        engine::CreateApplication(argc, argv), &engine::DestroyApplication);

    engine::EngineProject project;
    project.assetsPath = u"data/assets";
    project.icuDataPath = u"data/icudtl.dat";
    project.applicationModulePath = u"data/app.so";
    project.entrypointArguments = std::move(arguments);

    // The window (and with it the engine) is gone before the application object.
    HostWindow window(project);
    if (!window.CreateNativeWindow("Tidewell", {10, 10}, {1360, 860}))
        return 1;
    window.SetQuitWhenClosed(true);
    return engine::RunEventLoop(application.get());
}
