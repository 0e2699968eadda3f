#include "pages/brief/brief_page.h"

#include "api/backend_api.h"
#include "core/detached_task.h"
#include "core/tidewell_exception.h"
#include "dialogs/article_detail/article_detail_dialog.h"
#include "dialogs/cloud_search/cloud_search_dialog.h"
#include "dialogs/history/history_dialog.h"
#include "pages/brief/brief_filter_field.h"
#include "pages/brief/brief_header.h"
#include "pages/brief/brief_list_model.h"
#include "pages/brief/brief_list_view.h"
#include "pages/brief/brief_page_texts.h"
#include "pages/brief/brief_placeholders.h"
#include "pages/brief/brief_read_aloud.h"
#include "pages/brief/date_banner.h"
#include "pages/brief/read_aloud_bar.h"
#include "pages/brief/past_day_loader.h"
#include "pages/brief/stored_copy_notice.h"
#include "style/button_look.h"
#include "style/ink.h"
#include "widgets/dialog_beside.h"
#include "widgets/painted_icon.h"
#include "widgets/placeholder_view.h"
#include "widgets/progress_ring.h"
#include "widgets/pull_to_refresh.h"
#include "style/widget_look.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace T = BriefPageTexts;

namespace {

QWidget *centred(QWidget *child)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->addStretch(1);
    layout->addWidget(child, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return box;
}

bool sameHeader(const DailyBrief &a, const DailyBrief &b)
{
    return a.briefDate() == b.briefDate() && a.itemCount() == b.itemCount() && a.verifiedCount() == b.verifiedCount()
           && a.personalized() == b.personalized() && a.disclaimer() == b.disclaimer();
}

} // namespace

