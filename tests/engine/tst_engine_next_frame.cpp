// The engine's next-frame callback in process: it runs only after the view was painted, both
// while the window is hidden (off-screen render) and once it is on screen.
#include "engine_api.h"
#include "engine_linux.h"
#include "top_level_window.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

// Counts paint events of the module's root widget and the area they painted.
class PaintCounter final : public QObject
{
public:
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

} // namespace

class NextFrameTest final : public QObject
{
    Q_OBJECT

private slots:
    void callbackRunsAfterThePaintOfTheView_data();
    void callbackRunsAfterThePaintOfTheView();
};

void NextFrameTest::callbackRunsAfterThePaintOfTheView_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QSize>("windowSize");
    QTest::newRow("hidden window") << false << QSize(400, 300);
    // The view takes the window's size only when the hidden window is first laid out.
    QTest::newRow("hidden window larger than the view") << false << QSize(560, 420);
    QTest::newRow("window on screen") << true << QSize(400, 300);
}

void NextFrameTest::callbackRunsAfterThePaintOfTheView()
{
    QFETCH(bool, shown);
    QFETCH(QSize, windowSize);
    QTemporaryDir dir;
    qputenv("TIDEWELL_PROBE_REPORT", dir.filePath(QStringLiteral("report.json")).toLocal8Bit());

    engine::EngineProject project;
    project.applicationModulePath = QStringLiteral(PROBE_MODULE).toStdU16String();
    engine::ViewController *controller = engine::CreateViewController(400, 300, engine::CreateEngine(project));
    const auto destroyController = qScopeGuard([controller] { engine::DestroyViewController(controller); });
    QVERIFY(engine::ViewControllerHasView(controller));

    engine::TopLevelWindow *window = engine::CreateTopLevelWindow("frames", 0, 0, windowSize.width(),
                                                                  windowSize.height(), {});
    const auto destroyWindow = qScopeGuard([window] { engine::DestroyTopLevelWindow(window); });
    engine::AttachContent(window, engine::ViewControllerNativeWindow(controller));
    QWidget *windowWidget = window;
    QWidget *root = windowWidget->findChild<QWidget *>(QStringLiteral("tidewell_engine_view"))->findChild<QWidget *>();
    QVERIFY(root);
    if (shown) {
        engine::ShowTopLevelWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(windowWidget));
        // The window's first frame goes by before the one under test is asked for.
        bool firstFrame = false;
        engine::SetNextFrameCallback(engine::ViewControllerEngine(controller), [&] { firstFrame = true; });
        QTRY_VERIFY(firstFrame);
    }

    PaintCounter counter;
    root->installEventFilter(&counter);
    int paintsAtCallback = -1;
    QRegion paintedAtCallback;
    engine::SetNextFrameCallback(engine::ViewControllerEngine(controller), [&] {
        paintsAtCallback = counter.paints;
        paintedAtCallback = counter.painted;
    });
    QCOMPARE(paintsAtCallback, -1); // never synchronously
    QTRY_VERIFY(paintsAtCallback >= 0);
    QVERIFY(paintsAtCallback >= 1);
    // The whole view, not just its top, was drawn before the callback.
    QCOMPARE(paintedAtCallback, QRegion(root->rect()));
    QCOMPARE(windowWidget->isVisible(), shown);
}

QTEST_MAIN(NextFrameTest)
#include "tst_engine_next_frame.moc"
