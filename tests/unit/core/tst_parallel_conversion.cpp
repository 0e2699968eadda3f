#include "core/parallel_conversion.h"

#include <QMutex>
#include <QSet>
#include <QTest>

#include <stdexcept>
#include <thread>

namespace {

struct Failure : std::runtime_error
{
    explicit Failure(qsizetype index) : std::runtime_error("failed"), index(index) {}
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
    void keepsOrderOverManyThreads()
    {
        const qsizetype count = 10'000;
        QMutex mutex;
        QSet<std::thread::id> threads;
        const QList<QString> texts = ParallelConversion::map<QString>(numbers(count), [&](qsizetype n) {
            const QMutexLocker lock(&mutex);
            threads.insert(std::this_thread::get_id());
            return QString::number(n * 3);
        }, 100);

        QCOMPARE(texts.size(), count);
        for (qsizetype i = 0; i < count; ++i)
            QCOMPARE(texts.at(i), QString::number(i * 3));
        QCOMPARE(qsizetype(threads.size()), qsizetype(ParallelConversion::partsFor(count, 100)));
        if (std::thread::hardware_concurrency() > 1)
            QVERIFY(threads.size() > 1);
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
            ParallelConversion::map<qsizetype>(numbers(10'000), [&](qsizetype n) {
                if (failing.contains(n))
                    throw Failure(n);
                return n;
            }, 100);
            QFAIL("no failure reported");
        } catch (const Failure &failure) {
            QCOMPARE(failure.index, reported);
        }
    }
};

QTEST_GUILESS_MAIN(TestParallelConversion)
#include "tst_parallel_conversion.moc"
