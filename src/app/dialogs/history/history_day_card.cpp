#include "dialogs/history/history_day_card.h"

#include "dialogs/history/history_texts.h"
#include "style/theme.h"
#include "widgets/clamped_text.h"
#include "widgets/painted_icon.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace T = HistoryTexts;

namespace {

constexpr int kPaddingX = 16;
constexpr int kPaddingY = 12;
constexpr int kChevron = 20;
constexpr int kGap = 8;
constexpr int kTopItemsGap = 6;
constexpr int kTopItemSpacing = 4;
constexpr int kTopItemLines = 2;

QFont boldOf(QFont font)
{
    font.setWeight(QFont::Bold);
    return font;
}

QFont smallOf(QFont font)
{
    font.setPointSizeF(font.pointSizeF() * 0.9);
    return font;
}

} // namespace

// Where everything of the card goes for one width.
struct HistoryDayCard::Layout
{
    int width = 0;
    int height = 0;
    int headerHeight = 0;
    std::vector<std::pair<int, ClampedText>> topItems; // y and text
};

HistoryDayCard::HistoryDayCard(const HistoryDay &day, bool current, QWidget *parent)
    : QAbstractButton(parent)
    , m_date(day.date())
    , m_counts(QString::number(day.itemCount()) + T::countSuffix + QString::number(day.importantCount()))
    , m_current(current)
{
    const QList<HistoryTopItem> &items = day.topItems();
    for (qsizetype i = 0; i < items.size() && i < shownTopItems; ++i)
        m_topItems.append({items.at(i).title(), items.at(i).isImportant()});

    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setText(m_date);
    setAccessibleName(accessibleText());
}

HistoryDayCard::~HistoryDayCard() = default;

QString HistoryDayCard::accessibleText() const
{
    QStringList parts{m_date, m_counts};
    if (m_current)
        parts.append(T::current);
    for (const TopItem &item : m_topItems)
        parts.append(item.important ? T::important + u' ' + item.title : item.title);
    return parts.join(QStringLiteral("，"));
}

const HistoryDayCard::Layout &HistoryDayCard::layoutFor(int width) const
{
    // A layout asks for a few widths in turn; the last two are kept.
    for (const std::unique_ptr<Layout> &kept : m_layouts) {
        if (kept && kept->width == width)
            return *kept;
    }
    std::swap(m_layouts[0], m_layouts[1]);
    auto layout = std::make_unique<Layout>();
    layout->width = width;
    const QFont base = font();
    layout->headerHeight = qMax(QFontMetrics(boldOf(base)).height(), kChevron);
    int y = kPaddingY + layout->headerHeight;

    const int textWidth = qMax(1, width - 2 * kPaddingX);
    QTextCharFormat importantFormat;
    importantFormat.setFontWeight(QFont::Bold);
    importantFormat.setForeground(ink(Ink::Important));
    if (!m_topItems.isEmpty())
        y += kTopItemsGap - kTopItemSpacing;
    for (const TopItem &item : m_topItems) {
        y += kTopItemSpacing;
        QList<QTextLayout::FormatRange> formats;
        QString line = item.title;
        if (item.important) {
            line = T::important + u' ' + item.title;
            formats.append({0, int(T::important.size()), importantFormat});
        }
        ClampedText text(line, base, textWidth, kTopItemLines, formats);
        const int height = text.height();
        layout->topItems.emplace_back(y, std::move(text));
        y += height;
    }
    layout->height = y + kPaddingY;
    m_layouts[0] = std::move(layout);
    return *m_layouts[0];
}

int HistoryDayCard::headerBandHeight() const
{
    return 2 * kPaddingY + qMax(QFontMetrics(boldOf(font())).height(), kChevron);
}

QStringList HistoryDayCard::shownTopItemLines() const
{
    QStringList lines;
    for (const auto &[y, text] : layoutFor(width()).topItems)
        lines.append(text.shownLines().join(u'\n'));
    return lines;
}

// The height comes from heightForWidth; these only say how narrow the card may get, without
// laying out its text for a width it will never have.
QSize HistoryDayCard::sizeHint() const
{
    return {320, headerBandHeight()};
}

QSize HistoryDayCard::minimumSizeHint() const
{
    return {160, headerBandHeight()};
}

int HistoryDayCard::heightForWidth(int width) const
{
    return layoutFor(width).height;
}

void HistoryDayCard::paintEvent(QPaintEvent *)
{
    const Layout &layout = layoutFor(width());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The card: white, lightly tinted under the pointer, outlined in the accent with focus.
    const bool focused = hasFocus();
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath outline;
    outline.addRoundedRect(card, Theme::cardRadius, Theme::cardRadius);
    painter.fillPath(outline, ink(underMouse() || isDown() ? Ink::Chip : Ink::Card));
    painter.setPen(QPen(ink(focused ? Ink::FocusRing : Ink::Border), focused ? 2 : 1));
    painter.drawPath(outline);

    // Header row: date, counts, then "当前" and the chevron at the far end.
    const QFont base = font();
    const QFont bold = boldOf(base);
    const QFont small = smallOf(base);
    const QRect header(kPaddingX, kPaddingY, width() - 2 * kPaddingX, layout.headerHeight);
    int right = header.right() - kChevron;
    PaintedIcon::paint(painter, IconShape::ChevronRight,
                       QRectF(right + 1, header.center().y() - kChevron / 2.0 + 0.5, kChevron, kChevron),
                       ink(Ink::Secondary));
    right -= kGap;
    if (m_current) {
        QFont marker = small;
        marker.setWeight(QFont::DemiBold);
        const int markerWidth = QFontMetrics(marker).horizontalAdvance(T::current);
        painter.setFont(marker);
        painter.setPen(ink(Ink::AccentText));
        painter.drawText(QRect(right - markerWidth, header.top(), markerWidth, header.height()),
                         Qt::AlignVCenter | Qt::AlignRight, T::current);
        right -= markerWidth + kGap;
    }
    painter.setFont(bold);
    painter.setPen(ink(Ink::Heading));
    const int dateWidth = qMin(QFontMetrics(bold).horizontalAdvance(m_date), qMax(0, right - header.left()));
    painter.drawText(QRect(header.left(), header.top(), dateWidth, header.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(bold).elidedText(m_date, Qt::ElideRight, dateWidth));
    const int countsLeft = header.left() + dateWidth + kGap + 2;
    if (right > countsLeft) {
        painter.setFont(small);
        painter.setPen(ink(Ink::Secondary));
        painter.drawText(QRect(countsLeft, header.top(), right - countsLeft, header.height()),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(small).elidedText(m_counts, Qt::ElideRight, right - countsLeft));
    }

    painter.setFont(base);
    painter.setPen(ink(Ink::Body));
    for (const auto &[y, text] : layout.topItems)
        text.draw(painter, QPointF(kPaddingX, y));
}

void HistoryDayCard::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            click();
        return;
    case Qt::Key_Down:
        focusNextChild();
        return;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void HistoryDayCard::changeEvent(QEvent *event)
{
    // The laid-out top items hold their font and the colour of "重要".
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        m_layouts = {};
    QAbstractButton::changeEvent(event);
}
