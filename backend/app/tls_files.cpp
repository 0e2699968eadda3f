#include "app/tls_files.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

#include <stdexcept>

namespace {
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QString("cannot read " + path + ": " + file.errorString()).toStdString());
    return file.readAll();
}
} // namespace

QSslConfiguration TlsFiles::serverConfiguration(const QString &certificateFile, const QString &keyFile)
{
    const QList<QSslCertificate> chain = QSslCertificate::fromData(readFile(certificateFile));
    if (chain.isEmpty() || chain.first().isNull())
        throw std::runtime_error(QString("no PEM certificate in " + certificateFile).toStdString());
    const QByteArray keyPem = readFile(keyFile);
    QSslKey key(keyPem, QSsl::Ec);
    if (key.isNull())
        key = QSslKey(keyPem, QSsl::Rsa);
    if (key.isNull())
        throw std::runtime_error(QString("no unencrypted PEM RSA or EC private key in " + keyFile).toStdString());

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(chain.first());
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(key);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // no client certificates
    return configuration;
}
