#pragma once

#include <QSslConfiguration>
#include <QString>

// Builds the server's TLS configuration from PEM files: the certificate (the first one in the
// file is the server's, the rest its chain) and its RSA or EC private key.
namespace TlsFiles {
// Throws std::runtime_error naming the file that could not be used.
QSslConfiguration serverConfiguration(const QString &certificateFile, const QString &keyFile);
} // namespace TlsFiles
