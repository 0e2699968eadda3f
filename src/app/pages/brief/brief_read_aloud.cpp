#include "pages/brief/brief_read_aloud.h"

#include "dialogs/article_detail/article_detail_dialog.h"
#include "pages/brief/brief_list_model.h"
#include "pages/brief/brief_list_view.h"
#include "pages/brief/read_aloud_bar.h"
#include "pages/brief/read_aloud_player.h"
#include "pages/brief/read_aloud_texts.h"
#include "style/button_look.h"
#include "style/ink.h"
#include "widgets/painted_icon.h"

#include <QAccessible>
#include <QPushButton>
#include <QTimer>

namespace T = ReadAloudTexts;

BriefReadAloud::BriefReadAloud(ReadAloudPlayer &player, BriefListView &list, BriefListModel &model, QWidget *page)
    : QObject(page)
    , m_player(player)
    , m_list(list)
    , m_model(model)
    , m_page(page)
    , m_screenReaderOn(&QAccessible::isActive)
{
    m_readAll = new QPushButton(PaintedIcon::outline(IconShape::Speaker, Ink::AccentText), T::readAll);
    m_readAll->setObjectName(QStringLiteral("readAllAloud"));
    ButtonLook::makeOutlined(*m_readAll);
    m_readAll->setMinimumHeight(40);
    connect(m_readAll, &QPushButton::clicked, this, &BriefReadAloud::readAll);

    m_bar = new ReadAloudBar(player);
    connect(m_bar, &ReadAloudBar::focusLeaving, &m_list, [this] { m_list.setFocus(Qt::OtherFocusReason); });

    connect(&m_list, &BriefListView::actionRequested, this, &BriefReadAloud::readRow);
    connect(&m_player, &ReadAloudPlayer::availabilityChanged, this, &BriefReadAloud::updateButtons);
    connect(&m_player, &ReadAloudPlayer::currentCardChanged, this, &BriefReadAloud::markCurrent);
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (const std::optional<BriefItem> card = m_player.currentCard())
            m_list.setMarkedItem(card->id());
    });
    // With a screen reader on, the reader's own move through the list pauses the reading (the
    // player never moves the current card itself).
    connect(m_list.selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (m_screenReaderOn() && current.isValid() && m_list.hasFocus()
            && m_player.state() == ReadAloudPlayer::State::Playing)
            m_player.togglePause();
    });

    // The engine starts a moment after the page: not in the way of the first frame, and ready
    // by the time the reader reaches for the button.
    QTimer::singleShot(kWarmUpDelayMs, &m_player, &ReadAloudPlayer::warmUp);
    markCurrent(m_player.currentCard() ? m_player.currentCard()->id() : QString());
    updateButtons();
}

QList<BriefItem> BriefReadAloud::cards() const
{
    QList<BriefItem> list;
    list.reserve(m_model.shownCount());
    for (int row = BriefListModel::kLeadRow + 1; row <= m_model.shownCount(); ++row)
        list << *m_model.itemAt(row);
    return list;
}

void BriefReadAloud::briefShown(const DailyBrief *shown)
{
    // Only a list on screen is a brief the reader can follow; a placeholder is none.
    m_day = shown && m_list.isVisibleTo(m_page) ? std::optional(shown->briefDate()) : std::nullopt;
    m_player.briefShown(m_day, m_day ? cards() : QList<BriefItem>());
    updateButtons();
}

void BriefReadAloud::updateButtons()
{
    const ReadAloudPlayer::Availability availability = m_player.availability();
    const bool anything = m_day && m_model.shownCount() > 0;
    m_readAll->setEnabled(availability.possible && anything);
    m_readAll->setToolTip(availability.possible ? T::readAllTip : availability.reason);
    m_readAll->setAccessibleDescription(availability.possible ? QString() : availability.reason);
    m_list.setCardAction(
        {T::readCard, availability.possible, availability.possible ? T::readCardTip : availability.reason});
}

void BriefReadAloud::readAll()
{
    if (m_day && m_model.shownCount() > 0 && m_player.availability().possible)
        m_player.readAll(*m_day, cards());
}

void BriefReadAloud::readRow(int row)
{
    if (m_day && m_model.itemAt(row) && m_player.availability().possible)
        m_player.readCard(*m_day, cards(), row - BriefListModel::kLeadRow - 1);
}

void BriefReadAloud::markCurrent(const QString &itemId)
{
    m_list.setMarkedItem(itemId);
    // Into view only: the current card and the keyboard focus stay where they are.
    if (const int row = m_model.rowOf(itemId); row >= 0)
        m_list.scrollTo(m_model.index(row));
}

void BriefReadAloud::offerIn(ArticleDetailDialog &dialog, const BriefItem &item)
{
    const ReadAloudPlayer::Availability shown = m_player.availability();
    const ReadAloudPlayer::Availability original = m_player.availability(item.sourceLanguage());
    dialog.offerReadAloud({shown.possible && m_day, shown.reason, original.possible && m_day, original.reason});
    connect(&dialog, &ArticleDetailDialog::readAloudRequested, this, [this, item](bool readOriginal) {
        if (!m_day)
            return;
        if (readOriginal) {
            m_player.readOriginal(*m_day, item);
            return;
        }
        const QList<BriefItem> all = cards();
        const qsizetype at = all.indexOf(item);
        if (at >= 0)
            m_player.readCard(*m_day, all, int(at));
        else
            m_player.readCard(*m_day, {item}, 0);
    });
}
