#pragma once

#include "models/search_hit.h"
#include "widgets/dialog_frame.h"

#include <qcoro/qcorotask.h>

#include <QDialog>
#include <QSet>

#include <functional>
#include <optional>

class BackendApi;
class PlaceholderView;
class ProgressRing;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class SearchHitListModel;
class SearchResult;

// Searches the backend's whole archive for a query, 20 hits a page: the first page when it
// opens, each further page only when "加载更多" is pressed. Hits already shown are dropped
// from later pages. Activating a hit opens its article in the browser. "关闭", Esc and a click
// beside it (open it with DismissBarrier::open) close it; it gives no result. A reply that
// arrives after closing is dropped.
class CloudSearchDialog final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int contentWidth = 720;
    static constexpr int contentHeight = 520;

    // Hands an address to the browser; false when it is not a safe web address or nothing
    // could be started.
    using LinkOpener = std::function<bool(const QString &url)>;

    // `query` is non-empty and trimmed. Starts loading the first page at once.
    CloudSearchDialog(BackendApi &api, QString query, QWidget *parent = nullptr, LinkOpener openLink = {});
    ~CloudSearchDialog() override;

    // Starts over from the first page.
    QCoro::Task<void> loadFirstPage();
    // The next page, when one may follow and nothing is loading.
    QCoro::Task<void> loadMore();
    // Adds the hits not shown before (hits without an id always) and counts the whole page
    // into the next offset.
    void appendHits(const QList<SearchHit> &hits);
    // Opens the hit of `row` in the browser, or says in the window's message bar that it can't.
    void openHit(int row);

    const QList<SearchHit> &shownHits() const { return m_shown; }
    qint64 total() const { return m_total; }
    qint64 nextOffset() const { return m_nextOffset; }
    bool isTruncated() const { return m_truncated; }
    bool isLoading() const { return m_loading; }
    bool isLoadingMore() const { return m_loadingMore; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<QString> &loadMoreError() const { return m_loadMoreError; }

    void done(int result) override;

signals:
    // The dialog shows a new state.
    void redrawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHitList();
    QWidget *buildFooter();
    void applyPage(const SearchResult &page);
    void redraw();

    BackendApi &m_api;
    const QString m_query;
    LinkOpener m_openLink;

    QList<SearchHit> m_shown;
    QSet<QString> m_seenIds;
    qint64 m_total = 0;
    qint64 m_nextOffset = 0;
    bool m_truncated = false;
    bool m_loading = true;
    bool m_loadingMore = false;
    std::optional<QString> m_error;
    std::optional<QString> m_loadMoreError;
    bool m_closed = false;

    QStackedWidget *m_content;
    DialogFrame m_frame;
    PlaceholderView *m_errorView = nullptr;
    QWidget *m_noHits = nullptr;
    QWidget *m_results = nullptr;
    QListView *m_list = nullptr;
    SearchHitListModel *m_model = nullptr;
    QLabel *m_loadMoreErrorLine = nullptr;
    QLabel *m_counter = nullptr;
    QPushButton *m_loadMore = nullptr;
    ProgressRing *m_loadMoreRing = nullptr;
};
