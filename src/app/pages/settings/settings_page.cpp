#include "pages/settings/settings_page.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/backend_api.h"
#include "api/update_check_exception.h"
#include "api/update_checker.h"
#include "core/detached_task.h"
#include "core/tidewell_exception.h"
#include "dialogs/shortcuts/keyboard_shortcuts_dialog.h"
#include "pages/settings/account_card.h"
#include "pages/settings/appearance_card.h"
#include "pages/settings/auth_dialog.h"
#include "pages/settings/change_password_dialog.h"
#include "pages/settings/preference_saver.h"
#include "pages/settings/preferences_card.h"
#include "pages/settings/settings_card.h"
#include "pages/settings/settings_choice.h"
#include "pages/settings/settings_row.h"
#include "pages/settings/settings_texts.h"
#include "pages/settings/time_picker_dialog.h"
#include "platform/windows_notify.h"
#include "platform/windows_shell.h"
#include "style/button_look.h"
#include "style/ink.h"
#include "widgets/column_scroll_area.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_beside.h"
#include "widgets/message_bar.h"
#include "widgets/painted_icon.h"
#include "widgets/progress_ring.h"
#include "style/widget_look.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace T = SettingsTexts;

SettingsPage::SettingsPage(BackendApi &api, AsyncAction onAccountChanged, Desktop desktop, QWidget *parent)
    : LoadingPage(parent)
    , m_api(api)
    , m_onAccountChanged(std::move(onAccountChanged))
    , m_desktop(std::move(desktop))
    , m_saver(
          new PreferenceSaver([&api](PreferenceChanges changes) { return api.saveSettings(std::move(changes)); }, this))
{
    setObjectName(QStringLiteral("settingsPage"));
    if (!m_desktop.sendTestNotification)
        m_desktop.sendTestNotification = [](WindowsNotify::Done done) { WindowsNotify::show(std::move(done)); };
    connect(m_saver, &PreferenceSaver::shownChanged, this, &SettingsPage::redraw);
    connect(m_saver, &PreferenceSaver::failed, this, [this](const QString &error) { snack(T::saveFailed + error); });
    if (!m_desktop.openLink)
        m_desktop.openLink = [](const QString &url) { return openExternal(url.toStdString()); };

    start({QStringLiteral("settings"), T::loadFailed, T::tryAgain}, buildNormalView(), [this] { return load(); });
}

SettingsPage::~SettingsPage() = default;

const std::optional<UserSettings> &SettingsPage::settings() const
{
    return m_saver->shown();
}

QWidget *SettingsPage::buildNormalView()
{
    m_scroll = makeColumnScrollArea(QStringLiteral("settingsList"));

    auto *column = new QWidget;
    column->setAutoFillBackground(false);
    auto *cards = new QVBoxLayout(column);
    cards->setContentsMargins(0, 0, 8, 16);
    cards->setSpacing(14);
    m_account = new AccountCard(column);
    connect(m_account, &AccountCard::signInRequested, this, [this] { detached(openAuthDialog()); });
    connect(m_account, &AccountCard::signOutRequested, this, [this] { detached(logout()); });
    connect(m_account, &AccountCard::changePasswordRequested, this, [this] { detached(openChangePassword()); });
    connect(m_account, &AccountCard::passwordChangeUnavailable, this, &SettingsPage::explainPasswordChangeUnavailable);
    cards->addWidget(m_account);
    m_preferences = new PreferencesCard(column);
    connect(m_preferences, &PreferencesCard::changed, this, &SettingsPage::save);
    connect(m_preferences, &PreferencesCard::pickTimeRequested, this, [this] { detached(pickTime()); });
    cards->addWidget(m_preferences);
    // Kept on this computer, not in the account: it works with the preferences or without.
    cards->addWidget(new AppearanceCard(column));
    cards->addWidget(buildEntry(
        T::testNotification, T::testNotificationHint, [this] { testNotification(); },
        QStringLiteral("testNotificationRow")));
    cards->addWidget(buildEntry(
        T::tutorial, T::tutorialHint,
        [this] {
            if (m_desktop.showTutorial)
                detached(m_desktop.showTutorial());
        },
        QStringLiteral("tutorialRow")));
    cards->addWidget(buildEntry(
        T::checkUpdate, T::versionPrefix + UpdateChecker::runningVersion(), [this] { detached(checkUpdate()); },
        QStringLiteral("checkUpdateRow")));

    auto *disclaimer = WidgetLook::label(T::disclaimer, {.color = Ink::Secondary, .scale = 0.85, .wrap = true}, column);
    disclaimer->setObjectName(QStringLiteral("disclaimer"));
    disclaimer->setContentsMargins(4, 0, 4, 0);
    cards->addWidget(disclaimer);
    cards->addWidget(buildEntry(
        T::keyboardShortcuts, T::keyboardShortcutsHint, [this] { detached(showShortcuts()); },
        QStringLiteral("keyboardShortcutsRow")));
    cards->addStretch(1);

    m_scroll->setWidget(column);
    return m_scroll;
}

QWidget *SettingsPage::buildEntry(const QString &title, const QString &subtitle, std::function<void()> action,
                                  const QString &objectName)
{
    auto *card = new SettingsCard;
    auto *row = new SettingsRow(std::nullopt, title, card);
    row->setObjectName(objectName);
    row->setSubtitle(subtitle);
    row->setChevron(true);
    connect(row, &QAbstractButton::clicked, this, std::move(action));
    card->addRow(row);
    return card;
}

