#pragma once

#include "core/tidewell_exception.h"

#include <QList>
#include <QSslCertificate>
#include <QString>

// The deployment's settings file could not be used. The message is Chinese and shown as is.
class DeploymentSettingsException : public TidewellException
{
public:
    explicit DeploymentSettingsException(QString message)
        : m_message(std::move(message))
    {}
    QString message() const { return m_message; }
    QString toString() const override { return QStringLiteral("DeploymentSettingsException: ") + m_message; }

private:
    QString m_message;
};

// Values that differ per deployment and are never compiled in: where the backend is, the
// device-account domain, the legacy shared device account, and an extra CA to trust.
struct DeploymentSettings
{
    QString backendOrigin; // scheme, host and port, no trailing slash
    QString deviceAccountDomain;
    QString legacyDeviceEmail;
    QString legacyDevicePassword;
    QString extraCaFile; // absolute path, or empty

    QString apiBaseUrl() const { return backendOrigin + QStringLiteral("/api/v1"); }

    // The file named by TIDEWELL_DEPLOYMENT, else deployment.json in the module folder data/
    // beside the executable.
    static QString defaultPath();

    // Reads and checks a settings file (a compact JSON object). Plain http is accepted only
    // for loopback hosts. A relative extra_ca_file is taken relative to the settings file.
    // Throws DeploymentSettingsException.
    static DeploymentSettings load(const QString &path);

    // The bytes of extraCaFile, which must hold a PEM certificate block, and the certificates
    // parsed from them (safe on any thread). Both throw DeploymentSettingsException when the
    // file cannot be read or holds no certificate.
    QByteArray readExtraCaFile() const;
    static QList<QSslCertificate> parseCertificates(const QByteArray &pem, const QString &path);
};
