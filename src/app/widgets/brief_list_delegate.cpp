#include "widgets/brief_list_delegate.h"

#include "widgets/brief_list_model.h"

#include <QAbstractItemView>
#include <QListView>

namespace {

bool isLead(const QModelIndex &index)
{
    return index.row() == BriefListModel::kLeadRow;
}

} // namespace

BriefListDelegate::BriefListDelegate(QAbstractItemDelegate *cards, QObject *parent)
    : QAbstractItemDelegate(parent), m_cards(cards)
{
    m_cards->setParent(this);
    connect(m_cards, &QAbstractItemDelegate::sizeHintChanged, this, &QAbstractItemDelegate::sizeHintChanged);
}

void BriefListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!isLead(index))
        m_cards->paint(painter, option, index);
}

QSize BriefListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!isLead(index))
        return m_cards->sizeHint(option, index);
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view)
        return {};
    const auto *list = qobject_cast<const QListView *>(view);
    const int width = view->viewport()->width() - 2 * (list ? list->spacing() : 0);
    const QWidget *lead = view->indexWidget(index);
    if (!lead)
        return {width, 0};
    const int height = lead->hasHeightForWidth() ? lead->heightForWidth(width) : lead->sizeHint().height();
    return {width, std::max(height, lead->minimumSizeHint().height())};
}

bool BriefListDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    return !isLead(index) && m_cards->editorEvent(event, model, option, index);
}

bool BriefListDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    return !isLead(index) && m_cards->helpEvent(event, view, option, index);
}
