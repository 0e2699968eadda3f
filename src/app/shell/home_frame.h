#pragma once

#include "core/async_action.h"
#include "models/brief_load_state.h"
#include "models/daily_brief.h"
#include "models/stored_copy.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppBar;
class BackendApi;
class BriefPage;
class HomeShortcuts;
class NavRail;
class QHBoxLayout;
class ReadAloudPlayer;

// The main frame: navigation rail, divider, and the page area with the app bar above the
// page of the selected destination. Only that page exists; choosing another destination
// discards it and builds the other one afresh. F11 and Alt+Enter toggle fullscreen while the
// keyboard focus is inside the frame.
class HomeFrame final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBriefIndex = 0;
    static constexpr int kTopicsIndex = 1;
    static constexpr int kSettingsIndex = 2;
    static constexpr int kMaxPageWidth = 1120;

    HomeFrame(BackendApi &api, AsyncAction onRefresh, std::function<void(const QString &itemId)> onMarkRead,
              AsyncAction onAccountChanged, QWidget *parent = nullptr);
    ~HomeFrame() override;

    // Today's brief as the root holds it (`stored` while it is the local store's copy); handed
    // to the brief page now if it is shown, and whenever it is built again.
    void setState(const std::optional<DailyBrief> &brief, BriefLoadState state, const QString &error,
                  const std::optional<StoredCopy> &stored = std::nullopt);

    int selectedIndex() const { return m_selectedIndex; }
    // Shows the destination `index` (0 to 2); choosing the shown one changes nothing.
    void setSelectedIndex(int index);

    // The window state as last reported by the toggle; nothing else changes it.
    bool isFullscreen() const { return m_fullscreen; }
    void toggleFullscreen();

    // What the app bar's refresh button does: reloads today's brief, on the brief destination
    // only (the button is not there on the others).
    void refresh();

    // Opens the welcome tutorial; the preferences page offers it.
    void setTutorial(AsyncAction showTutorial);
    // Reading aloud, for the brief page and the player's keys; the frame takes the player.
    // Without it nothing is read aloud.
    void setReadAloud(ReadAloudPlayer *player);

    QWidget *currentPage() const { return m_page; }
    // The brief page while it is the shown destination, else null.
    BriefPage *briefPage() const { return m_briefPage; }
    NavRail *rail() const { return m_rail; }
    AppBar *appBar() const { return m_appBar; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildPage(int index);

    BackendApi &m_api;
    AsyncAction m_onRefresh;
    std::function<void(const QString &)> m_onMarkRead;
    AsyncAction m_onAccountChanged; // for the preferences page
    AsyncAction m_showTutorial; // for the preferences page

    std::optional<DailyBrief> m_brief;
    BriefLoadState m_loadState = BriefLoadState::Idle;
    QString m_error;
    std::optional<StoredCopy> m_stored;

    int m_selectedIndex = -1;
    bool m_fullscreen = false;
    bool m_shownBefore = false;

    NavRail *m_rail = nullptr;
    AppBar *m_appBar = nullptr;
    HomeShortcuts *m_shortcuts = nullptr;
    QHBoxLayout *m_pageSlot = nullptr;
    QPointer<QWidget> m_page;
    BriefPage *m_briefPage = nullptr; // m_page while the brief is shown, else null
    ReadAloudPlayer *m_readAloud = nullptr;
};
