#include "api/deployment_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

DeploymentSettingsException noCertificate(const QString &path)
{
    return DeploymentSettingsException(QStringLiteral("证书文件中没有证书（") + path + u'）');
}

DeploymentSettingsException invalid(const QString &path, const QString &reason)
{
    return DeploymentSettingsException(QStringLiteral("部署设置无效（") + path + QStringLiteral("）：") + reason);
}

// A required text; trimmed unless it is a password, which is used as typed (the backend
// compares it as it is).
QString requiredText(const QJsonObject &json, const QString &key, const QString &path, bool trim = true)
{
    const QJsonValue value = json.value(key);
    if (!value.isString() || value.toString().trimmed().isEmpty())
        throw invalid(path, QStringLiteral("缺少 ") + key);
    return trim ? value.toString().trimmed() : value.toString();
}

bool isLoopback(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString checkedOrigin(QString origin, const QString &path)
{
    while (origin.endsWith(u'/'))
        origin.chop(1);
    const QUrl url(origin, QUrl::StrictMode);
    const bool bare = url.path().isEmpty() && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
    if (!url.isValid() || url.host().isEmpty() || !bare)
        throw invalid(path, QStringLiteral("backend_origin 应为 https://主机[:端口]"));
    if (url.scheme() == QStringLiteral("https"))
        return origin;
    if (url.scheme() == QStringLiteral("http") && isLoopback(url.host()))
        return origin;
    throw invalid(path, QStringLiteral("backend_origin 必须使用 https（http 仅限本机地址）"));
}

} // namespace

QString DeploymentSettings::defaultPath()
{
    const QString named = qEnvironmentVariable("TIDEWELL_DEPLOYMENT");
    if (!named.isEmpty())
        return named;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/deployment.json"));
}

DeploymentSettings DeploymentSettings::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DeploymentSettingsException(QStringLiteral("无法读取部署设置（") + path + QStringLiteral("）：")
                                          + file.errorString());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw invalid(path, QStringLiteral("不是 JSON 对象"));
    const QJsonObject json = doc.object();

    DeploymentSettings settings;
    settings.backendOrigin = checkedOrigin(requiredText(json, QStringLiteral("backend_origin"), path), path);
    settings.deviceAccountDomain = requiredText(json, QStringLiteral("device_account_domain"), path);
    settings.legacyDeviceEmail = requiredText(json, QStringLiteral("legacy_device_email"), path);
    settings.legacyDevicePassword = requiredText(json, QStringLiteral("legacy_device_password"), path, false);

    const QJsonValue ca = json.value(QStringLiteral("extra_ca_file"));
    if (!ca.isUndefined() && !ca.isNull() && !ca.isString())
        throw invalid(path, QStringLiteral("extra_ca_file 应为文本"));
    if (!ca.toString().isEmpty())
        settings.extraCaFile = QFileInfo(path).dir().absoluteFilePath(ca.toString());
    return settings;
}

QByteArray DeploymentSettings::readExtraCaFile() const
{
    QFile file(extraCaFile);
    if (!file.open(QIODevice::ReadOnly))
        throw DeploymentSettingsException(QStringLiteral("无法读取证书文件（") + extraCaFile + QStringLiteral("）：")
                                          + file.errorString());
    QByteArray pem = file.readAll();
    if (!pem.contains("-----BEGIN CERTIFICATE-----"))
        throw noCertificate(extraCaFile);
    return pem;
}

QList<QSslCertificate> DeploymentSettings::parseCertificates(const QByteArray &pem, const QString &path)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(pem, QSsl::Pem);
    if (certificates.isEmpty())
        throw noCertificate(path);
    return certificates;
}
