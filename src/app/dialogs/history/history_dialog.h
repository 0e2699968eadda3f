#pragma once

#include "models/history_summary.h"
#include "widgets/dialog_frame.h"

#include <qcoro/qcorotask.h>

#include <QDialog>
#include <QPointer>

#include <optional>

class BackendApi;
class HistoryDayCard;
class PlaceholderView;
class QScrollArea;
class QStackedWidget;

// The last 30 days: the backend's summary of the period and one card per day. Choosing a day
// closes the dialog with that day's date; "回到今天" closes it with the empty text; "关闭",
// Esc and a click beside it (open it with DismissBarrier::open) close it with no choice.
// Every opening fetches the history again; a reply that arrives after closing is dropped.
class HistoryDialog final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int contentWidth = 760;
    static constexpr int contentHeight = 560;

    // `currentDate` is the past day the brief page shows (none while it shows today); its card
    // is marked "当前". Starts loading at once.
    HistoryDialog(BackendApi &api, std::optional<QString> currentDate, QWidget *parent = nullptr);

    // A date to load, the empty text for today, none when nothing was chosen.
    const std::optional<QString> &choice() const { return m_choice; }

    // Fetches the history and shows it, or the failure with "重试".
    QCoro::Task<void> load();
    // Shows a history received (what a successful load ends with).
    void showSummary(HistorySummary summary);

    bool isLoading() const { return m_loading; }
    const std::optional<HistorySummary> &summary() const { return m_summary; }
    const std::optional<QString> &error() const { return m_error; }

    void done(int result) override;

signals:
    // The dialog shows a new state (loading, the failure or the history).
    void redrawn();

private:
    void redraw();
    QWidget *buildList(const HistorySummary &summary);
    void choose(const QString &date);

    BackendApi &m_api;
    const std::optional<QString> m_currentDate;

    std::optional<HistorySummary> m_summary;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<QString> m_choice;
    bool m_closed = false;

    QStackedWidget *m_content;
    DialogFrame m_frame;
    PlaceholderView *m_errorView = nullptr;
    QScrollArea *m_list = nullptr;
    QPointer<HistoryDayCard> m_startCard; // of the list shown
};
