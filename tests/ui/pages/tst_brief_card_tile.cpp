#include "style/theme.h"
#include "pages/brief/brief_card_tile.h"
#include "pages/brief/brief_item_role.h"

#include <QAbstractListModel>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Serves items the way the brief list does: a pointer under BriefItemRole; a row past the
// items carries none.
class ItemModel final : public QAbstractListModel
{
public:
    explicit ItemModel(QList<BriefItem> items, int extraRows = 0)
        : m_items(std::move(items))
        , m_extraRows(extraRows)
    {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_items.size()) + m_extraRows;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != BriefItemRole || index.row() >= m_items.size())
            return {};
        return QVariant::fromValue(&m_items.at(index.row()));
    }

private:
    QList<BriefItem> m_items;
    int m_extraRows;
};

BriefItem sampleItem()
{
    return BriefItem().copyWith({
        .title = u"新能源汽车出口同比增长三成"_s,
        .summary = u"海关数据显示，前四个月新能源汽车出口量同比增长约三成，欧洲与东南亚市场贡献最大。"_s,
        .keyPoints = QStringList{u"欧洲市场占比过半"_s},
        .sourceDomains = QStringList{u"customs.gov.cn"_s},
        .verificationStatus = u"verified"_s,
        .confidence = 0.82,
    });
}

struct PaintedCard
{
    QImage image;
    BriefCardLayout layout;
};

// Paints the item's card through the delegate into an image as tall as its row.
PaintedCard paintCard(const BriefItem &item, QStyle::State state, int width = 480)
{
    const ItemModel model({item});
    const BriefCardTile tile;
    QStyleOptionViewItem option;
    option.font = Theme::baseFont();
    option.state = state;
    BriefCardLayout layout(BriefCardContent(item), width, BriefCardFonts(option.font));
    option.rect = QRect(0, 0, width, layout.rowHeight());

    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ink(Ink::Page));
    QPainter painter(&image);
    tile.paint(&painter, option, model.index(0));
    painter.end();
    return {image, std::move(layout)};
}

// Pixels that differ from the card's white.
int inkPixels(const QImage &image, const QRect &rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y) != ink(Ink::Card))
                ++count;
    return count;
}

} // namespace

class BriefCardTileTest final : public QObject
{
    Q_OBJECT

private slots:
    void paintsWhiteRoundedCardWithLightBorder();
    void hoverAndFocusChangeTheCard();
    void paintsBadgesAndTextsWhereTheLayoutPutsThem();
    void listRowsTakeTheLayoutHeightAtTheViewportWidth();
    void rowWithoutItemTakesItsIndexWidgetHeight();
};

void BriefCardTileTest::paintsWhiteRoundedCardWithLightBorder()
{
    const auto [image, layout] = paintCard(sampleItem(), QStyle::State_Enabled);
    const int middle = layout.cardHeight() / 2;
    QCOMPARE(image.pixelColor(0, middle), ink(Ink::Border)); // left border
    QCOMPARE(image.pixelColor(479, middle), ink(Ink::Border)); // right border
    QCOMPARE(image.pixelColor(240, 0), ink(Ink::Border)); // top border
    QCOMPARE(image.pixelColor(240, layout.cardHeight() - 1), ink(Ink::Border)); // bottom border
    QCOMPARE(image.pixelColor(5, middle), ink(Ink::Card)); // inside, left of the text
    QCOMPARE(image.pixelColor(0, 0), ink(Ink::Page)); // the rounded corner is left out
    // The gap below the card belongs to the page.
    QCOMPARE(image.pixelColor(240, layout.cardHeight() + BriefCardLayout::rowGap / 2), ink(Ink::Page));
}

void BriefCardTileTest::hoverAndFocusChangeTheCard()
{
    const int middle = paintCard(sampleItem(), QStyle::State_Enabled).layout.cardHeight() / 2;
    const QImage hovered = paintCard(sampleItem(), QStyle::State_Enabled | QStyle::State_MouseOver).image;
    QVERIFY(hovered.pixelColor(5, middle) != ink(Ink::Card));
    QVERIFY(hovered.pixelColor(0, middle) != ink(Ink::Border));

    const QImage focused = paintCard(sampleItem(), QStyle::State_Enabled | QStyle::State_HasFocus).image;
    QCOMPARE(focused.pixelColor(0, middle), ink(Ink::FocusRing));
    QCOMPARE(focused.pixelColor(1, middle), ink(Ink::FocusRing));
}

void BriefCardTileTest::paintsBadgesAndTextsWhereTheLayoutPutsThem()
{
    const auto [image, layout] = paintCard(sampleItem(), QStyle::State_Enabled);

    // Verification chip first (the item is not important), outlined in green.
    const QRect chip = layout.chips().at(0).rect;
    QCOMPARE(layout.chips().at(0).look.text, u"已核实·多信源"_s);
    QCOMPARE(image.pixelColor(chip.left(), chip.center().y()), ink(Ink::Verified));
    QCOMPARE(image.pixelColor(layout.chips().at(1).rect.left(), chip.center().y()), ink(Ink::Border));

    // Every text block shows ink; the padding above the title stays blank.
    for (const auto &block : layout.texts())
        QVERIFY2(inkPixels(image, block.rect) > 0, qPrintable(block.text->text()));
    QCOMPARE(inkPixels(image, QRect(Theme::cardRadius, 2, 480 - 2 * Theme::cardRadius, BriefCardLayout::padding - 3)),
             0);

    // The divider above the sources line.
    QCOMPARE(image.pixelColor(240, layout.dividerY()), ink(Ink::Divider));
}

void BriefCardTileTest::listRowsTakeTheLayoutHeightAtTheViewportWidth()
{
    QList<BriefItem> items{sampleItem(), sampleItem().copyWith({.summary = u"短。"_s}), BriefItem()};
    ItemModel model(items);
    QListView view;
    BriefCardTile tile;
    view.setItemDelegate(&tile);
    view.setModel(&model);
    view.setResizeMode(QListView::Adjust);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.resize(520, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const int width = view.viewport()->width();
    const BriefCardFonts fonts(view.font());
    for (int row = 0; row < items.size(); ++row) {
        const QRect rect = view.visualRect(model.index(row));
        QCOMPARE(rect.width(), width);
        QCOMPARE(rect.height(), BriefCardLayout(BriefCardContent(items[row]), width, fonts).rowHeight());
    }

    // A narrower list measures its rows again.
    view.resize(360, 400);
    QTRY_COMPARE(view.visualRect(model.index(0)).height(),
                 BriefCardLayout(BriefCardContent(items[0]), view.viewport()->width(), fonts).rowHeight());
}

void BriefCardTileTest::rowWithoutItemTakesItsIndexWidgetHeight()
{
    ItemModel model({sampleItem()}, 1);
    QListView view;
    BriefCardTile tile;
    view.setItemDelegate(&tile);
    view.setModel(&model);
    view.resize(420, 600);
    auto *lead = new QLabel(u"今日日报里没有匹配的内容，今日日报里没有匹配的内容，今日日报里没有匹配的内容"_s);
    lead->setWordWrap(true);
    view.setIndexWidget(model.index(1), lead);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(view.visualRect(model.index(1)).height(), lead->heightForWidth(view.viewport()->width()));
}

QTEST_MAIN(BriefCardTileTest)
#include "tst_brief_card_tile.moc"
