// engine_linux.h on Qt Widgets.
#include "engine_linux.h"

#include "startup_mark.h"
#include "top_level_window.h"
#include "view_controller.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <limits>

namespace engine {

class Application final
{
public:
    Application(int &argc, char **argv)
        : m_application(argc, argv)
    {
        // The host decides when the run ends (when its main window closes), not the toolkit
        // when its last window happens to close.
        QApplication::setQuitOnLastWindowClosed(false);
        TIDEWELL_STARTUP_MARK("toolkit ready");
    }

    int run() { return QApplication::exec(); }

private:
    QApplication m_application;
};

namespace {

QScreen *screenAt(int x, int y, int *index = nullptr)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    int nearest = -1;
    double nearestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < screens.size(); ++i) {
        const QRect area = screens.at(i)->geometry();
        const double dx = x < area.left() ? area.left() - x : (x > area.right() ? x - area.right() : 0);
        const double dy = y < area.top() ? area.top() - y : (y > area.bottom() ? y - area.bottom() : 0);
        const double distance = std::hypot(dx, dy);
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    if (index)
        *index = nearest;
    return nearest < 0 ? nullptr : screens.at(nearest);
}

} // namespace

Application *CreateApplication(int &argc, char **argv)
{
    return new Application(argc, argv);
}

void DestroyApplication(Application *application)
{
    delete application;
}

int RunEventLoop(Application *application)
{
    return application ? application->run() : 1;
}

void QuitEventLoop(int exitCode)
{
    QCoreApplication::exit(exitCode);
}

NativeMonitor MonitorFromPoint(int x, int y)
{
    int index = 0;
    screenAt(x, y, &index);
    return NativeMonitor(index < 0 ? 0 : index);
}

TopLevelWindow *CreateTopLevelWindow(const std::string &titleUtf8, int x, int y, int width, int height,
                                     std::function<void()> onClosed)
{
    auto *window = new TopLevelWindow(std::move(onClosed));
    window->setWindowTitle(QString::fromStdString(titleUtf8));
    // Physical pixels to device-independent ones. A screen keeps its top-left corner in both
    // systems; only the distance from it scales.
    const QScreen *screen = screenAt(x, y);
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QPoint corner = screen ? screen->geometry().topLeft() : QPoint();
    // The native window exists, hidden, from here on, as on Windows; knowing its frame, the
    // toolkit places the frame (not the client area) at the origin.
    window->winId();
    window->move(corner.x() + qRound((x - corner.x()) / ratio), corner.y() + qRound((y - corner.y()) / ratio));
    window->resize(qRound(width / ratio), qRound(height / ratio));
    return window;
}

PixelSize TopLevelWindowClientSize(TopLevelWindow *window)
{
    if (!window)
        return {};
    const qreal ratio = window->devicePixelRatioF();
    return {int(std::lround(window->width() * ratio)), int(std::lround(window->height() * ratio))};
}

bool ShowTopLevelWindow(TopLevelWindow *window)
{
    if (!window)
        return false;
    const bool wasVisible = window->isVisible();
    TIDEWELL_STARTUP_MARK("window shown");
    window->showNormal();
    return wasVisible;
}

void AttachContent(TopLevelWindow *window, NativeWindow content)
{
    QWidget *view = ViewController::viewFromHandle(content);
    if (window && view)
        window->attachContent(view);
}

void DestroyTopLevelWindow(TopLevelWindow *window)
{
    delete window;
}

} // namespace engine
