// The system's colour scheme on Linux, read from a desktop portal of ours on a private D-Bus
// daemon: its answer, its changes, an older portal, none at all, and no bus at all.
#include "platform/system_color_scheme.h"

#include "private_session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

const QString kService = u"org.freedesktop.portal.Desktop"_s;
const QString kPath = u"/org/freedesktop/portal/desktop"_s;
const QString kInterface = u"org.freedesktop.portal.Settings"_s;
const QString kNamespace = u"org.freedesktop.appearance"_s;
const QString kKey = u"color-scheme"_s;

// Started with this argument, the program only reports the first answer in its exit code
// (0 light, 1 dark): the library settles on a session bus once per process.
constexpr std::string_view kProbe = "--scheme-probe";
// With this one it reports the first change after the first answer (2 when none came), in a
// process that has used no D-Bus type before: as the program does.
constexpr std::string_view kChangeProbe = "--change-probe";

// What the listener heard, in order.
struct Heard
{
    QList<bool> answers;
    SystemColorScheme::Listener listener()
    {
        return [this](bool dark) { answers.append(dark); };
    }
};

} // namespace

// The portal's Settings interface as far as the appearance goes: ReadOne, and Read, which
// wraps the value in one variant more. `value` is what it holds for color-scheme.
class FakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariant value = QVariant::fromValue(uint(0));
    int calls = 0;

public slots:
    QDBusVariant Read(const QString &settingNamespace, const QString &key)
    {
        ++calls;
        return QDBusVariant(QVariant::fromValue(answer(settingNamespace, key)));
    }

protected:
    QDBusVariant answer(const QString &settingNamespace, const QString &key)
    {
        if (settingNamespace != kNamespace || key != kKey)
            sendErrorReply(u"org.freedesktop.portal.Error.NotFound"_s, u"no such setting"_s);
        return QDBusVariant(value);
    }
};

// A portal of today, which also has ReadOne.
class FakeCurrentPortal final : public FakePortal
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public slots:
    QDBusVariant ReadOne(const QString &settingNamespace, const QString &key)
    {
        ++calls;
        return answer(settingNamespace, key);
    }
};

class SystemColorSchemeTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_bus.start();
        if (QTest::currentTestFailed())
            return;
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
        m_portalSide = QDBusConnection::connectToBus(m_bus.address(), u"fake-portal"_s);
        QVERIFY(m_portalSide.isConnected());
    }

    void cleanupTestCase() { m_bus.stop(); }

    void thePortalsAnswerDecidesTheLook_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("dark");
        QTest::newRow("prefers dark") << QVariant::fromValue(uint(1)) << true << true;
        QTest::newRow("prefers light") << QVariant::fromValue(uint(2)) << true << false;
        QTest::newRow("no preference") << QVariant::fromValue(uint(0)) << true << false;
        QTest::newRow("not a number") << QVariant(u"dark"_s) << true << false;
        QTest::newRow("an older portal, through Read") << QVariant::fromValue(uint(1)) << false << true;
    }
    void thePortalsAnswerDecidesTheLook()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, current);
        QFETCH(bool, dark);
        FakeCurrentPortal currentPortal;
        FakePortal olderPortal;
        FakePortal &portal = current ? static_cast<FakePortal &>(currentPortal) : olderPortal;
        portal.value = value;
        registerPortal(portal);

        Heard heard;
        const SystemColorScheme scheme(heard.listener());
        // The window's thread went on at once: the portal answers from this very thread.
        QVERIFY(heard.answers.isEmpty());
        QTRY_COMPARE(heard.answers, QList<bool>{dark});
        QCOMPARE(scheme.prefersDark(), dark);
        QCOMPARE(portal.calls, 1);
    }

    void aChangeOfTheSettingIsFollowed()
    {
        FakeCurrentPortal portal;
        portal.value = QVariant::fromValue(uint(2));
        registerPortal(portal);
        Heard heard;
        const SystemColorScheme scheme(heard.listener());
        QTRY_COMPARE(heard.answers, QList<bool>{false});

        announce(kNamespace, kKey, uint(1));
        QTRY_COMPARE(heard.answers, (QList<bool>{false, true}));
        QVERIFY(scheme.prefersDark());
        // Other settings, and the same value again, say nothing new.
        announce(kNamespace, u"contrast"_s, uint(0));
        announce(u"org.gnome.desktop.interface"_s, kKey, uint(0));
        announce(kNamespace, kKey, uint(1));
        announce(kNamespace, kKey, uint(0));
        QTRY_COMPARE(heard.answers, (QList<bool>{false, true, false}));
        QVERIFY(!scheme.prefersDark());
    }

    void aFreshProgramFollowsAChange()
    {
        FakeCurrentPortal portal;
        portal.value = QVariant::fromValue(uint(2));
        registerPortal(portal);
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChangeProbe)});
        // Its question comes after it has asked the bus for the signal.
        QTRY_COMPARE_WITH_TIMEOUT(portal.calls, 1, 10000);
        announce(kNamespace, kKey, uint(1));
        QSignalSpy finished(&probe, &QProcess::finished);
        QVERIFY(finished.wait(20000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 1);
    }

    void withoutAPortalTheSystemIsLight()
    {
        Heard heard;
        const SystemColorScheme scheme(heard.listener());
        QTRY_COMPARE(heard.answers, QList<bool>{false});
        QVERIFY(!scheme.prefersDark());
    }

    void withoutASessionBusTheSystemIsLight()
    {
        // No address and no place where libdbus would look for one.
        QTemporaryDir emptyRuntimeDir;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        environment.remove(u"DISPLAY"_s);
        environment.insert(u"XDG_RUNTIME_DIR"_s, emptyRuntimeDir.path());
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kProbe)});
        QVERIFY(probe.waitForFinished(20000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
    }

private:
    void registerPortal(FakePortal &portal)
    {
        QVERIFY(m_portalSide.registerObject(kPath, &portal, QDBusConnection::ExportAllSlots));
        QVERIFY(m_portalSide.registerService(kService));
        m_registered = true;
    }

    void announce(const QString &settingNamespace, const QString &key, uint value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, u"SettingChanged"_s);
        signal.setArguments({settingNamespace, key, QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)))});
        QVERIFY(m_portalSide.send(signal));
    }

private slots:
    void cleanup()
    {
        if (std::exchange(m_registered, false)) {
            m_portalSide.unregisterObject(kPath);
            m_portalSide.unregisterService(kService);
        }
    }

private:
    PrivateSessionBus m_bus;
    QDBusConnection m_portalSide{QString()};
    bool m_registered = false;
};

int main(int argc, char *argv[])
{
    if (argc == 2 && argv[1] == kProbe) {
        QCoreApplication app(argc, argv);
        std::optional<bool> dark;
        const SystemColorScheme scheme([&dark](bool answer) {
            dark = answer;
            QCoreApplication::exit(answer ? 1 : 0);
        });
        return dark ? (*dark ? 1 : 0) : QCoreApplication::exec();
    }
    if (argc == 2 && argv[1] == kChangeProbe) {
        QCoreApplication app(argc, argv);
        int answers = 0;
        const SystemColorScheme scheme([&answers](bool dark) {
            if (++answers == 2)
                QCoreApplication::exit(dark ? 1 : 0);
        });
        QTimer::singleShot(15000, &app, [] { QCoreApplication::exit(2); });
        return QCoreApplication::exec();
    }
    QCoreApplication app(argc, argv);
    SystemColorSchemeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_system_color_scheme.moc"
