// Runs the real tidewell executable, copied into a temporary folder with a stand-in module as
// data/app.so, and looks at its exit code, its standard error and what the module saw.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString failureLine = QStringLiteral("Failed to create view controller.");
const QStringList arguments{QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("中文 参数"), QString(),
                            QStringLiteral("--flag=值")};

struct Run
{
    int exitCode = -1;
    QStringList errorLines;
    QJsonObject report;
};

// The host and, unless `module` is empty, the given file as its module.
bool install(const QTemporaryDir &dir, const QString &module)
{
    if (!QFile::copy(QStringLiteral(TIDEWELL_EXECUTABLE), dir.filePath(QStringLiteral("tidewell"))))
        return false;
    if (!QDir(dir.path()).mkdir(QStringLiteral("data")))
        return false;
    return module.isEmpty() || QFile::copy(module, dir.filePath(QStringLiteral("data/app.so")));
}

Run run(const QTemporaryDir &dir, const QProcessEnvironment &environment, bool onXServer = false)
{
    QProcess process;
    QProcessEnvironment env = environment;
    const QString reportPath = dir.filePath(QStringLiteral("report.json"));
    env.insert(QStringLiteral("TIDEWELL_PROBE_REPORT"), reportPath);
    env.insert(QStringLiteral("TIDEWELL_PROBE_CLOSE"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    const QString host = dir.filePath(QStringLiteral("tidewell"));
    if (onXServer) {
        process.start(QStringLiteral("xvfb-run"), QStringList{QStringLiteral("-a"), QStringLiteral("-s"),
                                                              QStringLiteral("-screen 0 1920x1200x24"), host}
                                                      + arguments);
    } else {
        process.start(host, arguments);
    }
    Run result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.errorLines = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'));
    QFile report(reportPath);
    if (report.open(QIODevice::ReadOnly))
        result.report = QJsonDocument::fromJson(report.readAll()).object();
    return result;
}

QJsonArray jsonArray(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

} // namespace

class HostStartTest final : public QObject
{
    Q_OBJECT

private slots:
    void showsWindowAfterFirstFrameAndEndsWithZeroWhenClosed_data();
    void showsWindowAfterFirstFrameAndEndsWithZeroWhenClosed();
    void brokenModuleEndsWithOneAndTheFailureLine_data();
    void brokenModuleEndsWithOneAndTheFailureLine();
};

void HostStartTest::showsWindowAfterFirstFrameAndEndsWithZeroWhenClosed_data()
{
    QTest::addColumn<bool>("onXServer");
    QTest::addColumn<QString>("scaleFactor");
    QTest::addColumn<QJsonArray>("physicalGeometry");

    QTest::newRow("offscreen at 100 %") << false << QString() << QJsonArray{10, 10, 1360, 860};
    QTest::newRow("offscreen at 125 %") << false << QStringLiteral("1.25") << QJsonArray{12, 12, 1700, 1075};
    QTest::newRow("offscreen at 150 %") << false << QStringLiteral("1.5") << QJsonArray{15, 15, 2040, 1290};
    QTest::newRow("X server") << true << QString() << QJsonArray{10, 10, 1360, 860};
}

void HostStartTest::showsWindowAfterFirstFrameAndEndsWithZeroWhenClosed()
{
    QFETCH(bool, onXServer);
    QFETCH(QString, scaleFactor);
    QFETCH(QJsonArray, physicalGeometry);
    if (onXServer && QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        QFAIL("xvfb-run is missing: install the package xvfb (scripts/install-deps.sh does)");

    QTemporaryDir dir;
    QVERIFY(install(dir, QStringLiteral(PROBE_MODULE)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), onXServer ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (!scaleFactor.isEmpty())
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);

    const Run result = run(dir, env, onXServer);

    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.report.value(QStringLiteral("arguments")).toArray(), jsonArray(arguments));
    QCOMPARE(result.report.value(QStringLiteral("title")).toString(), QStringLiteral("Tidewell"));
    // The whole view was painted (at the window's size) before the window was shown, and
    // again on screen afterwards.
    QVERIFY(result.report.value(QStringLiteral("paintsBeforeShow")).toInt() >= 1);
    QCOMPARE(result.report.value(QStringLiteral("firstPaintSize")).toArray(), (QJsonArray{1360, 860}));
    QVERIFY(result.report.value(QStringLiteral("paintedOnScreen")).toBool());

    const double ratio = result.report.value(QStringLiteral("devicePixelRatio")).toDouble();
    const QJsonArray geometry = result.report.value(QStringLiteral("geometry")).toArray();
    QJsonArray physical;
    for (const QJsonValue &value : geometry)
        physical.append(int(value.toInt() * ratio));
    QCOMPARE(physical, physicalGeometry);
}

void HostStartTest::brokenModuleEndsWithOneAndTheFailureLine_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<bool>("entryFails");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing module") << QString() << false << QStringLiteral("does not exist");
    QTest::newRow("empty file") << QStringLiteral(EMPTY_FILE) << false << QStringLiteral("file too short");
    QTest::newRow("module without entry")
        << QStringLiteral(NO_ENTRY_MODULE) << false << QStringLiteral("has no entry tidewell_module_entry");
    QTest::newRow("entry fails") << QStringLiteral(PROBE_MODULE) << true
                                 << QStringLiteral("the probe was told to fail");
}

void HostStartTest::brokenModuleEndsWithOneAndTheFailureLine()
{
    QFETCH(QString, module);
    QFETCH(bool, entryFails);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(install(dir, module));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (entryFails)
        env.insert(QStringLiteral("TIDEWELL_PROBE_FAIL"), QStringLiteral("1"));

    const Run result = run(dir, env);

    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errorLines.contains(failureLine), qPrintable(result.errorLines.join(u'\n')));
    // The log line before it names the module file and the cause.
    const QString modulePath = dir.filePath(QStringLiteral("data/app.so"));
    const auto explained = [&](const QString &line) { return line.contains(modulePath) && line.contains(reason); };
    QVERIFY2(std::any_of(result.errorLines.cbegin(), result.errorLines.cend(), explained),
             qPrintable(result.errorLines.join(u'\n')));
    QVERIFY(!result.report.contains(QStringLiteral("paintsBeforeShow")));
}

QTEST_GUILESS_MAIN(HostStartTest)
#include "tst_host_start.moc"
