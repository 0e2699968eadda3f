#pragma once

#include <QByteArray>
#include <QString>

struct ApiRequest;

// The secret /__faults asks for, so that faults are set only by whoever can read the service's
// data folder, not by any program on the machine: 32 bytes from the system's secure random
// source, new at every start, written owner-only to a file beside the database.
class FaultAdminToken final
{
public:
    static inline const QString fileName = QStringLiteral("fault-admin-token");

    // Makes a token and writes it to dataDir/fileName, in place of one from an earlier start.
    // Throws std::runtime_error when the file cannot be made.
    static FaultAdminToken issue(const QString &dataDir);
    // Removes the file of an earlier start (this one runs without fault injection).
    static void withdraw(const QString &dataDir);

    // The request carries the token as "Authorization: Bearer <token>" (compared in constant time).
    bool isPresentedBy(const ApiRequest &request) const;

private:
    explicit FaultAdminToken(QByteArray token)
        : m_token(std::move(token))
    {}

    QByteArray m_token;
};