BriefPage::BriefPage(BackendApi &api, AsyncAction onRefresh, std::function<void(const QString &itemId)> onMarkRead,
                     QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_onRefresh(std::move(onRefresh))
    , m_onMarkRead(std::move(onMarkRead))
    , m_pastDay(new PastDayLoader(api, this))
{
    connect(m_pastDay, &PastDayLoader::changed, this, &BriefPage::redraw);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pageStack"));

    m_loadingRing = new ProgressRing(40);
    m_loadingRing->setObjectName(QStringLiteral("loadingIndicator"));
    m_pages->addWidget(centred(m_loadingRing));

    m_content = new QWidget;
    auto *column = m_column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(buildToolbar());
    column->addWidget(buildDateBanner());
    column->addWidget(buildSearchStats());
    column->addWidget(buildStoredCopyNotice());
    column->addWidget(buildBody(), 1);
    m_pages->addWidget(m_content);

    m_placeholders = new BriefPlaceholders(*m_pages, *m_body, this);
    connect(m_placeholders, &BriefPlaceholders::reloadTodayRequested, this, &BriefPage::reloadToday);
    connect(m_placeholders, &BriefPlaceholders::retryPastDayRequested, this, [this] {
        if (viewedDate())
            detached(loadDate(*viewedDate()));
    });
    connect(m_placeholders, &BriefPlaceholders::backToTodayRequested, this, &BriefPage::backToToday);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    redraw();
}

BriefPage::~BriefPage() = default;

QWidget *BriefPage::buildToolbar()
{
    auto *bar = new QWidget;
    auto *row = m_toolbarRow = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    m_filterField = new BriefFilterField;
    connect(m_filterField, &BriefFilterField::filterTextChanged, this, [this](const QString &text) {
        m_filterText = text;
        redraw();
    });
    connect(m_filterField, &BriefFilterField::cloudSearchRequested, this, [this] { detached(searchCloud()); });
    connect(m_filterField, &BriefFilterField::leaveRequested, this, &BriefPage::focusList);

    m_historyButton = new QPushButton(PaintedIcon::outline(IconShape::History, Ink::AccentText), T::history);
    m_historyButton->setObjectName(QStringLiteral("historyButton"));
    ButtonLook::makeOutlined(*m_historyButton);
    m_historyButton->setMinimumHeight(40);
    connect(m_historyButton, &QPushButton::clicked, this, [this] { detached(openHistory()); });

    row->addWidget(m_filterField, 1);
    row->addWidget(m_historyButton);
    return bar;
}

QWidget *BriefPage::buildDateBanner()
{
    m_banner = new DateBanner;
    connect(m_banner, &DateBanner::backToTodayRequested, this, &BriefPage::backToToday);
    return m_banner;
}

QWidget *BriefPage::buildSearchStats()
{
    m_stats = new QWidget;
    m_stats->setObjectName(QStringLiteral("searchStats"));
    auto *row = new QHBoxLayout(m_stats);
    row->setContentsMargins(4, 0, 4, 0);
    m_statsCount = WidgetLook::label(QString(), {.color = Ink::Heading});
    m_statsCount->setObjectName(QStringLiteral("searchStatsCount"));
    m_statsScope = WidgetLook::label(QString(), {.color = Ink::Secondary, .scale = 0.9});
    m_statsScope->setObjectName(QStringLiteral("searchStatsScope"));
    row->addWidget(m_statsCount);
    row->addStretch(1);
    row->addWidget(m_statsScope);
    return m_stats;
}

QWidget *BriefPage::buildStoredCopyNotice()
{
    m_storedNotice = new StoredCopyNotice([this] { reloadToday(); });
    m_storedNotice->hide();
    return m_storedNotice;
}

void BriefPage::reloadToday()
{
    if (m_onRefresh)
        detached(m_onRefresh());
}

QWidget *BriefPage::buildBody()
{
    m_body = new QStackedWidget;
    m_body->setObjectName(QStringLiteral("bodyStack"));

    m_pastLoadingRing = new ProgressRing(40);
    m_pastLoadingRing->setObjectName(QStringLiteral("pastDayLoadingIndicator"));
    m_body->addWidget(centred(m_pastLoadingRing));

    m_model = new BriefListModel(this);
    m_list = new BriefListView;
    m_list->setModel(m_model);
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, &BriefPage::restoreScroll);
    // The reader's own scrolling wins over a place still to be restored.
    connect(m_list->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_restoreScroll.reset(); });
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { openDetailAt(index.row()); });
    m_pull = new PullToRefresh(m_list);
    connect(m_pull, &PullToRefresh::refreshRequested, this, [this] { detached(pullRefresh()); });
    m_body->addWidget(m_list);
    return m_body;
}

void BriefPage::setToday(const std::optional<DailyBrief> &brief, BriefLoadState state, const QString &error,
                         const std::optional<StoredCopy> &stored)
{
    m_today = brief;
    m_loadState = state;
    m_error = error;
    m_todayStored = brief ? stored : std::nullopt;
    redraw();
}

const std::optional<QString> &BriefPage::viewedDate() const
{
    return m_pastDay->viewedDate();
}

const DailyBrief *BriefPage::shownBrief() const
{
    if (viewedDate())
        return m_pastDay->brief() ? &*m_pastDay->brief() : nullptr;
    return m_today ? &*m_today : nullptr;
}

void BriefPage::setReadAloud(ReadAloudPlayer &player)
{
    m_readAloud = new BriefReadAloud(player, *m_list, *m_model, this);
    m_toolbarRow->addWidget(m_readAloud->readAllButton());
    m_column->addWidget(m_readAloud->bar());
    redraw();
}

void BriefPage::redraw()
{
    redrawPage();
    if (m_readAloud)
        m_readAloud->briefShown(shownBrief());
}

void BriefPage::redrawPage()
{
    // Only today's brief and its load state decide whether the page shows at all.
    if (!m_today && m_loadState == BriefLoadState::Loading) {
        m_pages->setCurrentIndex(0);
        return;
    }
    if (!m_today && m_loadState == BriefLoadState::Failed) {
        m_placeholders->showTodayFailed(m_error);
        return;
    }
    m_pages->setCurrentWidget(m_content);

    const bool filtering = !m_filterText.isEmpty();

    const std::optional<QString> &viewed = viewedDate();
    m_banner->showDate(viewed);

    const DailyBrief *shown = shownBrief();
    const QList<qsizetype> rows = shown ? m_filter.rows(*shown, m_filterText) : QList<qsizetype>();

    m_stats->setVisible(filtering);
    if (filtering) {
        m_statsCount->setText(T::foundPrefix + QString::number(rows.size()) + T::foundSuffix);
        m_statsScope->setText(viewed ? T::scopePastPrefix + *viewed + T::scopePastSuffix : T::scopeToday);
    }

    redrawStoredCopyNotice(shown);
    redrawBody(shown, rows);
}

