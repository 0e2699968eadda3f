#include "dialogs/cloud_search/cloud_search_dialog.h"

#include "api/backend_api.h"
#include "api/readable_api_error.h"
#include "core/detached_task.h"
#include "dialogs/cloud_search/cloud_search_texts.h"
#include "dialogs/cloud_search/search_hit_list_model.h"
#include "dialogs/cloud_search/search_hit_tile.h"
#include "models/search_result.h"
#include "platform/windows_shell.h"
#include "style/button_look.h"
#include "style/relative_font.h"
#include "widgets/item_list_accessible.h"
#include "widgets/message_bar.h"
#include "widgets/painted_icon.h"
#include "widgets/placeholder_view.h"
#include "widgets/progress_ring.h"
#include "widgets/text_size_keys.h"
#include "style/widget_look.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace T = CloudSearchTexts;

namespace {

constexpr qreal kSmall = 0.88; // the footer's lines

bool openInBrowser(const QString &url)
{
    return openExternal(url.toStdString());
}

QWidget *centred(QWidget *child)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(child, 0, Qt::AlignCenter);
    return box;
}

} // namespace

CloudSearchDialog::CloudSearchDialog(BackendApi &api, QString query, QWidget *parent, LinkOpener openLink)
    : QDialog(parent)
    , m_api(api)
    , m_query(std::move(query))
    , m_openLink(openLink ? std::move(openLink) : LinkOpener(openInBrowser))
    , m_content(new QStackedWidget(this))
    , m_frame(*this, m_content)
{
    setObjectName(QStringLiteral("cloudSearchDialog"));
    // The hits are reading text: the dialog follows the chosen size.
    RelativeFont::followReadingSize(*this);
    new TextSizeKeys(*this);
    m_frame.setTitle(T::titlePrefix + m_query);
    m_content->setObjectName(QStringLiteral("cloudSearchContent"));
    m_content->setFixedSize(contentWidth, contentHeight);

    auto *ring = new ProgressRing(40);
    ring->setObjectName(QStringLiteral("cloudSearchLoading"));
    m_content->addWidget(centred(ring));

    m_errorView = new PlaceholderView;
    m_errorView->setObjectName(QStringLiteral("cloudSearchError"));
    m_errorView->setIcon(PaintedIcon::icon(IconShape::SearchOff, Ink::Secondary));
    m_errorView->setHeading(T::failed);
    QPushButton *retry = m_errorView->addFilledButton(T::retry);
    retry->setObjectName(QStringLiteral("cloudSearchRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { detached(loadFirstPage()); });
    m_content->addWidget(m_errorView);

    auto *noHits = WidgetLook::label(T::noHits, {.color = Ink::Secondary});
    noHits->setObjectName(QStringLiteral("cloudSearchNoHits"));
    m_noHits = centred(noHits);
    m_content->addWidget(m_noHits);

    m_results = new QWidget;
    auto *results = new QVBoxLayout(m_results);
    results->setContentsMargins(0, 0, 0, 0);
    results->setSpacing(8);
    results->addWidget(buildHitList(), 1);
    results->addWidget(buildFooter());
    m_content->addWidget(m_results);

    QPushButton *close = m_frame.addTextAction(T::close);
    close->setObjectName(QStringLiteral("cloudSearchClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    redraw();
    detached(loadFirstPage());
}

CloudSearchDialog::~CloudSearchDialog() = default;

QWidget *CloudSearchDialog::buildHitList()
{
    m_model = new SearchHitListModel(this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("cloudSearchHits"));
    m_list->setAccessibleName(windowTitle());
    m_list->setModel(m_model);
    ItemListAccessible::install(m_list); // screen readers open a hit with its press action
    m_list->setItemDelegate(new SearchHitTile(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    m_list->setCursor(Qt::PointingHandCursor);
    m_list->verticalScrollBar()->setSingleStep(24);
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { openHit(index.row()); });
    return m_list;
}

QWidget *CloudSearchDialog::buildFooter()
{
    auto *footer = new QWidget;
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_loadMoreErrorLine = WidgetLook::label(QString(), {.color = Ink::Error, .scale = kSmall, .wrap = true}, footer);
    m_loadMoreErrorLine->setObjectName(QStringLiteral("cloudSearchLoadMoreError"));
    m_loadMoreErrorLine->setAlignment(Qt::AlignCenter);
    column->addWidget(m_loadMoreErrorLine);

    auto *row = new QHBoxLayout;
    m_counter = WidgetLook::label(QString(), {.color = Ink::Secondary, .scale = kSmall}, footer);
    m_counter->setObjectName(QStringLiteral("cloudSearchCounter"));
    row->addWidget(m_counter);
    row->addStretch(1);

    m_loadMore = new QPushButton(T::loadMore, footer);
    m_loadMore->setObjectName(QStringLiteral("cloudSearchLoadMore"));
    ButtonLook::makeOutlined(*m_loadMore);
    m_loadMore->setAutoDefault(false);
    // While a page loads, the ring stands in for the label at the same size.
    m_loadMore->ensurePolished();
    m_loadMore->setMinimumSize(m_loadMore->sizeHint());
    auto *inside = new QHBoxLayout(m_loadMore);
    inside->setContentsMargins(0, 0, 0, 0);
    m_loadMoreRing = new ProgressRing(18, m_loadMore);
    m_loadMoreRing->setObjectName(QStringLiteral("cloudSearchLoadMoreRing"));
    inside->addWidget(m_loadMoreRing, 0, Qt::AlignCenter);
    connect(m_loadMore, &QPushButton::clicked, this, [this] { detached(loadMore()); });
    row->addWidget(m_loadMore);
    column->addLayout(row);
    return footer;
}

QCoro::Task<void> CloudSearchDialog::loadFirstPage()
{
    QPointer<CloudSearchDialog> self(this);
    m_loading = true;
    m_error.reset();
    m_loadMoreError.reset();
    m_shown.clear();
    m_seenIds.clear();
    m_model->clear();
    m_total = 0;
    m_nextOffset = 0;
    m_truncated = false;
    redraw();

    std::optional<SearchResult> page;
    QString failure;
    try {
        page = co_await m_api.search(m_query, 0);
    } catch (const std::exception &error) {
        failure = readableApiError(error);
    }
    if (!self || m_closed)
        co_return;
    m_loading = false;
    if (page)
        applyPage(*page);
    else
        m_error = failure;
    redraw();
    if (!m_shown.isEmpty())
        m_list->setFocus(); // arrows move through the hits, Enter opens one
}

QCoro::Task<void> CloudSearchDialog::loadMore()
{
    if (m_loading || m_loadingMore || !m_truncated)
        co_return;
    QPointer<CloudSearchDialog> self(this);
    m_loadingMore = true;
    m_loadMoreError.reset();
    redraw();

    std::optional<SearchResult> page;
    QString failure;
    try {
        page = co_await m_api.search(m_query, m_nextOffset);
    } catch (const std::exception &error) {
        failure = readableApiError(error);
    }
    if (!self || m_closed)
        co_return;
    m_loadingMore = false;
    if (page)
        applyPage(*page);
    else
        m_loadMoreError = failure; // the shown hits stay; the button offers the same offset again
    redraw();
}

void CloudSearchDialog::applyPage(const SearchResult &page)
{
    appendHits(page.hits());
    m_total = page.total();
    m_truncated = page.truncated();
}

void CloudSearchDialog::appendHits(const QList<SearchHit> &hits)
{
    QList<SearchHit> fresh;
    for (const SearchHit &hit : hits) {
        if (!hit.id().isEmpty()) {
            if (m_seenIds.contains(hit.id()))
                continue;
            m_seenIds.insert(hit.id());
        }
        fresh.append(hit);
    }
    m_shown.append(fresh);
    m_model->append(fresh);
    m_nextOffset += hits.size();
}

void CloudSearchDialog::openHit(int row)
{
    const SearchHit *hit = m_model->hitAt(row);
    if (!hit)
        return;
    if (!m_openLink(hit->url()))
        MessageBar::show(m_list, T::cannotOpen);
}

void CloudSearchDialog::redraw()
{
    if (m_loading) {
        m_content->setCurrentIndex(0);
    } else if (m_error) {
        m_errorView->setMessage(*m_error);
        m_content->setCurrentWidget(m_errorView);
    } else if (m_shown.isEmpty()) {
        m_content->setCurrentWidget(m_noHits);
    } else {
        m_loadMoreErrorLine->setVisible(m_loadMoreError.has_value());
        if (m_loadMoreError)
            m_loadMoreErrorLine->setText(T::loadMoreFailedPrefix + *m_loadMoreError);
        m_counter->setText(T::shownPrefix + QString::number(m_shown.size()) + T::shownSeparator
                           + QString::number(m_total) + T::shownSuffix);
        m_loadMore->setVisible(m_truncated);
        m_loadMore->setEnabled(!m_loadingMore);
        m_loadMore->setText(m_loadingMore ? QString() : T::loadMore);
        m_loadMore->setAccessibleName(T::loadMore);
        m_loadMoreRing->setVisible(m_loadingMore);
        m_content->setCurrentWidget(m_results);
    }
    emit redrawn();
}

bool CloudSearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            openHit(m_list->currentIndex().row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CloudSearchDialog::done(int result)
{
    m_closed = true;
    QDialog::done(result);
}
