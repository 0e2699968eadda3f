#pragma once

#include "api/user_settings.h"
#include "core/async_action.h"
#include "pages/loading_page.h"
#include "platform/windows_notify.h"

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class BackendApi;
class AccountCard;
class PreferenceSaver;
class PreferencesCard;
class QScrollArea;

// The "我的" tab: which account is in use (sign in, register, sign out, change the password),
// the preferences the backend keeps for it (push time, time zone, voice, speed; each change is
// saved at once, one save at a time, and a failed one is rolled back), four fixed entries (a
// test notification, the tutorial, the update check and the disclaimer) and below them the
// list of keyboard shortcuts. The page
// is dropped when another tab is chosen; answers after that change nothing and say nothing.
class SettingsPage final : public LoadingPage
{
    Q_OBJECT

public:
    // What the page asks of the desktop. Empty members take the program's own (the system
    // notification, the browser); tests answer instead.
    struct Desktop
    {
        AsyncAction showTutorial;
        std::function<void(WindowsNotify::Done)> sendTestNotification;
        std::function<bool(const QString &url)> openLink;
    };

    // `onAccountChanged` is the root's: it drops today's brief, signs in again and reloads, and
    // ends when that is done.
    SettingsPage(BackendApi &api, AsyncAction onAccountChanged, Desktop desktop, QWidget *parent = nullptr);
    ~SettingsPage() override;

    QCoro::Task<void> load(bool retryOnUnauthorized = true);
    // Shows the changed preferences at once and saves them (see PreferenceSaver).
    void save(const PreferenceChanges &changes);
    QCoro::Task<void> pickTime();
    QCoro::Task<void> openAuthDialog();
    QCoro::Task<void> logout();
    QCoro::Task<void> openChangePassword();
    // Accounts whose sign-in provider keeps the password cannot change it here.
    void explainPasswordChangeUnavailable();
    void testNotification();
    QCoro::Task<void> checkUpdate();

    const std::optional<UserSettings> &settings() const;
    bool isAccountBusy() const { return m_accountBusy; }

    // The push time the picker opens at: hour and minute of "H:M", 8:00 where unreadable.
    static QTime pickerTime(const QString &pushTime);

private:
    QWidget *buildNormalView();
    QWidget *buildEntry(const QString &title, const QString &subtitle, std::function<void()> action,
                        const QString &objectName);
    void updateContent() override;
    void snack(const QString &text);
    QCoro::Task<void> showShortcuts();
    // After a sign-in or sign-out: the root's reload, then the page's, then `done` is said.
    QCoro::Task<void> followAccountChange(QString done);

    BackendApi &m_api;
    AsyncAction m_onAccountChanged;
    Desktop m_desktop;

    PreferenceSaver *m_saver;
    bool m_accountBusy = false;

    QScrollArea *m_scroll = nullptr;
    AccountCard *m_account = nullptr;
    PreferencesCard *m_preferences = nullptr;
};
