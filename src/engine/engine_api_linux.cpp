// The operations of engine_api.h that differ on Linux, where the host makes the toolkit's
// application object itself (engine_linux.h) and the toolkit delivers window events.
#include "engine_api.h"

#include "engine.h"
#include "engine_application.h"
#include "engine_log.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace engine {

Engine *CreateEngine(const EngineProject &project)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCWarning(lcEngine) << "no application object: create it before the engine";
        return nullptr;
    }
    return new Engine(project);
}

std::optional<std::intptr_t> HandleTopLevelWindowMessage(ViewController *, NativeWindow, std::uint32_t, std::uintptr_t,
                                                         std::intptr_t)
{
    // Linux windows have no message procedure for the host to forward; the toolkit delivers
    // events to the view itself.
    return std::nullopt;
}

unsigned GetDpiForMonitor(NativeMonitor monitor)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (monitor >= NativeMonitor(screens.size()))
        return 96;
    // The toolkit splits a monitor's scale into its device pixel ratio and a remaining
    // logical DPI; their product is what Windows calls the monitor's DPI.
    const QScreen *screen = screens.at(int(monitor));
    return unsigned(qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()));
}

void releaseApplication() {}

} // namespace engine
