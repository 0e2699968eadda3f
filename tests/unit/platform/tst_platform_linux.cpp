// The Linux halves of the platform layer, with real processes: xdg-open is replaced by a
// script of ours, first on PATH, that records its arguments; notifications go over a private
// D-Bus daemon to a notification service of ours.
#include "platform/notification_script.h"
#include "platform/windows_fullscreen.h"
#include "platform/windows_notify.h"
#include "platform/windows_shell.h"

#include "private_session_bus.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <string_view>

namespace {

const QString kNotificationService = QStringLiteral("org.freedesktop.Notifications");

// The test program started with this argument only shows the notification and answers with its
// exit code. Qt and libdbus settle on a session bus once per process, so each bus situation
// needs a fresh process.
constexpr std::string_view kNotifyProbe = "--notify-probe";

// Lines that the recording script wrote, one per argument, once its file is complete.
QStringList recorded(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.chop(1); // the last line feed
    return text.split(QLatin1Char('\n'));
}

} // namespace

// The desktop's notification service as far as Notify goes: records what it was given and
// takes it, or refuses it.
class FakeNotifications final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<QStringList> received; // app name, icon, summary, body per call
    bool refuse = false;

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        received.append({appName, icon, summary, body});
        if (refuse)
            sendErrorReply(QDBusError::Failed, QStringLiteral("notifications are switched off"));
        return 7;
    }
};

class PlatformLinuxTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openExternalStartsTheLauncherWithTheTrimmedAddress();
    void unsafeAddressStartsNothing();
    void missingLauncherGivesFalse();
    void notificationGoesToTheDesktopService_data();
    void notificationGoesToTheDesktopService();
    void notificationNeverWaitsOnTheWindowsThread();
    void fullscreenTogglesTheShownWindow();
    void cleanupTestCase();

private:
    QTemporaryDir m_bin;
    QString record(const QString &name) const { return m_bin.filePath(name + QStringLiteral(".txt")); }

    PrivateSessionBus m_bus;
};

void PlatformLinuxTest::initTestCase()
{
    QVERIFY(m_bin.isValid());
    QFile script(m_bin.filePath(QStringLiteral("xdg-open")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Written under another name first, so the test never reads half a record.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1.part\" && mv \"%1.part\" \"%1\"\n")
                     .arg(record(QStringLiteral("xdg-open")))
                     .toUtf8());
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + qgetenv("PATH"));

    m_bus.start();
    if (QTest::currentTestFailed())
        return;
    // This process's own session bus (the probes get theirs from their environment).
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
}

void PlatformLinuxTest::cleanupTestCase()
{
    m_bus.stop();
}

void PlatformLinuxTest::openExternalStartsTheLauncherWithTheTrimmedAddress()
{
    QVERIFY(openExternal(" \u3000https://example.com/新闻?id=1 \n"));
    QTRY_COMPARE(recorded(record(QStringLiteral("xdg-open"))),
                 QStringList{QStringLiteral("https://example.com/新闻?id=1")});
    QFile::remove(record(QStringLiteral("xdg-open")));
}

void PlatformLinuxTest::unsafeAddressStartsNothing()
{
    QVERIFY(!openExternal("file:///etc/passwd"));
    QVERIFY(!openExternal("  "));
    // A safe launch afterwards: once its record is there, an earlier one would be too.
    QVERIFY(openExternal("http://example.com"));
    QTRY_COMPARE(recorded(record(QStringLiteral("xdg-open"))), QStringList{QStringLiteral("http://example.com")});
    QFile::remove(record(QStringLiteral("xdg-open")));
}

void PlatformLinuxTest::missingLauncherGivesFalse()
{
    QVERIFY(!openExternal(ExternalLauncher{"tidewell-no-such-launcher", {}}, "https://example.com"));
}

void PlatformLinuxTest::notificationGoesToTheDesktopService_data()
{
    QTest::addColumn<bool>("bus");
    QTest::addColumn<bool>("service");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("shown");

    QTest::newRow("no session bus") << false << false << false << false;
    QTest::newRow("bus without the service") << true << false << false << false;
    QTest::newRow("service refuses") << true << true << true << false;
    QTest::newRow("service takes it") << true << true << false << true;
}

void PlatformLinuxTest::notificationGoesToTheDesktopService()
{
    QFETCH(bool, bus);
    QFETCH(bool, service);
    QFETCH(bool, refuse);
    QFETCH(bool, shown);

    FakeNotifications notifications;
    notifications.refuse = refuse;
    QDBusConnection serviceSide = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("fake-notifications"));
    QVERIFY(serviceSide.isConnected());
    const auto unregister = qScopeGuard([&] {
        serviceSide.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        serviceSide.unregisterService(kNotificationService);
    });
    if (service) {
        QVERIFY(serviceSide.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                                           QDBusConnection::ExportAllSlots));
        QVERIFY(serviceSide.registerService(kNotificationService));
    }

    // No address and no place where libdbus would look for one: no session bus at all.
    QTemporaryDir emptyRuntimeDir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), emptyRuntimeDir.path());
    if (bus)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    else
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QSignalSpy finished(&probe, &QProcess::finished);
    probe.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kNotifyProbe)});
    // Waits in the event loop: the fake service answers from this thread.
    QVERIFY(finished.wait(20000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode() == 0, shown);

    const QStringList expected{QStringLiteral("Tidewell"), QString(), QStringLiteral("Tidewell"),
                               QStringLiteral("系统通知已开启。每日摘要会在早间提醒你。")};
    QCOMPARE(notifications.received, service ? QList<QStringList>{expected} : QList<QStringList>());
}

void PlatformLinuxTest::notificationNeverWaitsOnTheWindowsThread()
{
    // The service answers from this very thread: had show() waited for the bus, the service
    // could not have answered and the notification would have timed out.
    FakeNotifications notifications;
    QDBusConnection serviceSide = QDBusConnection::connectToBus(m_bus.address(),
                                                                QStringLiteral("same-thread-notifications"));
    QVERIFY(serviceSide.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                                       QDBusConnection::ExportAllSlots));
    QVERIFY(serviceSide.registerService(kNotificationService));
    const auto unregister = qScopeGuard([&] {
        serviceSide.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        serviceSide.unregisterService(kNotificationService);
    });

    std::optional<bool> sent;
    WindowsNotify::show([&sent](bool outcome) { sent = outcome; });
    QVERIFY(!sent); // show() returned before the bus answered
    QTRY_COMPARE(sent, std::optional<bool>(true));
    QCOMPARE(notifications.received.size(), 1);
}

void PlatformLinuxTest::fullscreenTogglesTheShownWindow()
{
    QCOMPARE(WindowsFullscreen::toggle(), false); // no window: nothing changes

    QWidget window;
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(WindowsFullscreen::toggle(), true);
    QTRY_VERIFY(window.windowState() & Qt::WindowFullScreen);
    QCOMPARE(WindowsFullscreen::toggle(), false);
    QTRY_VERIFY(!(window.windowState() & Qt::WindowFullScreen));
}

int main(int argc, char *argv[])
{
    if (argc == 2 && argv[1] == kNotifyProbe) {
        QCoreApplication app(argc, argv);
        std::optional<bool> sent;
        WindowsNotify::show([&sent](bool outcome) {
            sent = outcome;
            QCoreApplication::exit(outcome ? 0 : 1);
        });
        // Told at once when there is no bus; else from the event loop.
        return sent ? (*sent ? 0 : 1) : QCoreApplication::exec();
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    PlatformLinuxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform_linux.moc"
