#include "dialogs/history/history_dialog.h"

#include "api/backend_api.h"
#include "core/detached_task.h"
#include "core/tidewell_exception.h"
#include "dialogs/history/history_day_card.h"
#include "dialogs/history/history_summary_card.h"
#include "dialogs/history/history_texts.h"
#include "style/relative_font.h"
#include "widgets/painted_icon.h"
#include "widgets/placeholder_view.h"
#include "widgets/progress_ring.h"
#include "widgets/text_size_keys.h"
#include "style/widget_look.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace T = HistoryTexts;

namespace {

constexpr int kDefaultWindowDays = 30;

} // namespace

HistoryDialog::HistoryDialog(BackendApi &api, std::optional<QString> currentDate, QWidget *parent)
    : QDialog(parent)
    , m_api(api)
    , m_currentDate(std::move(currentDate))
    , m_content(new QStackedWidget(this))
    , m_frame(*this, m_content)
{
    setObjectName(QStringLiteral("historyDialog"));
    // The days and their headlines are reading text: the dialog follows the chosen size.
    RelativeFont::followReadingSize(*this);
    new TextSizeKeys(*this);
    m_content->setObjectName(QStringLiteral("historyContent"));
    m_content->setFixedSize(contentWidth, contentHeight);

    auto *ring = new ProgressRing(40);
    ring->setObjectName(QStringLiteral("historyLoading"));
    auto *loading = new QWidget;
    auto *centre = new QVBoxLayout(loading);
    centre->addWidget(ring, 0, Qt::AlignCenter);
    m_content->addWidget(loading);

    m_errorView = new PlaceholderView;
    m_errorView->setObjectName(QStringLiteral("historyError"));
    m_errorView->setIcon(PaintedIcon::icon(IconShape::HistoryOff, Ink::Secondary));
    m_errorView->setHeading(T::failed);
    QPushButton *retry = m_errorView->addFilledButton(T::retry);
    retry->setObjectName(QStringLiteral("historyRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { detached(load()); });
    m_content->addWidget(m_errorView);

    m_list = new QScrollArea;
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setWidgetResizable(true);
    m_list->verticalScrollBar()->setSingleStep(24);
    // The day cards take the focus; the area only follows it.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_content->addWidget(m_list);

    QPushButton *today = m_frame.addTextAction(T::backToToday);
    today->setObjectName(QStringLiteral("historyBackToToday"));
    connect(today, &QPushButton::clicked, this, [this] { choose(QString()); });
    QPushButton *close = m_frame.addTextAction(T::close);
    close->setObjectName(QStringLiteral("historyClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    redraw();
    detached(load());
}

QCoro::Task<void> HistoryDialog::load()
{
    QPointer<HistoryDialog> self(this);
    m_loading = true;
    m_error.reset();
    redraw();

    std::optional<HistorySummary> summary;
    QString failure;
    try {
        summary = co_await m_api.fetchHistory();
    } catch (const std::exception &error) {
        failure = errorTextForm(error);
    }
    if (!self || m_closed)
        co_return;
    if (summary) {
        showSummary(std::move(*summary));
    } else {
        m_loading = false;
        m_error = failure;
        redraw();
    }
}

void HistoryDialog::showSummary(HistorySummary summary)
{
    m_loading = false;
    m_error.reset();
    m_summary = std::move(summary);
    redraw();
}

void HistoryDialog::redraw()
{
    const qint64 days = m_summary ? m_summary->windowDays() : kDefaultWindowDays;
    m_frame.setTitle(T::titlePrefix + QString::number(days) + T::titleSuffix);

    if (m_loading) {
        m_content->setCurrentIndex(0);
    } else if (m_error) {
        m_errorView->setMessage(*m_error);
        m_content->setCurrentWidget(m_errorView);
    } else if (m_summary) {
        // The old list goes with the widget it is replaced by.
        delete m_list->takeWidget();
        m_list->setWidget(buildList(*m_summary));
        m_content->setCurrentWidget(m_list);
        // The keyboard starts on the day the brief page shows, else on the first day.
        if (m_startCard)
            m_startCard->setFocus();
    }
    emit redrawn();
}

QWidget *HistoryDialog::buildList(const HistorySummary &summary)
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("historyColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(10);
    layout->addWidget(new HistorySummaryCard(summary, column));

    if (summary.hasContent()) {
        for (const HistoryDay &day : summary.days()) {
            auto *card = new HistoryDayCard(day, m_currentDate && *m_currentDate == day.date(), column);
            card->setObjectName(QStringLiteral("historyDayCard"));
            connect(card, &QAbstractButton::clicked, this, [this, date = day.date()] { choose(date); });
            layout->addWidget(card);
            if (!m_startCard || (card->isCurrent() && !m_startCard->isCurrent()))
                m_startCard = card;
        }
        auto *hint = WidgetLook::label(T::hint, {.color = Ink::Secondary, .scale = 0.85, .wrap = true}, column);
        hint->setObjectName(QStringLiteral("historyHint"));
        layout->addWidget(hint);
    } else {
        auto *emoji = new QLabel(T::emptyEmoji, column);
        WidgetLook::setFontPixels(*emoji, 36);
        emoji->setAlignment(Qt::AlignCenter);
        layout->addSpacing(24);
        layout->addWidget(emoji);
        auto *empty = WidgetLook::label(T::empty, {.color = Ink::Secondary, .wrap = true}, column);
        empty->setObjectName(QStringLiteral("historyEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        layout->addWidget(empty);
    }
    layout->addStretch(1);
    return column;
}

void HistoryDialog::choose(const QString &date)
{
    m_choice = date;
    accept();
}

void HistoryDialog::done(int result)
{
    m_closed = true;
    QDialog::done(result);
}
