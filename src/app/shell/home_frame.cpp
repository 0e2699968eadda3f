#include "shell/home_frame.h"

#include "pages/brief/brief_page.h"
#include "pages/brief/brief_read_aloud.h"
#include "pages/brief/read_aloud_player.h"
#include "pages/brief/read_aloud_shortcuts.h"
#include "pages/settings/settings_page.h"
#include "pages/topics/topic_page.h"
#include "platform/windows_fullscreen.h"
#include "shell/home_texts.h"
#include "style/theme.h"
#include "shell/app_bar.h"
#include "shell/home_shortcuts.h"
#include "shell/nav_rail.h"
#include "widgets/painted_icon.h"
#include "style/widget_look.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

#include <array>
#include <exception>

namespace {

struct Destination
{
    QString label;
    IconShape icon;
    QString title;
};

const std::array<Destination, 3> &destinations()
{
    static const std::array<Destination, 3> table = {{
        {HomeTexts::briefLabel, IconShape::Article, HomeTexts::briefTitle},
        {HomeTexts::topicsLabel, IconShape::Tune, HomeTexts::topicsTitle},
        {HomeTexts::settingsLabel, IconShape::Person, HomeTexts::settingsTitle},
    }};
    return table;
}

QWidget *makeDivider(QWidget *parent)
{
    auto *divider = new QWidget(parent);
    divider->setFixedWidth(1);
    WidgetLook::fill(*divider, Ink::Divider);
    return divider;
}

} // namespace

HomeFrame::HomeFrame(BackendApi &api, AsyncAction onRefresh, std::function<void(const QString &itemId)> onMarkRead,
                     AsyncAction onAccountChanged, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_onRefresh(std::move(onRefresh))
    , m_onMarkRead(std::move(onMarkRead))
    , m_onAccountChanged(std::move(onAccountChanged))
{
    WidgetLook::fill(*this, Ink::Page);

    auto *frame = new QHBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    m_rail = new NavRail(Theme::applicationTitle, HomeTexts::tagline, this);
    for (const Destination &destination : destinations())
        m_rail->addDestination(destination.label, destination.icon);
    connect(m_rail, &NavRail::destinationChosen, this, &HomeFrame::setSelectedIndex);
    frame->addWidget(m_rail);
    frame->addWidget(makeDivider(this));

    auto *area = new QVBoxLayout;
    area->setSpacing(0);
    m_appBar = new AppBar(this);
    connect(m_appBar, &AppBar::fullscreenRequested, this, &HomeFrame::toggleFullscreen);
    connect(m_appBar, &AppBar::refreshRequested, this, &HomeFrame::refresh);
    area->addWidget(m_appBar);
    // A page wider than the limit is capped and centred by the layout.
    m_pageSlot = new QHBoxLayout;
    m_pageSlot->setContentsMargins(24, 8, 24, 0);
    area->addLayout(m_pageSlot, 1);
    frame->addLayout(area, 1);

    // Both shortcuts stay within this frame's own window, so they never fire in a dialog.
    auto *f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    auto *altEnter = new QShortcut(this);
    altEnter->setKeys({QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    for (QShortcut *shortcut : {f11, altEnter}) {
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        shortcut->setAutoRepeat(true);
        connect(shortcut, &QShortcut::activated, this, &HomeFrame::toggleFullscreen);
    }
    m_shortcuts = new HomeShortcuts(*this);

    setSelectedIndex(kBriefIndex);
}

HomeFrame::~HomeFrame()
{
    // The page holds on to the read-aloud player, a child of the frame made before later pages:
    // the page goes first.
    m_briefPage = nullptr;
    delete m_page.data();
}

void HomeFrame::setState(const std::optional<DailyBrief> &brief, BriefLoadState state, const QString &error,
                         const std::optional<StoredCopy> &stored)
{
    m_brief = brief;
    m_loadState = state;
    m_error = error;
    m_stored = stored;
    // No brief at all: the account changed (or its token was refused), whatever was read is gone.
    if (!m_brief && m_readAloud)
        m_readAloud->stop();
    if (m_briefPage != nullptr)
        m_briefPage->setToday(m_brief, m_loadState, m_error, m_stored);
}

void HomeFrame::setSelectedIndex(int index)
{
    if (index < 0 || index >= int(destinations().size()) || (index == m_selectedIndex && m_page))
        return;

    if (m_page) {
        // Keep the keyboard inside the frame when the focused widget goes with the page, so
        // that the shortcuts still work.
        QWidget *focused = window()->focusWidget();
        if (focused != nullptr && m_page->isAncestorOf(focused))
            setFocus(Qt::OtherFocusReason);
        m_briefPage = nullptr;
        delete m_page;
    }

    m_selectedIndex = index;
    m_page = buildPage(index);
    m_page->setMaximumWidth(kMaxPageWidth);
    m_pageSlot->addWidget(m_page);
    m_page->show(); // a child added to a shown frame stays hidden until told otherwise

    m_rail->setSelectedIndex(index);
    m_appBar->setTitle(destinations()[index].title);
    m_appBar->setRefreshVisible(index == kBriefIndex);
}

QWidget *HomeFrame::buildPage(int index)
{
    switch (index) {
    case kBriefIndex: {
        m_briefPage = new BriefPage(m_api, m_onRefresh, m_onMarkRead, this);
        m_briefPage->setToday(m_brief, m_loadState, m_error, m_stored);
        if (m_readAloud)
            m_briefPage->setReadAloud(*m_readAloud);
        return m_briefPage;
    }
    case kTopicsIndex:
        return new TopicPage(m_api, this);
    default:
        return new SettingsPage(m_api, m_onAccountChanged, SettingsPage::Desktop{m_showTutorial, {}, {}}, this);
    }
}

void HomeFrame::toggleFullscreen()
{
    bool fullscreen = m_fullscreen;
    try {
        fullscreen = WindowsFullscreen::toggle();
    } catch (const std::exception &) {
        // A system function that cannot be used leaves the window as it was; there is nothing
        // to tell the user beyond the button that keeps its state.
        return;
    }
    m_fullscreen = fullscreen;
    m_appBar->setFullscreen(fullscreen);
    m_shortcuts->setFullscreen(fullscreen);
}

void HomeFrame::refresh()
{
    // The root's load runs on its own and reports its own failures; a press during a load
    // starts a newer one.
    if (m_selectedIndex == kBriefIndex && m_onRefresh)
        m_onRefresh();
}

void HomeFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    // Take the keyboard so that the shortcuts work before the first click.
    QWidget *focused = window()->focusWidget();
    if (focused != this && !isAncestorOf(focused))
        setFocus(Qt::OtherFocusReason);
}

void HomeFrame::setTutorial(AsyncAction showTutorial)
{
    m_showTutorial = std::move(showTutorial);
}

void HomeFrame::setReadAloud(ReadAloudPlayer *player)
{
    m_readAloud = player;
    player->setParent(this);
    new ReadAloudShortcuts(*this, *player, [this] {
        if (m_briefPage && m_briefPage->readAloud())
            m_briefPage->readAloud()->readAll();
    });
    if (m_briefPage)
        m_briefPage->setReadAloud(*player);
}
