// Saves beside other saves: what interrupted saves left behind goes, the temporary file of a
// save that is still being written (by another program on the same folder) stays.
#include "core/atomic_file_writer.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>

using namespace std::chrono_literals;

class AtomicFileWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyStaleTemporariesOfOthersAreRemoved_data()
    {
        QTest::addColumn<int>("ageSeconds"); // of the other temporary file, by its last write
        QTest::addColumn<bool>("removed");
        const auto limit = std::chrono::duration_cast<std::chrono::seconds>(AtomicFileWriter::staleAfter).count();
        QTest::newRow("being written now") << 0 << false;
        QTest::newRow("written to a while ago") << int(limit - 60) << false;
        QTest::newRow("untouched past the limit") << int(limit + 60) << true;
        QTest::newRow("an hour old") << 3600 << true;
    }

    void onlyStaleTemporariesOfOthersAreRemoved()
    {
        QFETCH(int, ageSeconds);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("device_identity.json"));
        AtomicFileWriter::write(path, "old");

        // Another save's temporary file, half written.
        const QString other = AtomicFileWriter::newTemporaryPath(path);
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
        QCOMPARE(file.write("{\"half"), 6);
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        file.close();

        AtomicFileWriter::write(path, "new");
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("new"));
        QCOMPARE(QFile::exists(other), !removed);
        QCOMPARE(AtomicFileWriter::leftTemporaries(path), removed ? QStringList() : QStringList{other});
        if (!removed) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("{\"half"));
        }
    }
};

QTEST_GUILESS_MAIN(AtomicFileWriterTest)
#include "tst_atomic_file_writer.moc"