void BriefPage::redrawStoredCopyNotice(const DailyBrief *shown)
{
    // A past day says only that it is a copy: it has its own way back (pull to refresh).
    const std::optional<StoredCopy> &copy = viewedDate() ? m_pastDay->storedCopy() : m_todayStored;
    if (!copy || !shown || (viewedDate() && m_pastDay->isLoading())) {
        m_storedNotice->hide();
        return;
    }
    const bool failed = !viewedDate() && m_loadState == BriefLoadState::Failed;
    m_storedNotice->showCopy(*copy, shown->briefDate(), !viewedDate() && !copy->currentDay,
                             failed ? m_error : QString(), QDateTime::currentDateTime());
    m_storedNotice->show();
}

void BriefPage::redrawBody(const DailyBrief *shown, const QList<qsizetype> &rows)
{
    if (const std::optional<QString> &viewed = viewedDate()) {
        if (m_pastDay->isLoading()) {
            m_body->setCurrentIndex(0);
            return;
        }
        if (m_pastDay->error()) {
            m_placeholders->showPastDayFailed(*m_pastDay->error());
            return;
        }
        if (!shown || shown->isEmpty()) {
            m_placeholders->showPastDayEmpty(*viewed);
            return;
        }
    } else if (!shown || shown->isEmpty()) {
        m_placeholders->showTodayEmpty(shown ? shown->briefDate() : QString());
        return;
    }
    redrawList(*shown, rows);
    m_body->setCurrentWidget(m_list);
}

void BriefPage::redrawList(const DailyBrief &shown, const QList<qsizetype> &rows)
{
    const Lead lead = !m_filterText.isEmpty() && rows.isEmpty() ? Lead::NoMatch : Lead::Header;
    // A new brief for the same day and filter (a reload) keeps the reader's place.
    const bool keepPlace = m_leadBrief && m_leadBrief->briefDate() == shown.briefDate()
                           && m_listViewedDate == viewedDate() && m_listFilterText == m_filterText;
    const int scroll = m_list->verticalScrollBar()->value();
    const QString current = keepPlace ? currentItemId() : QString();
    m_listViewedDate = viewedDate();
    m_listFilterText = m_filterText;

    const bool reset = m_model->setContent(shown.items(), rows);
    const bool newLead = reset || lead != m_lead || !m_leadBrief || !sameHeader(*m_leadBrief, shown);
    m_model->setLeadText(lead == Lead::NoMatch ? (viewedDate() ? T::noMatchPastDay : T::noMatchToday)
                                               : BriefHeader::accessibleText(shown));
    if (newLead) {
        QWidget *widget = nullptr;
        if (lead == Lead::NoMatch) {
            auto *line = WidgetLook::label(viewedDate() ? T::noMatchPastDay : T::noMatchToday,
                                           {.color = Ink::Secondary});
            line->setObjectName(QStringLiteral("noMatchLine"));
            line->setAlignment(Qt::AlignCenter);
            line->setContentsMargins(0, 24, 0, 24);
            widget = line;
        } else {
            widget = new BriefHeader(shown);
            widget->setObjectName(QStringLiteral("briefHeader"));
        }
        m_list->setIndexWidget(m_model->index(BriefListModel::kLeadRow), widget);
        m_lead = lead;
        m_leadBrief = shown;
    }
    if (reset && keepPlace) {
        // The card the reader was on stays current, found by its item (a new brief holds new
        // records of the same items).
        makeCurrent(current);
        // Rows are measured in batches; the place is restored once the list is long enough.
        m_restoreScroll = scroll;
        m_list->doItemsLayout();
        restoreScroll();
    } else if (reset) {
        m_restoreScroll.reset();
        m_list->scrollToTop();
    }
}

