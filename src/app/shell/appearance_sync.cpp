#include "shell/appearance_sync.h"

#include "core/appearance_prefs.h"
#include "platform/system_color_scheme.h"
#include "platform/system_setting_events.h"
#include "platform/windows_title_bar.h"
#include "style/appearance.h"

#include <QEvent>
#include <QWidget>

AppearanceSync::AppearanceSync(QWidget &root, const QString &dataDirectory)
    : QObject(&root)
    , m_root(root)
    , m_prefs(std::make_unique<AppearancePrefs>(dataDirectory))
{
    Appearance &appearance = Appearance::current();
    const AppearancePrefs::Values stored = m_prefs->load();
    appearance.setChoice(Appearance::choiceNamed(stored.look).value_or(Appearance::Choice::FollowSystem));
    appearance.setTextPercent(stored.textPercent);

    m_system = std::make_unique<SystemColorScheme>([](bool dark) { Appearance::current().setSystemPrefersDark(dark); });

    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &AppearanceSync::save);
    connect(&appearance, &Appearance::choiceChanged, this, &AppearanceSync::saveSoon);
    connect(&appearance, &Appearance::textScaleChanged, this, &AppearanceSync::saveSoon);
    connect(&appearance, &Appearance::lookChanged, this, &AppearanceSync::paintTitleBar);
    m_writer.setMaxThreadCount(1);
    // The host gives its title bar the system's look again when the window colours change.
    m_settingEvents = std::make_unique<SystemSettingEvents>([this] { paintTitleBar(); });
    // The title bar is set once the window exists, and again when the window that holds it is
    // another: on Windows the host adopts the view after it was made, and shows its window only
    // after the first frame has been painted.
    m_root.installEventFilter(this);
}

AppearanceSync::~AppearanceSync()
{
    // A change made just before the end is not lost.
    if (m_saveTimer.isActive()) {
        m_saveTimer.stop();
        save();
    }
    m_writer.waitForDone();
}

bool AppearanceSync::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_root && (event->type() == QEvent::Show || event->type() == QEvent::Paint)) {
        const QWidget *window = m_root.window();
        if (window->testAttribute(Qt::WA_WState_Created)
            && WindowsTitleBar::topLevelOf(window->winId()) != m_titleBarOf)
            paintTitleBar();
    }
    return QObject::eventFilter(watched, event);
}

void AppearanceSync::saveSoon()
{
    m_saveTimer.start();
}

void AppearanceSync::save()
{
    const Appearance &appearance = Appearance::current();
    const AppearancePrefs::Values values{Appearance::choiceName(appearance.choice()), appearance.textPercent()};
    m_writer.start([prefs = *m_prefs, values] {
        try {
            prefs.save(values);
        } catch (...) {
            // Not kept: the program starts in the default look next time.
        }
    });
}

void AppearanceSync::paintTitleBar()
{
    // Only a window that exists: asking for its id would make it.
    if (!m_root.window()->testAttribute(Qt::WA_WState_Created))
        return;
    const WId window = m_root.window()->winId();
    m_titleBarOf = WindowsTitleBar::topLevelOf(window);
    WindowsTitleBar::setDark(window, Appearance::current().palette().isDark());
}
