#include "pages/settings/settings_page.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/backend_api.h"
#include "api/update_check_exception.h"
#include "api/update_checker.h"
#include "core/detached_task.h"
#include "core/tidewell_exception.h"
#include "dialogs/shortcuts/keyboard_shortcuts_dialog.h"
#include "pages/settings/auth_dialog.h"
#include "pages/settings/change_password_dialog.h"
#include "pages/settings/preference_saver.h"
#include "pages/settings/settings_choice.h"
#include "pages/settings/settings_row.h"
#include "pages/settings/settings_texts.h"
#include "pages/settings/time_picker_dialog.h"
#include "platform/windows_notify.h"
#include "platform/windows_shell.h"
#include "style/button_look.h"
#include "style/theme.h"
#include "widgets/column_scroll_area.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_beside.h"
#include "widgets/load_state_views.h"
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

namespace {

constexpr double kMinSpeed = 0.5;
constexpr double kMaxSpeed = 2.0;
constexpr int kSpeedSteps = 10; // slider positions per 1.0x

// A white card with a thin border holding rows.
class Card final : public QWidget
{
public:
    explicit Card(QWidget *parent = nullptr) : QWidget(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(0);
    }

    void addRow(QWidget *row)
    {
        auto *column = static_cast<QVBoxLayout *>(layout());
        if (column->count() > 0) {
            auto *divider = new QWidget(this);
            divider->setFixedHeight(1);
            WidgetLook::fill(*divider, Theme::border);
            column->addWidget(divider);
        }
        column->addWidget(row);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::cardRadius, Theme::cardRadius);
        painter.fillPath(card, Theme::cardBackground);
        painter.setPen(QPen(Theme::border, 1));
        painter.drawPath(card);
    }
};

int sliderPosition(double speed)
{
    return int(std::lround(std::clamp(speed, kMinSpeed, kMaxSpeed) * kSpeedSteps));
}

} // namespace

