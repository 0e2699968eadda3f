#include "core/atomic_file_writer.h"
#include "core/data_dir.h"
#include "core/file_auth_session_store.h"
#include "core/file_device_identity_store.h"
#include "core/tidewell_exception.h"
#include "core/windows_dpapi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

namespace {

const QString id32 = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString secret64 = id32 + id32;
constexpr QFileDevice::Permissions othersMayAccess = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                     | QFileDevice::ReadOther | QFileDevice::WriteOther;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray compact(const QJsonObject &json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

void writeAll(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The text form of the exception the task ends with, or a null text when it succeeds. The
// exception is caught inside a coroutine: QCoro::waitFor of a task that throws never returns.
QCoro::Task<QString> failureText(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        co_return errorTextForm(error);
    }
    co_return QString();
}

QString failureOf(QCoro::Task<void> task)
{
    return QCoro::waitFor(failureText(std::move(task)));
}

// The helper program beside the test (identity_saver.cpp).
QString identitySaver()
{
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tst_identity_saver.exe");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tst_identity_saver");
#endif
}

// The stores join with the platform's separator (a backslash on Windows); the tests name their
// paths with slashes.
QString withSlashes(const QString &path)
{
    return QDir::fromNativeSeparators(path);
}

} // namespace

class CredentialStoresTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The token key goes to this folder, never to the user's own configuration.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        for (const char *name : {"APPDATA", "LOCALAPPDATA", "XDG_DATA_HOME", "HOME"})
            m_savedEnvironment.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        m_workingDirectory = QDir::currentPath();
    }

    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    void cleanup()
    {
        // No structured binding here: moc cannot parse one.
        for (const SavedVariable &variable : m_savedEnvironment) {
            if (variable.wasSet)
                qputenv(variable.name, variable.value);
            else
                qunsetenv(variable.name);
        }
        // Before the temporary folder goes: Windows cannot delete a folder in use.
        QDir::setCurrent(m_workingDirectory);
    }

    void defaultDirectory_data()
    {
        QTest::addColumn<QString>("appData");
        QTest::addColumn<QString>("localAppData");
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("expected");

        // A null text leaves the variable unset, an empty one sets it to nothing. HOME stands for
        // the home folder, WORK for the working directory (both a temporary folder).
        const QString none;
        const QString empty = QLatin1String("");
        QTest::newRow("APPDATA") << "/r"
                                 << "/l"
                                 << "/x"
                                 << "/r/Tidewell";
        QTest::newRow("LOCALAPPDATA without APPDATA") << none << "/l"
                                                      << "/x"
                                                      << "/l/Tidewell";
        QTest::newRow("empty APPDATA counts as unset") << empty << "/l"
                                                       << "/x"
                                                       << "/l/Tidewell";
#ifdef Q_OS_WIN
        // Windows has no XDG folders: without either variable, the working directory.
        QTest::newRow("working directory") << none << none << none << "WORK/Tidewell";
        QTest::newRow("both empty") << empty << empty << none << "WORK/Tidewell";
        QTest::newRow("XDG data home ignored") << none << none << "/x"
                                               << "WORK/Tidewell";
#else
        QTest::newRow("XDG data home") << empty << empty << "/x"
                                       << "/x/Tidewell";
        QTest::newRow("relative XDG data home ignored") << none << none << "x"
                                                        << "HOME/.local/share/Tidewell";
        QTest::newRow("home folder") << none << none << none << "HOME/.local/share/Tidewell";
#endif
    }

    void defaultDirectory()
    {
        QFETCH(QString, appData);
        QFETCH(QString, localAppData);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        setVariable("APPDATA", appData);
        setVariable("LOCALAPPDATA", localAppData);
        setVariable("XDG_DATA_HOME", xdgDataHome);
        setVariable("HOME", m_dir->path());
        QVERIFY(QDir::setCurrent(m_dir->path()));

        expected.replace(QLatin1String("HOME"), m_dir->path()).replace(QLatin1String("WORK"), QDir::currentPath());
        QCOMPARE(withSlashes(DataDir::defaultDirectory()), expected);
    }

    void deviceIdentityRoundTripInTheDefaultDirectory()
    {
        const QString appData = m_dir->filePath(QStringLiteral("Roaming"));
        setVariable("APPDATA", appData);
        FileDeviceIdentityStore store(DataDir::defaultDirectory());
        QCOMPARE(withSlashes(store.file()), appData + QStringLiteral("/Tidewell/device_identity.json"));

        QCOMPARE(QCoro::waitFor(store.load()), std::nullopt);
        QVERIFY2(!QDir(appData).exists(), "reading must not create the folder");

        const DeviceIdentity identity = DeviceIdentity::generate();
        QCoro::waitFor(store.save(identity));
        QCOMPARE(QCoro::waitFor(store.load()), identity);
        QCOMPARE(readAll(store.file()), identity.toJson().toCompactJson());
#ifndef Q_OS_WIN
        // Owner-only modes are POSIX's; on Windows the per-user folder's ACL keeps others out,
        // and Qt reports every file there as readable by all.
        QCOMPARE(QFileInfo(store.file()).permissions() & othersMayAccess, QFileDevice::Permissions());
        // The data folder made for it is the user's alone, too.
        QCOMPARE(QFileInfo(DataDir::defaultDirectory()).permissions() & othersMayAccess, QFileDevice::Permissions());
#endif

        QCoro::waitFor(store.save(identity.copyWith(false)));
        QCOMPARE(QCoro::waitFor(FileDeviceIdentityStore(DataDir::defaultDirectory()).load()), identity.copyWith(false));
        QVERIFY(AtomicFileWriter::leftTemporaries(store.file()).isEmpty());
    }

    void deviceIdentityLoad_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<std::optional<DeviceIdentity>>("expected");

        const auto file = [](const QString &id, const QJsonObject &changes = {}) {
            QJsonObject json{{"version", 1}, {"device_id", id}, {"device_secret", secret64}};
            for (auto it = changes.begin(); it != changes.end(); ++it)
                json.insert(it.key(), it.value());
            return compact(json);
        };
        QByteArray notUtf8 = file(id32);
        notUtf8.replace(notUtf8.indexOf(id32.toUtf8()), 2, "\xff\xfe");

        const std::optional<DeviceIdentity> none;
        QTest::newRow("pending missing") << file(id32) << std::optional(DeviceIdentity(id32, secret64, true));
        QTest::newRow("pending null") << file(id32, {{"migration_pending", QJsonValue::Null}})
                                      << std::optional(DeviceIdentity(id32, secret64, true));
        QTest::newRow("version 7") << file(id32, {{"version", 7}, {"migration_pending", false}})
                                   << std::optional(DeviceIdentity(id32, secret64, false));
        QTest::newRow("pending a string") << file(id32, {{"migration_pending", "false"}}) << none;
        QTest::newRow("id of 31 characters") << file(id32.left(31)) << none;
        QTest::newRow("id with a dot") << file(id32.left(31) + u'.') << none;
        QTest::newRow("id with invalid UTF-8") << notUtf8 << none;
        QTest::newRow("id a number") << compact({{"device_id", 1}, {"device_secret", secret64}}) << none;
        QTest::newRow("secret missing") << compact({{"device_id", id32}}) << none;
        QTest::newRow("top level array") << QByteArray("[]") << none;
        QTest::newRow("not JSON") << QByteArray("{\"device_id\":") << none;
        QTest::newRow("empty file") << QByteArray() << none;
    }

    void deviceIdentityLoad()
    {
        QFETCH(QByteArray, content);
        QFETCH(std::optional<DeviceIdentity>, expected);
        FileDeviceIdentityStore store(m_dir->path());
        writeAll(store.file(), content);
        QCOMPARE(QCoro::waitFor(store.load()), expected);
    }

    void sessionRoundTripKeepsTheTokenProtected()
    {
        FileAuthSessionStore store(m_dir->filePath(QStringLiteral("data")));
        QCOMPARE(withSlashes(store.file()), m_dir->filePath(QStringLiteral("data/auth_session.json")));
        QCOMPARE(QCoro::waitFor(store.load()), std::nullopt);

        const AuthSession session(QStringLiteral("token-0123456789"), QStringLiteral("u-42"),
                                  QStringLiteral("李雷@example.com"));
        QCoro::waitFor(store.save(session));
        const QByteArray content = readAll(store.file());
        QVERIFY2(!content.contains("token-0123456789"), content.constData());
        QVERIFY(content.startsWith(QByteArray("{\"version\":2,\"user_id\":\"u-42\",\"email\":\""
                                              + session.email().toUtf8() + "\",\"token_cipher\":\"")));
        QCOMPARE(QCoro::waitFor(store.load()), session);

        QCoro::waitFor(store.save(session.copyWith(QStringLiteral("han@example.com"))));
        QCOMPARE(QCoro::waitFor(store.load()), session.copyWith(QStringLiteral("han@example.com")));

        QCoro::waitFor(store.clear());
        QVERIFY(!QFile::exists(store.file()));
        QCOMPARE(QCoro::waitFor(store.load()), std::nullopt);
        QCOMPARE(failureOf(store.clear()), QString());
    }

    void sessionLoad_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<std::optional<AuthSession>>("expected");

        const std::optional<AuthSession> none;
        const std::optional<AuthSession> plain(
            AuthSession(QStringLiteral("t1"), QStringLiteral("u"), QStringLiteral("e")));
        const auto file = [](const QJsonObject &changes, const QString &removedKey = QString()) {
            QJsonObject json{{"token", "t1"}, {"user_id", "u"}, {"email", "e"}};
            for (auto it = changes.begin(); it != changes.end(); ++it)
                json.insert(it.key(), it.value());
            json.remove(removedKey);
            return compact(json);
        };
        // Protected under another key: well-formed, but this user cannot recover it.
        const QString foreignCipher = QString::fromLatin1(QByteArray(60, 'A').toBase64());
        const std::optional<std::string> ownCipher = WindowsDpapi::protect("t2");
        QVERIFY(ownCipher);

        QTest::newRow("version 1 plain token") << file({{"version", 1}}) << plain;
        QTest::newRow("version 7") << file({{"version", 7}}) << plain;
        QTest::newRow("protected token wins over plain")
            << file({{"token_cipher", QString::fromStdString(*ownCipher)}})
            << std::optional(AuthSession(QStringLiteral("t2"), QStringLiteral("u"), QStringLiteral("e")));
        // A plain token counts only in the legacy form, without a cipher: a cipher that does not
        // open is never bypassed by a plain token beside it.
        QTest::newRow("undecryptable cipher, plain token") << file({{"token_cipher", foreignCipher}}) << none;
        QTest::newRow("undecryptable cipher only") << file({{"token_cipher", foreignCipher}}, "token") << none;
        QTest::newRow("cipher not Base64, plain token") << file({{"token_cipher", "not base64!"}}) << none;
        QTest::newRow("empty cipher, plain token") << file({{"token_cipher", ""}}) << none;
        QTest::newRow("null cipher, plain token") << file({{"token_cipher", QJsonValue::Null}}) << plain;
        QTest::newRow("user_id missing") << file(
            {}, "user_id") << std::optional(AuthSession(QStringLiteral("t1"), QString(), QStringLiteral("e")));
        QTest::newRow("email null") << file({{"email", QJsonValue::Null}})
                                    << std::optional(AuthSession(QStringLiteral("t1"), QStringLiteral("u"), QString()));
        QTest::newRow("user_id a number") << file({{"user_id", 42}}) << none;
        QTest::newRow("empty token") << file({{"token", ""}}) << none;
        QTest::newRow("token a number") << file({{"token", 1}}) << none;
        QTest::newRow("top level string") << QByteArray("\"t1\"") << none;
        QTest::newRow("not JSON") << QByteArray("token=t1") << none;
    }

    void sessionLoad()
    {
        QFETCH(QByteArray, content);
        QFETCH(std::optional<AuthSession>, expected);
        FileAuthSessionStore store(m_dir->path());
        writeAll(store.file(), content);
        QCOMPARE(QCoro::waitFor(store.load()), expected);
    }

    // rename() refuses to replace a folder; an empty one is deleted and the rename repeated.
    void saveReplacesATargetThatRefusesTheRename()
    {
        FileDeviceIdentityStore store(m_dir->path());
        QVERIFY(QDir().mkpath(store.file()));

        const DeviceIdentity identity = DeviceIdentity::generate();
        QCOMPARE(failureOf(store.save(identity)), QString());
        QCOMPARE(QCoro::waitFor(store.load()), identity);
        QVERIFY(AtomicFileWriter::leftTemporaries(store.file()).isEmpty());
    }

    void aLinkAtTheTemporaryPathIsNotFollowed()
    {
#ifdef Q_OS_WIN
        QSKIP("A Linux case: QFile::link makes a shortcut on Windows, an ordinary file that nothing follows");
#endif
        FileDeviceIdentityStore store(m_dir->path());
        const QString victim = m_dir->filePath(QStringLiteral("victim"));
        writeAll(victim, "keep me");
        // Planted where temporary files were once always made, and where a new one might be.
        QVERIFY(QFile::link(victim, store.file() + QStringLiteral(".tmp")));

        const DeviceIdentity identity = DeviceIdentity::generate();
        QCOMPARE(failureOf(store.save(identity)), QString());
        QCOMPARE(QCoro::waitFor(store.load()), identity);
        QFile kept(victim);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
        QCOMPARE(QFileInfo(store.file()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    // A save stopped between deleting the old file and renaming the new one leaves only the
    // complete temporary file: that is the identity, not a reason to make a new one.
    void anInterruptedReplaceIsRecoveredFromTheTemporaryFile()
    {
        FileDeviceIdentityStore store(m_dir->path());
        const DeviceIdentity identity = DeviceIdentity::generate();
        QCOMPARE(failureOf(store.save(identity)), QString());
        QVERIFY(QFile::rename(store.file(), AtomicFileWriter::newTemporaryPath(store.file())));
        QCOMPARE(QCoro::waitFor(store.load()), identity);

        // A signed-out session is not brought back that way.
        FileAuthSessionStore sessions(m_dir->path());
        QCOMPARE(
            failureOf(sessions.save(AuthSession(QStringLiteral("tok"), QStringLiteral("u"), QStringLiteral("a@b.c")))),
            QString());
        QVERIFY(QFile::copy(sessions.file(), AtomicFileWriter::newTemporaryPath(sessions.file())));
        QCOMPARE(failureOf(sessions.clear()), QString());
        QCOMPARE(QCoro::waitFor(sessions.load()), std::nullopt);
    }

    // While one program makes the identity (holding the lock), another starting at the same
    // moment waits and then takes the same identity instead of making one of its own.
    void programsStartingTogetherShareOneIdentity()
    {
        const QString folder = m_dir->filePath(QStringLiteral("Tidewell"));
        QVERIFY(QDir().mkpath(folder));
        QLockFile making(folder + QStringLiteral("/device_identity.lock"));
        QVERIFY(making.lock());

        QProcess other;
        other.start(identitySaver(), {QStringLiteral("--create"), folder});
        QVERIFY(other.waitForReadyRead(10000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));
        other.write("go\n");
        // It waits for the lock (a program without one would be done in a few milliseconds; a
        // slow machine can only make this pass wrongly, never fail wrongly).
        QVERIFY(!other.waitForFinished(500));
        const DeviceIdentity made = DeviceIdentity::generate();
        QCOMPARE(failureOf(FileDeviceIdentityStore(folder).save(made)), QString());
        making.unlock();

        QVERIFY(other.waitForFinished(10000));
        QCOMPARE(other.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(other.readAll().trimmed()), made.deviceId());
        QCOMPARE(QCoro::waitFor(FileDeviceIdentityStore(folder).load()), made);
    }

    void aSaveKilledAtAnyMomentLeavesTheOldOrTheNewIdentity()
    {
        const QString saver = identitySaver();
        QVERIFY2(QFile::exists(saver), qPrintable(saver));
        const QStringList expected{QString(32, u'a'), QString(32, u'b')};
        for (int round = 0; round < 40; ++round) {
            QProcess process;
            process.start(saver, {m_dir->path()});
            QVERIFY(process.waitForReadyRead(10000)); // the first identity is on disk
            QTest::qWait(QRandomGenerator::global()->bounded(15)); // a random moment of the loop
            process.kill(); // SIGKILL
            QVERIFY(process.waitForFinished(10000));
            const std::optional<DeviceIdentity> loaded = QCoro::waitFor(FileDeviceIdentityStore(m_dir->path()).load());
            QVERIFY2(loaded && expected.contains(loaded->deviceId()), qPrintable(QString::number(round)));
        }
    }

    void saveFailures_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("reason");

        // A file where the data folder should be; a folder with content where the file should be.
        QTest::newRow("folder not creatable") << QString() << QStringLiteral("Cannot create directory");
        QTest::newRow("target not replaceable")
            << QStringLiteral("device_identity.json/keep") << QStringLiteral("Cannot replace");
    }

    void saveFailures()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, reason);
        const QString directory = m_dir->filePath(QStringLiteral("Tidewell"));
        writeAll(blocker.isEmpty() ? directory : DataDir::filePath(directory, blocker), "x");

        const DeviceIdentity identity = DeviceIdentity::generate();
        const QString failure = failureOf(FileDeviceIdentityStore(directory).save(identity));
        QVERIFY2(failure.startsWith(QStringLiteral("FileSystemException: ") + reason), qPrintable(failure));
        QVERIFY(failure.contains(directory));
        QVERIFY(!failure.contains(identity.deviceSecret()));
    }

private:
    static void setVariable(const char *name, const QString &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }

    struct SavedVariable
    {
        const char *name;
        QByteArray value;
        bool wasSet;
    };

    QTemporaryDir m_config;
    QString m_workingDirectory;
    std::optional<QTemporaryDir> m_dir;
    QList<SavedVariable> m_savedEnvironment;
};

QTEST_GUILESS_MAIN(CredentialStoresTest)
#include "tst_credential_stores.moc"
