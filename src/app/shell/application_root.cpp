#include "shell/application_root.h"

#include "api/deployment_settings.h"
#include "api/extra_ca_certificates.h"
#include "api/stored_brief_at_start.h"
#include "core/data_dir.h"
#include "core/onboarding_prefs.h"
#include "dialogs/welcome/welcome_dialog.h"
#include "dialogs/welcome/welcome_on_first_frame.h"
#include "core/detached_task.h"
#include "pages/brief/read_aloud_player.h"
#include "platform/speaker.h"
#include "shell/appearance_sync.h"
#include "shell/home_frame.h"
#include "shell/root_texts.h"
#include "shell/single_instance.h"
#include "style/theme.h"
#include "style/widget_look.h"
#include "shell/tidewell_app.h"
#include "startup_mark.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

// Shown instead of the frame when the deployment settings cannot be used: the program cannot
// know which backend to talk to, and says so instead of guessing.
QWidget *createSettingsErrorView(const QString &message)
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    auto *title = new QLabel(RootTexts::cannotStart);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    WidgetLook::setColor(*title, QPalette::WindowText, Ink::Heading);
    auto *detail = new QLabel(message);
    detail->setWordWrap(true);
    detail->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    WidgetLook::setColor(*detail, QPalette::WindowText, Ink::Secondary);
    layout->addStretch();
    for (QLabel *label : {title, detail}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addStretch();
    return view;
}

// The program logs nothing. Scripts that wait for today's brief (the run command's screenshot,
// the end-to-end test, the start-up measurement) ask for one line on standard error when it has
// first been shown by setting TIDEWELL_ANNOUNCE_BRIEF_SHOWN.
void announceFirstBrief(RootState *state)
{
    if (qEnvironmentVariableIsEmpty("TIDEWELL_ANNOUNCE_BRIEF_SHOWN"))
        return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(state, &RootState::stateChanged, state, [state, connection] {
        if (state->loadState() != BriefLoadState::Ready || !state->brief())
            return;
        QObject::disconnect(*connection);
        const qsizetype count = state->brief()->items().size();
        QTimer::singleShot(0, state, [count] {
            std::fprintf(stderr, "tidewell: today's brief shown (%lld items)\n", static_cast<long long>(count));
            std::fflush(stderr);
        });
    });
}

// Reading aloud with the voice and speed the account keeps (我的 shows and changes them): as
// last fetched or saved, else fetched once when reading first starts; a speed chosen in the
// player is saved as 我的 would save it.
std::optional<ReadAloudPlayer::Preferences> knownPreferences(const BackendApi &api)
{
    const std::optional<UserSettings> settings = api.knownSettings();
    if (!settings)
        return std::nullopt;
    return ReadAloudPlayer::Preferences{settings->ttsVoice(), settings->ttsSpeed()};
}

QCoro::Task<void> loadPreferences(BackendApi &api)
{
    co_await api.fetchSettings();
}

QCoro::Task<void> keepSpeed(BackendApi &api, double speed)
{
    PreferenceChanges changes;
    changes.ttsSpeed = speed;
    try {
        // Made apart from the co_await: GCC 12 destroys an aggregate argument made inside one twice.
        QCoro::Task<UserSettings> saving = api.saveSettings(changes);
        co_await std::move(saving);
    } catch (...) {
        // The player keeps the speed for this run; 我的 shows what the account holds.
    }
}

ReadAloudPlayer *createReadAloud(BackendApi &api)
{
    auto *player = new ReadAloudPlayer(
        Speaker::system(), [&api] { return knownPreferences(api); }, [&api] { return loadPreferences(api); });
    QObject::connect(player, &ReadAloudPlayer::speedSet, player,
                     [&api](double speed) { detached(keepSpeed(api, speed)); });
    return player;
}

// Written with the same switch, when a brief from the local store has been put in the window
// before its first frame: "tidewell: stored brief shown (N items of yyyy-MM-dd)". The line
// above keeps its meaning: today's brief as the backend answered it.
void announceStoredBrief(const RootState &state)
{
    if (qEnvironmentVariableIsEmpty("TIDEWELL_ANNOUNCE_BRIEF_SHOWN") || !state.storedCopy() || !state.brief())
        return;
    std::fprintf(stderr, "tidewell: stored brief shown (%lld items of %s)\n",
                 static_cast<long long>(state.brief()->items().size()), qPrintable(state.brief()->briefDate()));
    std::fflush(stderr);
}

} // namespace

QWidget *createApplicationRoot(const QStringList &arguments)
{
    Q_UNUSED(arguments) // the application takes no command-line arguments
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        Theme::apply(*application);

    RootState::Options options;
    try {
        const DeploymentSettings settings = DeploymentSettings::load(DeploymentSettings::defaultPath());
        options.apiBaseUrl = settings.apiBaseUrl();
        options.extraCaCertificates = ExtraCaCertificates::readInBackground(settings);
        options.accounts = {settings.deviceAccountDomain, settings.legacyDeviceEmail, settings.legacyDevicePassword};
    } catch (const DeploymentSettingsException &error) {
        return createSettingsErrorView(error.message());
    }
    options.dataDirectory = DataDir::defaultDirectory();
    // A second start on the same data folder brings the first one's window forward and ends
    // (see module_abi.h): it has done nothing yet that needs undoing.
    std::unique_ptr<SingleInstance> instance = SingleInstance::claim(options.dataDirectory);
    if (!instance) {
        std::fflush(nullptr);
        std::_Exit(0);
    }

    // The last answer for today, read while the window is built (like the extra certificates).
    QFuture<StoredBriefAtStart::Outcome> stored = StoredBriefAtStart::readInBackground(options.dataDirectory);

    TIDEWELL_STARTUP_MARK("settings read");
    auto *app = new TidewellApp(options);
    // The chosen look and text size, before the frame is built: its first frame is in that look.
    new AppearanceSync(*app, options.dataDirectory);
    RootState *state = &app->state();
    instance->bringForward(*app);
    instance.release()->setParent(app);
    auto *home = new HomeFrame(
        state->api(), [state] { return state->load(); }, [state](const QString &itemId) { state->markRead(itemId); },
        [state] { return state->onAccountChanged(); });
    home->setTutorial([home, dataDirectory = options.dataDirectory] {
        return showWelcomeDialog(home, OnboardingPrefs(dataDirectory));
    });
    home->setReadAloud(createReadAloud(state->api()));
    app->setFrame(home);
    TIDEWELL_STARTUP_MARK("frame built");
    const auto redraw = [state, home] {
        home->setState(state->brief(), state->loadState(), state->error(), state->storedCopy());
    };
    QObject::connect(state, &RootState::stateChanged, home, redraw);
    // In the first frame: the store is read by now, or nearly (a few milliseconds at most).
    state->showStored(stored.result());
    TIDEWELL_STARTUP_MARK("stored brief read");
    redraw();
    announceStoredBrief(*state);
    announceFirstBrief(state);
    // Last: by now the extra certificates have usually been read, so the first request goes
    // out at once and its connection is made while the first frame is drawn, instead of
    // waiting behind it.
    state->start();
    // At the first start, the tutorial opens over the frame once the frame is on screen.
    WelcomeOnFirstFrame::install(app, OnboardingPrefs(options.dataDirectory));
    return app;
}
