#include "pages/brief/brief_list_model.h"

#include "pages/brief/brief_card_tile.h"
#include "pages/brief/brief_item_role.h"
#include "widgets/brief_card_content.h"

BriefListModel::BriefListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

bool BriefListModel::setContent(const QList<BriefItem> &items, const QList<qsizetype> &shown)
{
    const bool sameItems = items.size() == m_items.size() && items.constData() == m_items.constData();
    if (sameItems && shown == m_shown)
        return false;
    beginResetModel();
    m_items = items;
    m_shown = shown;
    endResetModel();
    return true;
}

void BriefListModel::setLeadText(const QString &text)
{
    if (text == m_leadText)
        return;
    m_leadText = text;
    const QModelIndex lead = index(kLeadRow);
    emit dataChanged(lead, lead, {Qt::DisplayRole, Qt::AccessibleTextRole});
}

int BriefListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size()) + 1;
}

const BriefItem *BriefListModel::itemAt(int row) const
{
    if (row <= kLeadRow || row > m_shown.size())
        return nullptr;
    return &std::as_const(m_items).at(m_shown.at(row - 1));
}

int BriefListModel::rowOf(const QString &itemId) const
{
    if (itemId.isEmpty())
        return -1;
    for (int row = kLeadRow + 1; row < rowCount(); ++row)
        if (itemAt(row)->id() == itemId)
            return row;
    return -1;
}

QVariant BriefListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const BriefItem *item = itemAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return item ? BriefCardTile::accessibleText(*item) : m_leadText;
    case Qt::AccessibleDescriptionRole:
        return item ? BriefCardContent(*item).accessibleDescription() : QString();
    case BriefItemRole:
        return item ? QVariant::fromValue(item) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags BriefListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled;
}
