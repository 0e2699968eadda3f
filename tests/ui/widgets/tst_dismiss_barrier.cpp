#include "widgets/dismiss_barrier.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

// Counts the mouse presses and releases a widget receives.
class MouseEvents final : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            ++count;
        return false;
    }
};

// A window filled by one button, with a small dialog opened over it through the barrier. Clicks
// go to the native window, which hands them to the widget under the pointer.
class BarrierFixture
{
public:
    BarrierFixture()
    {
        window.resize(600, 400);
        behind = new QPushButton(u"behind"_s, &window);
        behind->setGeometry(window.rect());
        window.show();
        dialog = new QDialog(&window);
        dialog->resize(200, 100);
        DismissBarrier::open(dialog);
    }

    DismissBarrier *barrier() const { return window.findChild<DismissBarrier *>(); }

    QWidget window;
    QPushButton *behind = nullptr;
    QDialog *dialog = nullptr;
};

class DismissBarrierTest final : public QObject
{
    Q_OBJECT

private slots:
    // The click closes the dialog as Esc would, once the button is up again; the widget under
    // the barrier sees neither half of it.
    void clickBesideTheDialogClosesIt()
    {
        BarrierFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.dialog));
        QSignalSpy finished(f.dialog, &QDialog::finished);
        MouseEvents behind;
        f.behind->installEventFilter(&behind);

        QTest::mousePress(f.window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 200));
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0);
        QTest::mouseRelease(f.window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(behind.count, 0);
        QTRY_VERIFY(!f.barrier());

        // With the dialog gone the window takes clicks again.
        QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(behind.count, 2);
    }

    void clickInTheDialogKeepsItOpen()
    {
        BarrierFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.dialog));
        QSignalSpy finished(f.dialog, &QDialog::finished);
        QTest::mouseClick(f.dialog->windowHandle(), Qt::LeftButton, {}, QPoint(100, 50));
        QCOMPARE(finished.size(), 0);
        QVERIFY(f.dialog->isVisible());
        QVERIFY(f.barrier());
    }

    void activatingTheWindowHandsTheKeyboardBackToTheDialog()
    {
        BarrierFixture f;
        QVERIFY(QTest::qWaitForWindowActive(f.dialog));
        QSignalSpy focus(qApp, &QGuiApplication::focusWindowChanged);
        f.window.activateWindow();
        QTRY_VERIFY(!focus.isEmpty()); // the window had the keyboard for a moment
        QCOMPARE(focus.first().first().value<QWindow *>(), f.window.windowHandle());
        QTRY_VERIFY(f.dialog->isActiveWindow());
        QVERIFY(f.dialog->isVisible());
    }

    void coversTheWindowAsItResizes()
    {
        BarrierFixture f;
        QVERIFY(f.barrier());
        QCOMPARE(f.barrier()->geometry(), f.window.rect());
        f.window.resize(800, 500);
        QCOMPARE(f.barrier()->geometry(), QRect(0, 0, 800, 500));
    }

    void goesWithTheDialog()
    {
        BarrierFixture f;
        QVERIFY(f.barrier());
        delete f.dialog;
        QTRY_VERIFY(!f.barrier());
    }
};

QTEST_MAIN(DismissBarrierTest)
#include "tst_dismiss_barrier.moc"
