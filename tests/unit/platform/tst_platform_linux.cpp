// The Linux halves of the platform layer, with real processes: xdg-open and notify-send are
// replaced by a script of ours, first on PATH, that records its arguments.
#include "platform/notification_script.h"
#include "platform/windows_fullscreen.h"
#include "platform/windows_notify.h"
#include "platform/windows_shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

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

class PlatformLinuxTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openExternalStartsTheLauncherWithTheTrimmedAddress();
    void unsafeAddressStartsNothing();
    void missingLauncherGivesFalse();
    void notificationStartsNotifySendWithTitleAndText();
    void fullscreenTogglesTheShownWindow();

private:
    QTemporaryDir m_bin;
    QString record(const QString &name) const { return m_bin.filePath(name + QStringLiteral(".txt")); }
};

void PlatformLinuxTest::initTestCase()
{
    QVERIFY(m_bin.isValid());
    for (const QString &name : {QStringLiteral("xdg-open"), QStringLiteral("notify-send")}) {
        QFile script(m_bin.filePath(name));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Written under another name first, so the test never reads half a record.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1.part\" && mv \"%1.part\" \"%1\"\n")
                         .arg(record(name))
                         .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
    }
    qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + qgetenv("PATH"));
}

void PlatformLinuxTest::openExternalStartsTheLauncherWithTheTrimmedAddress()
{
    QVERIFY(openExternal(" \u3000https://example.com/新闻?id=1 \n"));
    QTRY_COMPARE(recorded(record(QStringLiteral("xdg-open"))), QStringList{QStringLiteral("https://example.com/新闻?id=1")});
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
    QVERIFY(!WindowsNotify::show("tidewell-no-such-notify-send"));
}

void PlatformLinuxTest::notificationStartsNotifySendWithTitleAndText()
{
    QVERIFY(WindowsNotify::show());
    QTRY_COMPARE(recorded(record(QStringLiteral("notify-send"))),
                 (QStringList{QStringLiteral("Tidewell"), QStringLiteral("系统通知已开启。每日摘要会在早间提醒你。")}));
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

QTEST_MAIN(PlatformLinuxTest)
#include "tst_platform_linux.moc"
