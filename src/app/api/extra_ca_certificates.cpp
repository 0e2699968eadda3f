#include "api/extra_ca_certificates.h"

#include "api/deployment_settings.h"

#include <QtConcurrent/QtConcurrentRun>

ExtraCaCertificates::ExtraCaCertificates(QList<QSslCertificate> certificates)
{
    if (!certificates.isEmpty())
        *this = ExtraCaCertificates(QtFuture::makeReadyFuture(Outcome{std::move(certificates), QString()}));
}

ExtraCaCertificates ExtraCaCertificates::readInBackground(const DeploymentSettings &settings)
{
    if (settings.extraCaFile.isEmpty())
        return ExtraCaCertificates();
    const QByteArray pem = settings.readExtraCaFile();
    const QString path = settings.extraCaFile;
    return ExtraCaCertificates(QtConcurrent::run([pem, path] {
        try {
            return Outcome{DeploymentSettings::parseCertificates(pem, path), QString()};
        } catch (const DeploymentSettingsException &error) {
            return Outcome{{}, error.message()};
        }
    }));
}
