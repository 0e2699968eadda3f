#include "core/parallel_conversion.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>
#include <QSet>
#include <QTest>

#include <stdexcept>
#include <thread>

namespace {

struct Failure : std::runtime_error
{
    explicit Failure(qsizetype index)
        : std::runtime_error("failed")
        , index(index)
    {}
    qsizetype index;
};

QList<qsizetype> numbers(qsizetype count)
{
    QList<qsizetype> result(count);
    for (qsizetype i = 0; i < count; ++i)
        result[i] = i;
    return result;
}

} // namespace

class TestParallelConversion : public QObject
{
    Q_OBJECT

private slots:
    // The thread that takes the first element is held there until the other threads have
    // converted more than their equal shares of the list together: they must take over work that
    // fixed shares would have left to the held thread.
    void aHeldBackThreadLeavesTheRestToOthers()
    {
        const qsizetype count = 10'000;
        const unsigned threadCount = ParallelConversion::threadsFor(count, 100);
        if (threadCount < 2)
            QSKIP("one processor: the list is converted on the calling thread");
        QMutex mutex;
        QWaitCondition converted;
        QSet<std::thread::id> threads;
        qsizetype convertedCount = 0;
        const qsizetype beyondOtherShares = count - count / threadCount + 1;
        qsizetype convertedWhileHeld = -1;
        const QList<QString> texts = ParallelConversion::map<QString>(
            numbers(count),
            [&](qsizetype n) {
                QMutexLocker lock(&mutex);
                threads.insert(std::this_thread::get_id());
                if (n == 0) {
                    const QDeadlineTimer limit(std::chrono::seconds(20));
                    while (convertedCount < beyondOtherShares && converted.wait(&mutex, limit)) {}
                    convertedWhileHeld = convertedCount;
                }
                ++convertedCount;
                converted.wakeAll();
                return QString::number(n * 3);
            },
            100);

        QVERIFY(convertedWhileHeld >= beyondOtherShares);
        QCOMPARE(texts.size(), count);
        for (qsizetype i = 0; i < count; ++i)
            QCOMPARE(texts.at(i), QString::number(i * 3));
        QVERIFY(threads.size() >= 2);
        QVERIFY(threads.size() <= threadCount);
    }

    void shortListStaysOnCallingThread()
    {
        QSet<std::thread::id> threads;
        const QList<qsizetype> doubled = ParallelConversion::map<qsizetype>(numbers(999), [&](qsizetype n) {
            threads.insert(std::this_thread::get_id());
            return n * 2;
        });
        QCOMPARE(doubled.size(), 999);
        QCOMPARE(doubled.last(), 998 * 2);
        QCOMPARE(threads, QSet<std::thread::id>{std::this_thread::get_id()});
        QVERIFY(ParallelConversion::map<int>(QList<int>(), [](int n) { return n; }).isEmpty());
    }

    void rethrowsTheEarliestFailure_data()
    {
        QTest::addColumn<QList<qsizetype>>("failing");
        QTest::addColumn<qsizetype>("reported");
        QTest::newRow("first element") << QList<qsizetype>{0} << qsizetype(0);
        QTest::newRow("last element") << QList<qsizetype>{9'999} << qsizetype(9'999);
        QTest::newRow("late part and early part") << QList<qsizetype>{9'000, 42} << qsizetype(42);
        QTest::newRow("two in the last part") << QList<qsizetype>{9'500, 9'100} << qsizetype(9'100);
    }

    void rethrowsTheEarliestFailure()
    {
        QFETCH(QList<qsizetype>, failing);
        QFETCH(qsizetype, reported);
        try {
            ParallelConversion::map<qsizetype>(
                numbers(10'000),
                [&](qsizetype n) {
                    if (failing.contains(n))
                        throw Failure(n);
                    return n;
                },
                100);
            QFAIL("no failure reported");
        } catch (const Failure &failure) {
            QCOMPARE(failure.index, reported);
        }
    }
};

QTEST_GUILESS_MAIN(TestParallelConversion)
#include "tst_parallel_conversion.moc"
