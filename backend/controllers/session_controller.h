#pragma once

#include "store/account.h"
#include "store/device_secret_hasher.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class AccountDataTransfer;
class AccountStore;
class Database;
class PasswordHasher;
class RequestAuthenticator;
class Router;
class ServiceClock;
class SignInThrottle;
class TokenStore;
struct ApiRequest;
class ApiResponse;

// The sign-in side of accounts: /auth/device, /auth/device/migrate, /auth/login,
// /auth/register and /auth/device/merge. Every sign-in answers a fresh bearer token with the
// account's user object.
class SessionController final
{
public:
    SessionController(Database &database, AccountStore &accounts, TokenStore &tokens,
                      const PasswordHasher &hasher, AccountDataTransfer &transfer,
                      const RequestAuthenticator &authenticator, const ServiceClock &clock,
                      SignInThrottle &throttle, QString deviceAccountDomain);

    void registerRoutes(Router &router);

    ApiResponse deviceLogin(const ApiRequest &request);
    ApiResponse migrateLegacy(const ApiRequest &request);
    ApiResponse login(const ApiRequest &request);
    ApiResponse registerAccount(const ApiRequest &request);
    ApiResponse mergeDevice(const ApiRequest &request);

private:
    struct DeviceCredentials
    {
        QString id;
        QString secret;
    };

    // The device's own account, made on first sight; a wrong secret is refused with the status.
    Account deviceAccount(const DeviceCredentials &device, const QString &displayName,
                          int refusalStatus);
    QJsonObject session(const Account &account, bool *issued = nullptr);
    // Compares against a throwaway hash when there is no account, so that an unknown address
    // takes as long as a wrong password.
    bool passwordMatches(const std::optional<Account> &account, const QString &password);

    Database &m_database;
    AccountStore &m_accounts;
    TokenStore &m_tokens;
    const PasswordHasher &m_hasher;
    const DeviceSecretHasher m_deviceSecrets;
    AccountDataTransfer &m_transfer;
    const RequestAuthenticator &m_authenticator;
    const ServiceClock &m_clock;
    SignInThrottle &m_throttle;
    QString m_deviceDomain;
    QString m_dummyHash;
};
