#include "core/data_dir.h"
#include "core/onboarding_prefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <optional>

namespace {

constexpr QFileDevice::Permissions othersMayAccess = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                     | QFileDevice::ReadOther | QFileDevice::WriteOther;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class OnboardingPrefsTest final : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    void markSeenCreatesTheFolderAndAnOwnerOnlyMarker()
    {
        const QString folder = m_dir->filePath(QStringLiteral("Roaming/Tidewell"));
        const OnboardingPrefs prefs(folder);
        // The data folder's own separator follows (a backslash on Windows).
        QCOMPARE(QDir::fromNativeSeparators(prefs.file()), folder + QStringLiteral("/onboarding_seen"));
        QVERIFY(!prefs.hasSeen());
        QVERIFY2(!QDir(folder).exists(), "checking must not create the folder");

        QCoro::waitFor(prefs.markSeen());
        QCOMPARE(readAll(prefs.file()), QByteArray("1"));
#ifndef Q_OS_WIN
        // Owner-only modes are POSIX's; on Windows the per-user folder's ACL keeps others out,
        // and Qt reports every file there as readable by all.
        QCOMPARE(QFileInfo(prefs.file()).permissions() & othersMayAccess, QFileDevice::Permissions());
#endif
        QVERIFY(prefs.hasSeen());
        QVERIFY(OnboardingPrefs(folder).hasSeen());
    }

    void anyExistingMarkerCountsAsSeen_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("0") << QByteArray("0");
        QTest::newRow("a line of text") << QByteArray("seen\r\n");
    }

    void anyExistingMarkerCountsAsSeen()
    {
        QFETCH(QByteArray, content);
        const OnboardingPrefs prefs(m_dir->path());
        QVERIFY(writeAll(prefs.file(), content));
        QVERIFY(prefs.hasSeen());
        // Marking again replaces the content.
        QCoro::waitFor(prefs.markSeen());
        QCOMPARE(readAll(prefs.file()), QByteArray("1"));
    }

    void aFailedCheckCountsAsSeen_data()
    {
#ifdef Q_OS_WIN
        QSKIP("Linux's traps: QFile::link makes a shortcut on Windows, an ordinary file, and the C runtime "
              "there reports a name too long as missing, which is an answer to the check");
#endif
        QTest::addColumn<QString>("trap");
        QTest::newRow("folder is a link to itself") << QStringLiteral("loop");
        QTest::newRow("folder name too long") << QStringLiteral("long");
    }

    void aFailedCheckCountsAsSeen()
    {
        QFETCH(QString, trap);
        QString folder;
        if (trap == QLatin1String("loop")) {
            folder = m_dir->filePath(QStringLiteral("loop"));
            QVERIFY(QFile::link(folder, folder));
        } else {
            folder = m_dir->filePath(QString(300, u'x'));
        }
        // The check cannot tell whether the marker is there; it must not open the tutorial.
        QVERIFY(OnboardingPrefs(folder).hasSeen());
    }

    void markSeenSwallowsErrors_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<bool>("seenAfter");
        // A file where the data folder, one of its parents or the marker (as a folder) belongs.
        QTest::newRow("data folder is a file") << QStringLiteral("AppData/Tidewell") << false;
        QTest::newRow("a parent is a file") << QStringLiteral("AppData") << false;
        QTest::newRow("marker is a folder in use") << QStringLiteral("AppData/Tidewell/onboarding_seen/keep") << true;
    }

    void markSeenSwallowsErrors()
    {
        QFETCH(QString, blocker);
        QFETCH(bool, seenAfter);
        const OnboardingPrefs prefs(m_dir->filePath(QStringLiteral("AppData/Tidewell")));
        QVERIFY(writeAll(m_dir->filePath(blocker), "x"));

        // Completes normally: no exception leaves the task.
        QCoro::waitFor(prefs.markSeen());
        QCOMPARE(prefs.hasSeen(), seenAfter);
        QVERIFY(readAll(prefs.file()) != QByteArray("1"));
    }

    void markerFollowsTheDataFolderVariables_data()
    {
        QTest::addColumn<QString>("appData");
        QTest::addColumn<QString>("localAppData");
        QTest::addColumn<QString>("expectedBase");

        const QString none;
        QTest::newRow("APPDATA first") << "Roaming"
                                       << "Local"
                                       << "Roaming";
        QTest::newRow("LOCALAPPDATA without APPDATA") << none << "Local"
                                                      << "Local";
    }

    void markerFollowsTheDataFolderVariables()
    {
        QFETCH(QString, appData);
        QFETCH(QString, localAppData);
        QFETCH(QString, expectedBase);
        setVariable("APPDATA", appData);
        setVariable("LOCALAPPDATA", localAppData);

        const OnboardingPrefs prefs(DataDir::defaultDirectory());
        QCoro::waitFor(prefs.markSeen());
        QCOMPARE(readAll(m_dir->filePath(expectedBase + QStringLiteral("/Tidewell/onboarding_seen"))), QByteArray("1"));
    }

    void cleanup()
    {
        qunsetenv("APPDATA");
        qunsetenv("LOCALAPPDATA");
    }

private:
    // A null text leaves the variable unset; others name a folder in the temporary one.
    void setVariable(const char *name, const QString &folder)
    {
        if (folder.isNull())
            qunsetenv(name);
        else
            qputenv(name, m_dir->filePath(folder).toUtf8());
    }

    std::optional<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(OnboardingPrefsTest)
#include "tst_onboarding_prefs.moc"
