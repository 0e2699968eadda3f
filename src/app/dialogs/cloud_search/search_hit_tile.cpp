#include "dialogs/cloud_search/search_hit_tile.h"

#include "dialogs/cloud_search/search_hit_list_model.h"
#include "style/ink.h"
#include "widgets/clamped_text.h"
#include "widgets/painted_icon.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kPaddingX = 12;
constexpr int kPaddingY = 10;
constexpr int kTitleGap = 4;
constexpr int kIcon = 18;
constexpr int kIconGap = 12;

int detailWidth(int rowWidth)
{
    return qMax(1, rowWidth - 2 * kPaddingX - kIcon - kIconGap);
}

} // namespace

QFont SearchHitTile::titleFont(const QFont &base)
{
    QFont font = base;
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont SearchHitTile::detailFont(const QFont &base)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.88);
    return font;
}

QStringList SearchHitTile::shownDetailLines(const QString &detail, const QFont &base, int width)
{
    return ClampedText(detail, detailFont(base), detailWidth(width), detailLines).shownLines();
}

QSize SearchHitTile::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int height = kPaddingY + QFontMetrics(titleFont(option.font)).height() + kTitleGap
                       + detailLines * QFontMetrics(detailFont(option.font)).lineSpacing() + kPaddingY + 1;
    return {option.rect.width(), height};
}

void SearchHitTile::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // Under the pointer the row is tinted; the keyboard's current row is outlined.
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(row.adjusted(0, 0, 0, -1), ink(Ink::Chip));
    if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Active)) {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(row).adjusted(1, 1, -1, -2), 6, 6);
        painter->setPen(QPen(ink(Ink::FocusRing), 2));
        painter->drawPath(outline);
    }

    const QFont title = titleFont(option.font);
    const int right = row.right() - kPaddingX;
    const int textLeft = row.left() + kPaddingX;
    const int textWidth = detailWidth(row.width());
    int y = row.top() + kPaddingY;
    const QFontMetrics titleMetrics(title);
    painter->setFont(title);
    painter->setPen(ink(Ink::Heading));
    painter->drawText(QRect(textLeft, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
    y += titleMetrics.height() + kTitleGap;

    const QFont detail = detailFont(option.font);
    const ClampedText text(index.data(SearchHitListModel::DetailRole).toString(), detail, textWidth, detailLines);
    painter->setFont(detail);
    painter->setPen(ink(Ink::Secondary));
    text.draw(*painter, QPointF(textLeft, y));

    PaintedIcon::paint(*painter, IconShape::OpenInNew,
                       QRectF(right - kIcon + 1, row.center().y() - kIcon / 2.0, kIcon, kIcon), ink(Ink::Secondary));

    painter->setPen(QPen(ink(Ink::Divider), 1));
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    painter->restore();
}
