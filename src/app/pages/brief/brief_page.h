#pragma once

#include "core/async_action.h"
#include "models/brief_item.h"
#include "pages/brief/brief_filter_cache.h"
#include "models/brief_load_state.h"
#include "models/daily_brief.h"
#include "models/stored_copy.h"

#include <qcoro/qcorotask.h>

#include <QWidget>

#include <functional>
#include <optional>

class BackendApi;
class BriefFilterField;
class BriefReadAloud;
class DateBanner;
class BriefListModel;
class BriefListView;
class PastDayLoader;
class BriefPlaceholders;
class ProgressRing;
class PullToRefresh;
class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class ReadAloudPlayer;
class StoredCopyNotice;

// The daily-brief tab: today's brief (loaded and owned by the application root) or a past
// day's brief (loaded and owned by the page), filtered on the device as the user types, with
// the way into an item's details, the history and the cloud search.
//
// The root hands today's brief over at every redraw through setToday; everything else (the
// filter text, the viewed day, the scroll position) is the page's own and survives those
// calls. A fresh page starts on today with an empty filter.
class BriefPage : public QWidget
{
    Q_OBJECT

public:
    // `onRefresh` reloads today's brief, ending when that load has ended; the root reports the
    // outcome through setToday. `onMarkRead` sends an item's read mark without waiting and
    // ignores its failure.
    BriefPage(BackendApi &api, AsyncAction onRefresh, std::function<void(const QString &itemId)> onMarkRead,
              QWidget *parent = nullptr);
    ~BriefPage() override;

    // `stored` is set while today's brief is the local store's copy (then a failed load shows
    // as a banner above the list instead of nothing at all).
    void setToday(const std::optional<DailyBrief> &brief, BriefLoadState state, const QString &error,
                  const std::optional<StoredCopy> &stored = std::nullopt);

    // Shows the brief of a past day, loading it. Of overlapping loads, only replies for the
    // day still viewed are shown.
    QCoro::Task<void> loadDate(QString date);
    // Back to today's brief; a past-day load still running is then dropped.
    void backToToday();
    // Reloads the day on screen: the viewed past day, or today through onRefresh. Ends when
    // that load has ended.
    QCoro::Task<void> refreshCurrent();
    // Lets the user choose a day of the history and shows it (or today).
    QCoro::Task<void> openHistory();
    // Searches the backend's archive for the trimmed filter text; nothing when that is empty.
    QCoro::Task<void> searchCloud();
    // Sends the read mark of an unread item and shows the item's details until closed.
    QCoro::Task<void> openDetail(BriefItem item);

    // The keyboard's ways in: the filter field (its text selected) and the brief list. False
    // when that part is not on screen (the page shows a placeholder).
    bool focusFilter();
    bool focusList();

    // Reading aloud through `player`, which outlives the page: the toolbar's 朗读全部, every
    // card's 朗读, the player bar. Without it the page offers none of these.
    void setReadAloud(ReadAloudPlayer &player);
    // Its part of the page; null without setReadAloud.
    BriefReadAloud *readAloud() const { return m_readAloud; }

    QString filterText() const { return m_filterText; }
    const std::optional<QString> &viewedDate() const;

protected:
    // The history and cloud-search dialogs, shown beside the page until they close (tests
    // answer them instead). chooseHistoryDay gives the chosen day's date, the empty text for
    // today, or none when the user chose nothing.
    virtual QCoro::Task<std::optional<QString>> chooseHistoryDay(std::optional<QString> viewedDate);
    virtual QCoro::Task<void> showCloudSearch(QString query);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Lead { None, Header, NoMatch };

    QWidget *buildToolbar();
    QWidget *buildDateBanner();
    QWidget *buildSearchStats();
    QWidget *buildStoredCopyNotice();
    QWidget *buildBody();
    // Today's brief again (the placeholders' and the stored copy's button).
    void reloadToday();

    void redraw();
    void redrawPage();
    void redrawBody(const DailyBrief *shown, const QList<qsizetype> &rows);
    void redrawList(const DailyBrief &shown, const QList<qsizetype> &rows);
    void redrawStoredCopyNotice(const DailyBrief *shown);
    QString currentItemId() const;
    void makeCurrent(const QString &itemId);
    const DailyBrief *shownBrief() const;
    void restoreScroll();
    void openDetailAt(int row);
    QCoro::Task<void> pullRefresh();

    BackendApi &m_api;
    AsyncAction m_onRefresh;
    std::function<void(const QString &)> m_onMarkRead;

    // Handed in by the root.
    std::optional<DailyBrief> m_today;
    BriefLoadState m_loadState = BriefLoadState::Idle;
    QString m_error;
    std::optional<StoredCopy> m_todayStored;

    // The page's own state.
    QString m_filterText;
    PastDayLoader *m_pastDay;
    BriefFilterCache m_filter;

    // What the list shows now: the lead row's kind and brief, and for which day and filter.
    Lead m_lead = Lead::None;
    std::optional<DailyBrief> m_leadBrief;
    std::optional<QString> m_listViewedDate;
    QString m_listFilterText;
    // The scroll position to come back to after a reload, while the list is still too short.
    std::optional<int> m_restoreScroll;

    BriefReadAloud *m_readAloud = nullptr;

    QStackedWidget *m_pages = nullptr;
    ProgressRing *m_loadingRing = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_toolbarRow = nullptr;

    BriefFilterField *m_filterField = nullptr;
    QPushButton *m_historyButton = nullptr;

    DateBanner *m_banner = nullptr;

    QWidget *m_stats = nullptr;
    QLabel *m_statsCount = nullptr;
    QLabel *m_statsScope = nullptr;

    StoredCopyNotice *m_storedNotice = nullptr;

    QStackedWidget *m_body = nullptr;
    BriefPlaceholders *m_placeholders = nullptr;
    ProgressRing *m_pastLoadingRing = nullptr;
    BriefListView *m_list = nullptr;
    BriefListModel *m_model = nullptr;
    PullToRefresh *m_pull = nullptr;
};