QString BriefPage::currentItemId() const
{
    const BriefItem *item = m_model->itemAt(m_list->currentIndex().row());
    return item ? item->id() : QString();
}

void BriefPage::makeCurrent(const QString &itemId)
{
    const int row = m_model->rowOf(itemId);
    if (row < 0)
        return;
    // Without scrolling to it: the scroll position is restored on its own.
    const bool autoScroll = m_list->hasAutoScroll();
    m_list->setAutoScroll(false);
    m_list->selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
    m_list->setAutoScroll(autoScroll);
}

void BriefPage::restoreScroll()
{
    if (!m_restoreScroll)
        return;
    QScrollBar *bar = m_list->verticalScrollBar();
    bar->setValue(std::min(*m_restoreScroll, bar->maximum()));
    if (bar->maximum() >= *m_restoreScroll)
        m_restoreScroll.reset();
}

void BriefPage::openDetailAt(int row)
{
    if (const BriefItem *item = m_model->itemAt(row))
        detached(openDetail(*item));
}

bool BriefPage::focusFilter()
{
    if (!m_filterField->isVisible())
        return false;
    m_filterField->setFocus(Qt::ShortcutFocusReason);
    m_filterField->selectAll();
    return true;
}

bool BriefPage::focusList()
{
    if (!m_list->isVisible())
        return false;
    m_list->setFocus(Qt::ShortcutFocusReason);
    return true;
}

bool BriefPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            openDetailAt(m_list->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<void> BriefPage::loadDate(QString date)
{
    return m_pastDay->load(std::move(date));
}

void BriefPage::backToToday()
{
    m_pastDay->clear();
}

QCoro::Task<void> BriefPage::refreshCurrent()
{
    if (const std::optional<QString> viewed = viewedDate()) {
        co_await loadDate(*viewed);
        co_return;
    }
    // The root's load outlives the page; nothing here is touched after it.
    if (m_onRefresh)
        co_await m_onRefresh();
}

QCoro::Task<void> BriefPage::pullRefresh()
{
    QPointer<BriefPage> self(this);
    co_await refreshCurrent();
    if (self)
        m_pull->setRefreshing(false);
}

QCoro::Task<void> BriefPage::openHistory()
{
    QPointer<BriefPage> self(this);
    const std::optional<QString> choice = co_await chooseHistoryDay(viewedDate());
    if (!self || !choice)
        co_return;
    if (choice->isEmpty())
        backToToday();
    else
        co_await loadDate(*choice);
}

QCoro::Task<void> BriefPage::searchCloud()
{
    const QString query = m_filterText.trimmed();
    if (query.isEmpty())
        co_return;
    co_await showCloudSearch(query);
}

QCoro::Task<void> BriefPage::openDetail(BriefItem item)
{
    // The read mark is sent at every opening of a still-unread item; the card shows it once
    // the brief has been fetched again.
    if (!item.isRead() && !item.id().isEmpty() && m_onMarkRead)
        m_onMarkRead(item.id());

    auto *dialog = new ArticleDetailDialog(item, this);
    if (m_readAloud)
        m_readAloud->offerIn(*dialog, item);
    co_await closedBeside(dialog);
}

QCoro::Task<std::optional<QString>> BriefPage::chooseHistoryDay(std::optional<QString> viewedDate)
{
    // A click beside it closes it with no choice; it is gone without one when the page goes first.
    QPointer<HistoryDialog> dialog = new HistoryDialog(m_api, std::move(viewedDate), this);
    const bool finished = co_await closedBeside(dialog.data());
    if (!finished || !dialog)
        co_return std::nullopt;
    co_return dialog->choice();
}

QCoro::Task<void> BriefPage::showCloudSearch(QString query)
{
    co_await closedBeside(new CloudSearchDialog(m_api, std::move(query), this));
}
