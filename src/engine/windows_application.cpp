#include "windows_application.h"

#include "engine_log.h"
#include "startup_mark.h"

#include <QApplication>
#include <QDir>
#include <QStringList>

#include <windows.h>

#include <memory>
#include <string>

namespace engine {

namespace {

int g_users = 0;
std::unique_ptr<QApplication> g_application;

QString executableFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const QString file = QDir::fromNativeSeparators(QString::fromStdWString(path));
    return file.left(file.lastIndexOf(u'/'));
}

} // namespace

bool WindowsApplication::acquire()
{
    if (QCoreApplication::instance()) {
        // Ours (another engine's), or one a test made; only a widget application will do.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return false;
        ++g_users;
        return true;
    }
    // Before the application object: the platform plug-in is loaded by its constructor. Only
    // the program's own folder: never a folder named by the environment or Qt's build prefix.
    const QString folder = executableFolder();
    QCoreApplication::setLibraryPaths(folder.isEmpty() ? QStringList() : QStringList{folder + u"/plugins"});
    // No JIT for regular expressions: a thread that ran a JIT-compiled match keeps its JIT
    // stack in a thread_local of QtCore, and with the MinGW runtime a thread_local's destructor
    // may run after its storage was freed (the host orders them right:
    // host/win32/thread_exit_order.h); without the JIT there is no such stack at all. Read
    // once, at the first pattern; the program's patterns are short.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
    // The toolkit reads the real command line itself on Windows; these only have to outlive it.
    static int argc = 1;
    static char name[] = "tidewell_windows";
    static char *argv[] = {name, nullptr};
    g_application = std::make_unique<QApplication>(argc, argv);
    g_users = 1;
    // The host decides when the run ends (when its window closes), not the toolkit when its
    // last window happens to close.
    QApplication::setQuitOnLastWindowClosed(false);
    TIDEWELL_STARTUP_MARK("toolkit ready");
    return true;
}

void WindowsApplication::release()
{
    if (g_users > 0 && --g_users == 0)
        g_application.reset();
}

} // namespace engine
