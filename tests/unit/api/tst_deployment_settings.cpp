#include "api/deployment_settings.h"
#include "api/extra_ca_certificates.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray testCaPem = "-----BEGIN CERTIFICATE-----\n"
                             "MIIBjDCCATOgAwIBAgIUaneB+kuiGduT5TvOHx5AZMPD61QwCgYIKoZIzj0EAwIw\n"
                             "GzEZMBcGA1UEAwwQVGlkZXdlbGwgdGVzdCBDQTAgFw0yNjEyMTYxMTUwMTlaGA8y\n"
                             "MTI2MTEyMjExNTAxOVowGzEZMBcGA1UEAwwQVGlkZXdlbGwgdGVzdCBDQTBZMBMG\n"
                             "ByqGSM49AgEGCCqGSM49AwEHA0IABOlSVLMfU2DeeFeHbZURkozmEIwKZxKelals\n"
                             "/lQzI5lSS/oaw+Il/GqA6fR0U8BAS4t1Dp1VTITAJ4z/YbYjLLKjUzBRMB0GA1Ud\n"
                             "DgQWBBSNcyN5AegHi3d4lQuZrv/jqd2p4zAfBgNVHSMEGDAWgBSNcyN5AegHi3d4\n"
                             "lQuZrv/jqd2p4zAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49BAMCA0cAMEQCIEtQ\n"
                             "7tlsD+rZNKUX0Yer0OB9+McL2OY8QuQLwXmfYrEzAiBaXz2k7HMO2fD7S+z0t0CP\n"
                             "QrJeDMcT7myzGDMbdoJ98g==\n"
                             "-----END CERTIFICATE-----\n";

} // namespace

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

    void theLegacyPasswordIsKeptAsTyped()
    {
        const QString path = write(
            "{\"backend_origin\":\" https://a.example \",\"device_account_domain\":\" device.test \","
            "\"legacy_device_email\":\"shared@device.test\",\"legacy_device_password\":\" pass word \"}");
        const DeploymentSettings settings = DeploymentSettings::load(path);
        QCOMPARE(settings.deviceAccountDomain, QStringLiteral("device.test"));
        QCOMPARE(settings.legacyDevicePassword, QStringLiteral(" pass word "));
    }

    void unusableFilesGiveAChineseMessage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("missing file") << QByteArray() << "无法读取部署设置（";
        QTest::newRow("not JSON") << QByteArray("backend=x") << "部署设置无效（";
        QTest::newRow("missing key") << QByteArray("{\"backend_origin\":\"https://a.example\"}") << "部署设置无效（";
        QTest::newRow("key of wrong type")
            << settingsWith("https://a.example", ",\"extra_ca_file\":3") << "部署设置无效（";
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
        QVERIFY_THROWS_EXCEPTION(DeploymentSettingsException, ExtraCaCertificates::readInBackground(settings));

        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("certs")));
        write("not a certificate", QStringLiteral("certs/ca.pem"));
        QVERIFY_THROWS_EXCEPTION(DeploymentSettingsException, ExtraCaCertificates::readInBackground(settings));
    }

    // The file is checked at once; the certificates are parsed on a worker thread.
    void extraCaFileIsReadInBackground_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("certificates");
        QTest::addColumn<QString>("laterError");
        QTest::newRow("one certificate") << testCaPem << 1 << QString();
        QByteArray broken = testCaPem;
        broken.replace("MIIB", "####");
        QTest::newRow("certificate block that does not parse")
            << broken << 0 << QStringLiteral("证书文件中没有证书（%1）");
    }

    void extraCaFileIsReadInBackground()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, certificates);
        QFETCH(QString, laterError);
        const QString ca = write(content, QStringLiteral("ca.pem"));
        DeploymentSettings settings;
        settings.extraCaFile = ca;

        const ExtraCaCertificates extra = ExtraCaCertificates::readInBackground(settings);
        QVERIFY(!extra.isEmpty());
        const ExtraCaCertificates::Outcome outcome = extra.outcome().result();
        QCOMPARE(outcome.certificates.size(), certificates);
        QCOMPARE(outcome.error, laterError.isEmpty() ? QString() : laterError.arg(ca));
    }

    void extraCaFileProblemsShowAtOnce()
    {
        DeploymentSettings settings;
        QVERIFY(ExtraCaCertificates::readInBackground(settings).isEmpty());

        settings.extraCaFile = dir.filePath(QStringLiteral("missing.pem"));
        QVERIFY_THROWS_EXCEPTION(DeploymentSettingsException, ExtraCaCertificates::readInBackground(settings));
        settings.extraCaFile = write("not a certificate", QStringLiteral("plain.pem"));
        try {
            ExtraCaCertificates::readInBackground(settings);
            QFAIL("a file without a certificate block was accepted");
        } catch (const DeploymentSettingsException &error) {
            QCOMPARE(error.message(), QStringLiteral("证书文件中没有证书（%1）").arg(settings.extraCaFile));
        }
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
