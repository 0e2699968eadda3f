#pragma once

#include "api/session.h"
#include "core/auth_session.h"
#include "core/auth_session_store.h"
#include "core/device_identity.h"
#include "core/device_identity_store.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <memory>
#include <optional>

class ApiClient;

// Where the backend keeps device accounts, and the legacy shared device account whose data
// is moved once to each device's own account. Deployment settings, never compiled in.
struct DeviceAccountSettings
{
    QString deviceAccountDomain;
    QString legacyDeviceEmail;
    QString legacyDevicePassword;
};

// Which account's bearer token is in force, and how it got there: an anonymous device account
// by default (its identity made and kept in the identity store, the legacy shared account
// migrated once), an e-mail account after sign-in or registration (its session kept in the
// session store, the device's data merged into it). Operations that give "a text or none"
// give none on success and the message to show otherwise; they never raise ApiException or
// NetworkException.
class AccountSession final
{
public:
    AccountSession(ApiClient &client, DeviceAccountSettings accounts, std::unique_ptr<AuthSessionStore> sessions,
                   std::unique_ptr<DeviceIdentityStore> identities);
    ~AccountSession();

    // The signed-in e-mail session; none while on the device account.
    const std::optional<AuthSession> &session() const { return m_session; }
    // The device account's id once the identity has been read in this run; empty before.
    const QString &deviceId() const { return m_deviceId; }

    // Makes sure a token is in force, signing in as the device (and migrating the legacy
    // shared account once) when none is.
    QCoro::Task<std::optional<QString>> ensureSession();
    // Puts a stored e-mail session back in force; true when one is in force afterwards.
    QCoro::Task<bool> restoreSession();
    QCoro::Task<Session> deviceLogin(QString deviceId, QString deviceSecret);
    QCoro::Task<Session> migrateLegacyDevice(QString deviceId, QString deviceSecret);
    QCoro::Task<std::optional<QString>> login(QString email, QString password);
    QCoro::Task<std::optional<QString>> registerAccount(QString email, QString password, QString displayName);
    QCoro::Task<void> logout();
    // Drops the session and signs in again as the device.
    QCoro::Task<std::optional<QString>> handleUnauthorized();
    QCoro::Task<std::optional<QString>> changePassword(QString currentPassword, QString newPassword);

private:
    QCoro::Task<std::optional<QString>> tryMigrateLegacy(DeviceIdentity identity);
    QCoro::Task<void> markMigrationDone(DeviceIdentity identity);
    QCoro::Task<std::optional<QString>> authenticate(QString path, QString email, QString password,
                                                     QString displayName);
    // Signs in or registers and puts the session in force; raises what the request raised.
    QCoro::Task<void> requestSession(QString path, QString address, QString password, QString displayName);
    QCoro::Task<void> mergeDeviceDataQuietly();
    QCoro::Task<void> saveSessionQuietly(AuthSession session);
    QCoro::Task<void> clearSessionQuietly();

    ApiClient &m_client;
    DeviceAccountSettings m_accounts;
    std::unique_ptr<AuthSessionStore> m_sessions;
    std::unique_ptr<DeviceIdentityStore> m_identities;
    std::optional<AuthSession> m_session;
    QString m_deviceId;
};
