#include "app/deployment_settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {
[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw std::runtime_error(QString("deployment settings " + path + ": " + reason).toStdString());
}

QString requiredText(const QJsonObject &object, const QString &key, const QString &path)
{
    const QJsonValue value = object.value(key);
    if (!value.isString() || value.toString().trimmed().isEmpty())
        fail(path, key + QStringLiteral(" is missing or not a non-empty string"));
    return value.toString();
}
} // namespace

DeploymentSettings DeploymentSettings::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        fail(path, QStringLiteral("not a JSON object"));
    const QJsonObject object = document.object();

    DeploymentSettings settings;
    settings.deviceAccountDomain
        = requiredText(object, QStringLiteral("device_account_domain"), path).trimmed().toLower();
    if (settings.deviceAccountDomain.contains(u'@') || settings.deviceAccountDomain.contains(u' '))
        fail(path, QStringLiteral("device_account_domain must be a bare domain"));
    settings.legacyDeviceEmail = requiredText(object, QStringLiteral("legacy_device_email"), path).trimmed().toLower();
    if (!settings.legacyDeviceEmail.endsWith(u'@' + settings.deviceAccountDomain))
        fail(path, QStringLiteral("legacy_device_email must lie in device_account_domain"));
    settings.legacyDevicePassword = requiredText(object, QStringLiteral("legacy_device_password"), path);
    return settings;
}