QCoro::Task<void> SettingsPage::load(bool retryOnUnauthorized)
{
    QPointer<SettingsPage> self(this);
    loadStarted();
    // Saves under way belong to what was shown before (another account, perhaps).
    m_saver->reset(std::nullopt);

    std::optional<UserSettings> settings;
    std::optional<QString> failure;
    bool unauthorized = false;
    try {
        settings = co_await m_api.fetchSettings();
    } catch (const ApiException &error) {
        unauthorized = error.status() == 401;
        failure = error.message();
    } catch (const std::exception &error) {
        failure = errorTextForm(error);
    }
    if (!self)
        co_return;
    if (unauthorized && retryOnUnauthorized) {
        // The root has signed in again meanwhile; one silent retry.
        co_await load(false);
        co_return;
    }
    loadEnded(settings ? std::nullopt : failure);
    m_saver->reset(std::move(settings));
}

void SettingsPage::save(const PreferenceChanges &changes)
{
    m_saver->change(changes);
}

QTime SettingsPage::pickerTime(const QString &pushTime)
{
    const QStringList parts = pushTime.split(u':');
    if (parts.size() < 2)
        return QTime(8, 0);
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts.at(0).toInt(&hourOk, 10);
    const int minute = parts.at(1).toInt(&minuteOk, 10);
    const QTime time(hourOk ? hour : 8, minuteOk ? minute : 0);
    // Numbers past the clock (25:70) have no place on the picker; it opens at 8:00 instead.
    return time.isValid() ? time : QTime(8, 0);
}

QCoro::Task<void> SettingsPage::pickTime()
{
    if (!settings())
        co_return;
    QPointer<SettingsPage> self(this);
    auto *picker = new TimePickerDialog(pickerTime(settings()->pushTime()), this);
    QPointer<TimePickerDialog> asked(picker);
    const bool yes = co_await acceptedBeside(picker);
    if (!self || !yes || !asked)
        co_return;
    save({.pushTime = asked->time().toString(QStringLiteral("HH:mm"))});
}

QCoro::Task<void> SettingsPage::openAuthDialog()
{
    if (m_accountBusy)
        co_return;
    QPointer<SettingsPage> self(this);
    const bool signedIn = co_await acceptedBeside(new AuthDialog(m_api, this));
    if (!self || !signedIn)
        co_return;
    m_accountBusy = true;
    redraw();
    co_await followAccountChange(T::signedIn);
}

QCoro::Task<void> SettingsPage::followAccountChange(QString done)
{
    QPointer<SettingsPage> self(this);
    // The root's reload runs to its end even when the page goes meanwhile.
    if (m_onAccountChanged)
        co_await m_onAccountChanged();
    if (self)
        co_await load();
    if (!self)
        co_return;
    snack(done);
    m_accountBusy = false;
    redraw();
}

QCoro::Task<void> SettingsPage::logout()
{
    if (m_accountBusy)
        co_return;
    QPointer<SettingsPage> self(this);
    const bool yes = co_await acceptedBeside(new ConfirmDialog(T::signOut, T::signOutQuestion, T::signOut, this));
    if (!self || !yes)
        co_return;
    m_accountBusy = true;
    redraw();
    co_await m_api.logout();
    if (self)
        co_await followAccountChange(T::signedOut);
}

QCoro::Task<void> SettingsPage::openChangePassword()
{
    QPointer<SettingsPage> self(this);
    const bool changed = co_await acceptedBeside(new ChangePasswordDialog(m_api, this));
    if (self && changed)
        snack(T::passwordChanged);
}

QCoro::Task<void> SettingsPage::showShortcuts()
{
    co_await closedBeside(new KeyboardShortcutsDialog(this));
}

void SettingsPage::explainPasswordChangeUnavailable()
{
    snack(T::noPasswordChangeMessage);
}

void SettingsPage::testNotification()
{
    m_desktop.sendTestNotification([self = QPointer<SettingsPage>(this)](bool sent) {
        if (self)
            self->snack(sent ? T::notificationSent : T::notificationFailed);
    });
}

QCoro::Task<void> SettingsPage::checkUpdate()
{
    QPointer<SettingsPage> self(this);
    const QString origin = m_api.origin();
    std::optional<WindowsUpdate> update;
    std::optional<QString> failure;
    try {
        // The backend's web server is trusted as the API client trusts it.
        const QSslConfiguration tls = co_await m_api.client().tlsConfiguration();
        update = co_await UpdateChecker::checkWindowsUpdate(origin, tls);
    } catch (const UpdateCheckException &error) {
        failure = error.message();
    } catch (const std::exception &) {
        failure = UpdateChecker::failedMessage(); // the deployment's certificates are unusable
    }
    if (!self)
        co_return;
    if (failure) {
        snack(*failure);
        co_return;
    }
    if (!update) {
        snack(T::upToDate);
        co_return;
    }
    const QString question = (update->notes().isEmpty() ? QString() : update->notes() + QStringLiteral("\n\n"))
                             + T::openDownloadPage + u'\n' + T::downloadHostPrefix + QUrl(update->url()).host();
    const bool download = co_await acceptedBeside(
        new ConfirmDialog(T::newVersionPrefix + update->version(), question, T::download, this, T::later));
    if (self && download)
        m_desktop.openLink(update->url()); // what the browser makes of it is not followed
}

void SettingsPage::snack(const QString &text)
{
    MessageBar::show(this, text);
}

void SettingsPage::updateContent()
{
    const std::optional<AuthSession> &session = m_api.session();
    AccountCard::State account;
    account.signedIn = session.has_value();
    if (session)
        account.email = !session->email().isEmpty() ? session->email() : settings() ? settings()->email() : QString();
    account.canChangePassword = settings() && settings()->canChangePassword();
    account.busy = m_accountBusy;
    m_account->setState(account);
    if (settings())
        m_preferences->setSettings(*settings());
}
