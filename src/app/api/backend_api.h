#pragma once

#include "api/session.h"
#include "api/user_settings.h"
#include "core/auth_session.h"
#include "core/device_identity.h"
#include "core/file_auth_session_store.h"
#include "core/file_device_identity_store.h"
#include "models/daily_brief.h"
#include "models/history_summary.h"
#include "models/search_result.h"
#include "models/topic_item.h"
#include "models/topic_preset_bundle.h"

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>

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

// The program's facade of the backend: obtains and keeps the bearer token (an anonymous
// device account by default, an e-mail account after sign-in) and offers the backend's
// operations to the screens. Operations that give "a text or none" give none on success and
// the message to show otherwise; they never raise ApiException or NetworkException.
class BackendApi final
{
public:
    // dataDirectory holds the device identity and the e-mail session; a fresh store on it is
    // made for every operation.
    BackendApi(ApiClient &client, DeviceAccountSettings accounts, QString dataDirectory);

    ApiClient &client() const { return m_client; }
    // The signed-in e-mail session; none while on the device account.
    const std::optional<AuthSession> &session() const { return m_session; }
    QString origin() const;

    // Makes sure a token is in force, signing in as the device (and migrating the legacy
    // shared account once) when none is.
    QCoro::Task<std::optional<QString>> ensureSession();
    // Puts a stored e-mail session back in force; true when one is in force afterwards.
    QCoro::Task<bool> restoreSession();
    QCoro::Task<Session> deviceLogin(QString deviceId, QString deviceSecret);
    QCoro::Task<Session> migrateLegacyDevice(QString deviceId, QString deviceSecret);
    QCoro::Task<std::optional<QString>> login(QString email, QString password);
    // (`register` is a reserved word in C++.)
    QCoro::Task<std::optional<QString>> registerAccount(QString email, QString password,
                                                        QString displayName);
    QCoro::Task<void> logout();
    // Drops the session and signs in again as the device.
    QCoro::Task<std::optional<QString>> handleUnauthorized();
    QCoro::Task<std::optional<QString>> changePassword(QString currentPassword, QString newPassword);
    QCoro::Task<UserSettings> fetchSettings(bool notifyUnauthorized = true);
    // Sends only the values that are given.
    QCoro::Task<UserSettings> saveSettings(PreferenceChanges changes);

    // Content. Errors of the pipeline and conversion failures pass through.
    // Today's brief when date is empty, else the brief of that day.
    QCoro::Task<DailyBrief> fetchBrief(QString date = QString());
    QCoro::Task<void> setRead(QString itemId);
    QCoro::Task<HistorySummary> fetchHistory();
    static constexpr int kSearchPageSize = 20;
    QCoro::Task<SearchResult> search(QString query, qint64 offset);

    // Subscriptions.
    QCoro::Task<QList<TopicItem>> fetchTopics();
    QCoro::Task<PresetBundle> fetchPresets();
    QCoro::Task<TopicItem> createPresetTopic(QString presetKey);
    QCoro::Task<TopicItem> createCustomTopic(QString name, QStringList keywords);
    QCoro::Task<TopicItem> updateTopic(QString topicId, bool enabled);
    QCoro::Task<void> deleteTopic(QString topicId);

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
    FileAuthSessionStore sessionStore() const;
    FileDeviceIdentityStore identityStore() const;

    ApiClient &m_client;
    DeviceAccountSettings m_accounts;
    QString m_dataDirectory;
    std::optional<AuthSession> m_session;
};
