#include "api/deployment_settings.h"

#include <QTemporaryDir>
#include <QtTest>

class DeploymentSettingsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString write(const QByteArray &content, const QString &name = QStringLiteral("deployment.json"))
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write(content);
        return file.fileName();
    }

    static QByteArray settingsWith(const QByteArray &origin, const QByteArray &extra = {})
    {
        return "{\"backend_origin\":\"" + origin
               + "\",\"device_account_domain\":\"device.test\",\"legacy_device_email\":\"shared@device.test\","
                 "\"legacy_device_password\":\"Sharedpasswrd7\""
               + extra + "}";
    }

private slots:
    void originsAreCheckedForTransportSafety_data()
    {
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<QString>("accepted"); // the origin kept, or empty when refused

        QTest::newRow("https host") << QByteArray("https://news.example:8443") << "https://news.example:8443";
        QTest::newRow("trailing slash dropped") << QByteArray("https://news.example/") << "https://news.example";
        QTest::newRow("http on 127.0.0.1") << QByteArray("http://127.0.0.1:8080") << "http://127.0.0.1:8080";
        QTest::newRow("http on localhost") << QByteArray("http://localhost:8080") << "http://localhost:8080";
        QTest::newRow("http on ::1") << QByteArray("http://[::1]:8080") << "http://[::1]:8080";
        QTest::newRow("http elsewhere refused") << QByteArray("http://news.example") << "";
        QTest::newRow("other scheme refused") << QByteArray("ftp://news.example") << "";
        QTest::newRow("origin with path refused") << QByteArray("https://news.example/api/v1") << "";
        QTest::newRow("no host refused") << QByteArray("https://") << "";
    }

    void originsAreCheckedForTransportSafety()
    {
        QFETCH(QByteArray, origin);
        QFETCH(QString, accepted);
        const QString path = write(settingsWith(origin));
        if (accepted.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(DeploymentSettingsException, DeploymentSettings::load(path));
            return;
        }
        const DeploymentSettings settings = DeploymentSettings::load(path);
        QCOMPARE(settings.backendOrigin, accepted);
        QCOMPARE(settings.apiBaseUrl(), accepted + QStringLiteral("/api/v1"));
        QCOMPARE(settings.legacyDevicePassword, QStringLiteral("Sharedpasswrd7"));
    }

    void unusableFilesGiveAChineseMessage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("missing file") << QByteArray() << "无法读取部署设置（";
        QTest::newRow("not JSON") << QByteArray("backend=x") << "部署设置无效（";
        QTest::newRow("missing key") << QByteArray("{\"backend_origin\":\"https://a.example\"}") << "部署设置无效（";
        QTest::newRow("key of wrong type") << settingsWith("https://a.example", ",\"extra_ca_file\":3") << "部署设置无效（";
    }

    void unusableFilesGiveAChineseMessage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, messageStart);
        const QString path = content.isEmpty() ? dir.filePath(QStringLiteral("absent.json")) : write(content);
        try {
            DeploymentSettings::load(path);
            QFAIL("expected the settings to be refused");
        } catch (const DeploymentSettingsException &error) {
            QVERIFY2(error.message().startsWith(messageStart), qPrintable(error.message()));
            QVERIFY(!error.message().contains(QStringLiteral("Sharedpasswrd7")));
        }
    }

    void extraCaFileIsRelativeToTheSettingsFile()
    {
        const QString path = write(settingsWith("https://a.example", ",\"extra_ca_file\":\"certs/ca.pem\""));
        const DeploymentSettings settings = DeploymentSettings::load(path);
        QCOMPARE(settings.extraCaFile, dir.filePath(QStringLiteral("certs/ca.pem")));
        QVERIFY_THROWS_EXCEPTION(DeploymentSettingsException, settings.extraCaCertificates());

        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("certs")));
        write("not a certificate", QStringLiteral("certs/ca.pem"));
        QVERIFY_THROWS_EXCEPTION(DeploymentSettingsException, settings.extraCaCertificates());
    }

    void environmentNamesTheSettingsFile()
    {
        qputenv("TIDEWELL_DEPLOYMENT", "/somewhere/else.json");
        QCOMPARE(DeploymentSettings::defaultPath(), QStringLiteral("/somewhere/else.json"));
        qunsetenv("TIDEWELL_DEPLOYMENT");
        QVERIFY(DeploymentSettings::defaultPath().endsWith(QStringLiteral("/data/deployment.json")));
    }
};

QTEST_GUILESS_MAIN(DeploymentSettingsTest)
#include "tst_deployment_settings.moc"
