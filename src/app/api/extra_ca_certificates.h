#pragma once

#include <QFuture>
#include <QList>
#include <QSslCertificate>
#include <QString>

struct DeploymentSettings;

// Certificates to trust besides the system's. Parsing them is the first use of the TLS library,
// which loads and starts it (about 15 ms); the program therefore parses them on a worker thread
// while it builds its window, and its first request waits for them.
class ExtraCaCertificates final
{
public:
    // What the worker found: the certificates, or why there are none (Chinese, shown as is).
    struct Outcome
    {
        QList<QSslCertificate> certificates;
        QString error;
    };

    // No extra certificates.
    ExtraCaCertificates() = default;
    // Certificates at hand.
    ExtraCaCertificates(QList<QSslCertificate> certificates);
    // Certificates that arrive later.
    explicit ExtraCaCertificates(QFuture<Outcome> outcome)
        : m_outcome(std::move(outcome))
        , m_present(true)
    {}

    // The deployment's extra CA file: read and checked for a PEM certificate block at once
    // (throws DeploymentSettingsException), parsed on a worker thread. No file, no certificates.
    static ExtraCaCertificates readInBackground(const DeploymentSettings &settings);

    bool isEmpty() const { return !m_present; }
    QFuture<Outcome> outcome() const { return m_outcome; }

private:
    QFuture<Outcome> m_outcome;
    bool m_present = false;
};
