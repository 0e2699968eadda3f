// A task nobody awaits never fails silently.
#include "core/detached_task.h"
#include "core/tidewell_exception.h"

#include <QtTest>

#include <stdexcept>

class DetachedTaskTest : public QObject
{
    Q_OBJECT

private slots:
    void aFailureThatEscapesIsNamed()
    {
        QTest::ignoreMessage(QtWarningMsg, "a task nobody awaited failed: FormatException: no date");
        detached([]() -> QCoro::Task<void> {
            throw FormatException(QStringLiteral("no date"));
            co_return;
        }());
        QTest::ignoreMessage(QtWarningMsg, "a task nobody awaited failed: boom");
        detached([]() -> QCoro::Task<void> {
            throw std::runtime_error("boom");
            co_return;
        }());
    }

    void aTaskThatEndsWellSaysNothing()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        bool ran = false;
        detached([](bool &flag) -> QCoro::Task<void> {
            flag = true;
            co_return;
        }(ran));
        QVERIFY(ran);
    }
};

QTEST_GUILESS_MAIN(DetachedTaskTest)
#include "tst_detached_task.moc"