SettingsPage::SettingsPage(BackendApi &api, AsyncAction onAccountChanged, Desktop desktop, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_onAccountChanged(std::move(onAccountChanged))
    , m_desktop(std::move(desktop))
    , m_saver(new PreferenceSaver([&api](PreferenceChanges changes) { return api.saveSettings(std::move(changes)); },
                                  this))
{
    setObjectName(QStringLiteral("settingsPage"));
    if (!m_desktop.sendTestNotification)
        m_desktop.sendTestNotification = [](WindowsNotify::Done done) { WindowsNotify::show(std::move(done)); };
    connect(m_saver, &PreferenceSaver::shownChanged, this, &SettingsPage::redraw);
    connect(m_saver, &PreferenceSaver::failed, this, [this](const QString &error) { snack(T::saveFailed + error); });
    if (!m_desktop.openLink)
        m_desktop.openLink = [](const QString &url) { return openExternal(url.toStdString()); };

    m_views = new LoadStateViews(QStringLiteral("settings"), T::loadFailed, T::tryAgain, buildNormalView(), this);
    connect(m_views, &LoadStateViews::retryRequested, this, [this] { detached(load()); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_views);
    redraw();
    detached(load());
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
    m_accountSlot = new QVBoxLayout;
    m_accountSlot->setContentsMargins(0, 0, 0, 0);
    cards->addLayout(m_accountSlot);
    cards->addWidget(buildPreferencesCard());
    cards->addWidget(buildEntry(T::testNotification, T::testNotificationHint, [this] { testNotification(); },
                                QStringLiteral("testNotificationRow")));
    cards->addWidget(buildEntry(T::tutorial, T::tutorialHint,
                                [this] {
                                    if (m_desktop.showTutorial)
                                        detached(m_desktop.showTutorial());
                                },
                                QStringLiteral("tutorialRow")));
    cards->addWidget(buildEntry(T::checkUpdate, T::versionPrefix + UpdateChecker::runningVersion(), [this] { detached(checkUpdate()); },
                                QStringLiteral("checkUpdateRow")));

    auto *disclaimer = new QLabel(T::disclaimer, column);
    disclaimer->setObjectName(QStringLiteral("disclaimer"));
    disclaimer->setTextFormat(Qt::PlainText);
    disclaimer->setWordWrap(true);
    QFont small = disclaimer->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    disclaimer->setFont(small);
    WidgetLook::setColor(*disclaimer, QPalette::WindowText, Theme::secondaryText);
    disclaimer->setContentsMargins(4, 0, 4, 0);
    cards->addWidget(disclaimer);
    cards->addWidget(buildEntry(T::keyboardShortcuts, T::keyboardShortcutsHint,
                                [this] {
                                    auto *dialog = new KeyboardShortcutsDialog(this);
                                    dialog->setAttribute(Qt::WA_DeleteOnClose);
                                    DismissBarrier::open(dialog);
                                },
                                QStringLiteral("keyboardShortcutsRow")));
    cards->addStretch(1);

    m_scroll->setWidget(column);
    return m_scroll;
}

QWidget *SettingsPage::buildAccountCard()
{
    auto *card = new Card;
    card->setObjectName(QStringLiteral("accountCard"));
    const std::optional<AuthSession> &session = m_api.session();

    QString title = T::deviceAccount;
    if (session) {
        title = !session->email().isEmpty()                  ? session->email()
                : settings() && !settings()->email().isEmpty() ? settings()->email()
                                                               : T::signedInFallback;
    }
    auto *account = new SettingsRow(session ? IconShape::VerifiedUser : IconShape::Person, title, card);
    account->setObjectName(QStringLiteral("accountRow"));
    account->setTappable(false);
    account->setSubtitle(session ? T::signedInHint : T::deviceAccountHint);
    if (m_accountBusy) {
        auto *ring = new ProgressRing(22, account);
        ring->setObjectName(QStringLiteral("accountBusy"));
        account->setTrailing(ring);
    } else if (session) {
        auto *signOut = new QPushButton(T::signOut, account);
        signOut->setObjectName(QStringLiteral("signOut"));
        ButtonLook::makeOutlined(*signOut);
        connect(signOut, &QPushButton::clicked, this, [this] { detached(logout()); });
        account->setTrailing(signOut);
    } else {
        auto *signIn = new QPushButton(T::signIn, account);
        signIn->setObjectName(QStringLiteral("signIn"));
        ButtonLook::makeFilled(*signIn);
        connect(signIn, &QPushButton::clicked, this, [this] { detached(openAuthDialog()); });
        account->setTrailing(signIn);
    }
    card->addRow(account);

    if (session) {
        const bool password = settings() && settings()->canChangePassword();
        auto *change = new SettingsRow(IconShape::Lock, T::changePassword, card);
        change->setObjectName(QStringLiteral("changePasswordRow"));
        change->setSubtitle(password ? T::changePasswordHint : T::noPasswordChange);
        change->setChevron(true);
        connect(change, &QAbstractButton::clicked, this, [this] {
            if (settings() && settings()->canChangePassword())
                detached(openChangePassword());
            else
                showHuaweiPasswordUnsupported();
        });
        card->addRow(change);
    }
    return card;
}

QWidget *SettingsPage::buildPreferencesCard()
{
    auto *card = new Card;
    card->setObjectName(QStringLiteral("preferencesCard"));

    m_pushTimeRow = new SettingsRow(IconShape::Clock, T::pushTime, card);
    m_pushTimeRow->setObjectName(QStringLiteral("pushTimeRow"));
    m_pushTimeRow->setSubtitle(T::pushTimeHint);
    connect(m_pushTimeRow, &QAbstractButton::clicked, this, [this] { detached(pickTime()); });
    card->addRow(m_pushTimeRow);

    // A choice that differs from what is stored is saved; the stored one again is nothing.
    const auto choiceRow = [this, card](IconShape icon, const QString &title, const QStringList &options,
                                        const QString &objectName) {
        auto *row = new SettingsRow(icon, title, card);
        row->setObjectName(objectName + QStringLiteral("Row"));
        row->setTappable(false);
        auto *choice = new SettingsChoice(options, row);
        choice->setObjectName(objectName);
        choice->setLabel(title);
        row->setTrailing(choice);
        card->addRow(row);
        return choice;
    };
    m_timezone = choiceRow(IconShape::Globe, T::timezone, T::timezones, QStringLiteral("timezoneChoice"));
    connect(m_timezone, &SettingsChoice::chosen, this, [this](const QString &zone) {
        if (settings() && zone != settings()->timezone())
            save({.timezone = zone});
    });
    m_voice = choiceRow(IconShape::Speaker, T::voice, T::voices, QStringLiteral("voiceChoice"));
    connect(m_voice, &SettingsChoice::chosen, this, [this](const QString &voice) {
        if (settings() && voice != settings()->ttsVoice())
            save({.ttsVoice = voice});
    });

    m_speedRow = new SettingsRow(IconShape::Speed, T::speed, card);
    m_speedRow->setObjectName(QStringLiteral("speedRow"));
    m_speedRow->setTappable(false);
    m_speed = new QSlider(Qt::Horizontal, m_speedRow);
    m_speed->setObjectName(QStringLiteral("speedSlider"));
    m_speed->setAccessibleName(T::speed);
    m_speed->setRange(int(kMinSpeed * kSpeedSteps), int(kMaxSpeed * kSpeedSteps));
    m_speed->setSingleStep(1);
    m_speed->setPageStep(1);
    m_speed->setTickPosition(QSlider::TicksBelow);
    m_speed->setTickInterval(1);
    m_speed->setMaximumWidth(360);
    m_speed->installEventFilter(this);
    m_speedSettle.setSingleShot(true);
    m_speedSettle.setInterval(600);
    connect(&m_speedSettle, &QTimer::timeout, this, [this] {
        if (m_speedKeyed)
            saveSpeed();
    });
    connect(m_speed, &QSlider::valueChanged, this, &SettingsPage::speedDragged);
    connect(m_speed, &QSlider::sliderReleased, this, &SettingsPage::saveSpeed);
    m_speedRow->setSubtitleWidget(m_speed);
    card->addRow(m_speedRow);
    return card;
}

QWidget *SettingsPage::buildEntry(const QString &title, const QString &subtitle, std::function<void()> action,
                                  const QString &objectName)
{
    auto *card = new Card;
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
    m_loading = true;
    m_error.reset();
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
    m_loading = false;
    if (!settings)
        m_error = failure;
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

QString SettingsPage::speedText(double speed)
{
    return QString::number(speed, 'f', 1) + u'x';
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

void SettingsPage::showHuaweiPasswordUnsupported()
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

void SettingsPage::redraw()
{
    if (m_loading) {
        m_views->showLoading();
    } else if (m_error) {
        m_views->showFailure(*m_error);
    } else {
        const bool hadFocus = m_accountCard && m_accountCard->isAncestorOf(QApplication::focusWidget());
        if (m_accountCard)
            m_accountCard->deleteLater();
        m_accountCard = buildAccountCard();
        m_accountSlot->addWidget(m_accountCard);
        // Built after the cards below it, the card still comes first for Tab, as it is read.
        QList<QWidget *> order;
        const QList<QWidget *> controls = m_scroll->widget()->findChildren<QWidget *>();
        for (bool account : {true, false}) {
            for (QWidget *control : controls) {
                QWidget *card = control->parentWidget();
                while (card && card->objectName() != QStringLiteral("accountCard"))
                    card = card->parentWidget();
                // A card being replaced is left out; it goes with the next turn of the loop.
                if ((control->focusPolicy() & Qt::TabFocus) && account == (card != nullptr)
                    && (!card || card == m_accountCard))
                    order.append(control);
            }
        }
        for (qsizetype i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);
        if (hadFocus) {
            if (auto *button = m_accountCard->findChild<QPushButton *>())
                button->setFocus();
        }
        if (const std::optional<UserSettings> &shown = settings()) {
            m_pushTimeRow->setValue(shown->pushTime());
            m_timezone->setValue(T::timezones.contains(shown->timezone()) ? shown->timezone()
                                                                         : T::timezones.constFirst());
            m_voice->setValue(T::voices.contains(shown->ttsVoice()) ? shown->ttsVoice() : T::voices.constFirst());
            const double speed = m_speedMoving.value_or(shown->ttsSpeed());
            if (!m_speed->isSliderDown()) {
                const QSignalBlocker quiet(m_speed);
                m_speed->setValue(sliderPosition(speed));
            }
            m_speedRow->setValue(speedText(speed));
            m_speed->setAccessibleDescription(speedText(speed));
        }
        m_views->showContent();
    }
    emit redrawn();
}

void SettingsPage::speedDragged(int position)
{
    if (!settings())
        return;
    // Only shown while it moves; the drag's end (or the key's release) saves it.
    m_speedMoving = double(position) / kSpeedSteps;
    if (!m_speed->isSliderDown()) {
        m_speedKeyed = true;
        m_speedSettle.start();
    }
    m_speedRow->setValue(speedText(*m_speedMoving));
    m_speed->setAccessibleDescription(speedText(*m_speedMoving));
    if (m_speed->isSliderDown()) {
        QStyleOptionSlider option;
        option.initFrom(m_speed);
        option.orientation = Qt::Horizontal;
        option.minimum = m_speed->minimum();
        option.maximum = m_speed->maximum();
        option.sliderPosition = position;
        const QRect handle =
            m_speed->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, m_speed);
        QToolTip::showText(m_speed->mapToGlobal(handle.topLeft()), speedText(*m_speedMoving), m_speed);
    }
}

void SettingsPage::saveSpeed()
{
    QToolTip::hideText();
    m_speedSettle.stop();
    m_speedKeyed = false;
    if (const std::optional<double> speed = std::exchange(m_speedMoving, std::nullopt))
        save({.ttsSpeed = *speed});
}

bool SettingsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_speed && event->type() == QEvent::KeyRelease && m_speedKeyed
        && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        saveSpeed();
    return QWidget::eventFilter(watched, event);
}
