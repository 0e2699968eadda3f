#pragma once

#include "store/account.h"
#include "store/device_secret_hasher.h"

#include <QFuture>
#include <QJsonObject>
#include <QString>

#include <optional>

class AccountDataTransfer;
class AccountStore;
class Database;
class HashWorker;
class RegistrationThrottle;
class RequestAuthenticator;
class Router;
class ServiceClock;
class SignInThrottle;
class TokenStore;
struct ApiRequest;
class ApiResponse;

// The sign-in side of accounts: /auth/device, /auth/device/migrate, /auth/login,
// /auth/register and /auth/device/merge. Every sign-in answers a fresh bearer token with the
// account's user object. Password hashes are made and checked on the hash worker; the answers
// wait for them, and the database is only used once they are back on the service's thread.
class SessionController final
{
public:
    struct Throttles
    {
        SignInThrottle &signIns;
        RegistrationThrottle &registrations;
    };

    SessionController(Database &database, AccountStore &accounts, TokenStore &tokens, HashWorker &hashing,
                      AccountDataTransfer &transfer, const RequestAuthenticator &authenticator,
                      const ServiceClock &clock, Throttles throttles, QString deviceAccountDomain);

    void registerRoutes(Router &router);

    QFuture<ApiResponse> deviceLogin(const ApiRequest &request);
    QFuture<ApiResponse> migrateLegacy(const ApiRequest &request);
    QFuture<ApiResponse> login(const ApiRequest &request);
    QFuture<ApiResponse> registerAccount(const ApiRequest &request);
    QFuture<ApiResponse> mergeDevice(const ApiRequest &request);

private:
    struct DeviceCredentials
    {
        QString id;
        QString secret;
    };

    // The device's account, its secret checked, if the device has one yet; a wrong secret is
    // refused with the status.
    QFuture<std::optional<Account>> proveDevice(const DeviceCredentials &device, int refusalStatus);
    // The device's own account as proveDevice found it, or made now for a new device.
    Account deviceAccount(const DeviceCredentials &device, std::optional<Account> proven, const QString &displayName);
    QJsonObject session(const Account &account);
    // Without an account, hashes the password and throws the hash away, so that an unknown
    // address takes as long as a wrong password.
    QFuture<bool> passwordMatches(const std::optional<Account> &account, const QString &password);
    // The 409 of a registration for an address that has an account.
    void refuseTakenEmail(const QString &email) const;

    Database &m_database;
    AccountStore &m_accounts;
    TokenStore &m_tokens;
    HashWorker &m_hashing;
    const DeviceSecretHasher m_deviceSecrets;
    AccountDataTransfer &m_transfer;
    const RequestAuthenticator &m_authenticator;
    const ServiceClock &m_clock;
    SignInThrottle &m_throttle;
    RegistrationThrottle &m_registrations;
    QString m_deviceDomain;
};
