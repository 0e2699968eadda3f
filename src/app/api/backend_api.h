#pragma once

#include "api/account_session.h"
#include "api/offline_briefs.h"
#include "api/user_settings.h"
#include "core/account_key.h"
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

// The program's facade of the backend: the account whose token is in force (AccountSession,
// whose operations it passes on) and the backend's content and preferences for the screens.
class BackendApi final
{
public:
    // dataDirectory holds the device identity, the e-mail session and the local store of
    // briefs; `clock` tells that store the time.
    BackendApi(ApiClient &client, DeviceAccountSettings accounts, QString dataDirectory,
               OfflineBriefs::Clock clock = &QDateTime::currentDateTime);

    ApiClient &client() const { return m_client; }
    AccountSession &account() { return m_account; }
    QString origin() const;

    // The account's operations (see AccountSession).
    const std::optional<AuthSession> &session() const { return m_account.session(); }
    QCoro::Task<std::optional<QString>> ensureSession() { return m_account.ensureSession(); }
    QCoro::Task<bool> restoreSession() { return m_account.restoreSession(); }
    QCoro::Task<std::optional<QString>> login(QString email, QString password)
    {
        return m_account.login(std::move(email), std::move(password));
    }
    // (`register` is a reserved word in C++.)
    QCoro::Task<std::optional<QString>> registerAccount(QString email, QString password, QString displayName)
    {
        return m_account.registerAccount(std::move(email), std::move(password), std::move(displayName));
    }
    // Also removes what the signed-out account kept on this computer (OfflineBriefs::forget).
    QCoro::Task<void> logout();
    QCoro::Task<std::optional<QString>> handleUnauthorized() { return m_account.handleUnauthorized(); }
    QCoro::Task<std::optional<QString>> changePassword(QString currentPassword, QString newPassword)
    {
        return m_account.changePassword(std::move(currentPassword), std::move(newPassword));
    }

    // The local name of the account whose token is in force (the e-mail account, else the device
    // account once its identity has been read); empty while neither is known.
    AccountKey accountKey() const;
    // The briefs and read marks kept on this computer, per account.
    OfflineBriefs &offline() { return m_offline; }

    QCoro::Task<UserSettings> fetchSettings(bool notifyUnauthorized = true);
    // Sends only the values that are given.
    QCoro::Task<UserSettings> saveSettings(PreferenceChanges changes);
    // The preferences of the account in force as the last fetch or save returned them; none
    // before one succeeded for it (another account's do not count).
    std::optional<UserSettings> knownSettings() const;

    // Content. Errors of the pipeline and conversion failures pass through.
    // Today's brief when date is empty, else the brief of that day.
    QCoro::Task<DailyBrief> fetchBrief(QString date = QString());
    QCoro::Task<void> setRead(QString itemId);
    QCoro::Task<HistorySummary> fetchHistory();
    static constexpr int kSearchPageSize = 20;
    QCoro::Task<SearchResult> search(QString query, qint64 offset);

    // Topics.
    QCoro::Task<QList<TopicItem>> fetchTopics();
    QCoro::Task<PresetBundle> fetchPresets();
    QCoro::Task<TopicItem> createPresetTopic(QString presetKey);
    QCoro::Task<TopicItem> createCustomTopic(QString name, QStringList keywords);
    QCoro::Task<TopicItem> updateTopic(QString topicId, bool enabled);
    QCoro::Task<void> deleteTopic(QString topicId);

private:
    void remember(const std::optional<QString> &token, const UserSettings &settings);

    ApiClient &m_client;
    AccountSession m_account;
    struct Known
    {
        std::optional<QString> token; // the one the answer was for
        UserSettings settings;
    };
    std::optional<Known> m_known;
    OfflineBriefs m_offline;
};
