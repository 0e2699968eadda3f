#include "style/theme.h"
#include "pages/brief/brief_card_layout.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(BriefItem)

namespace {

using Part = BriefCardLayout::Part;

const QString longChinese = u"国内多家晶圆厂宣布扩产计划，预计明年成熟制程产能提升约百分之十五，"
                            "下游汽车电子与工业控制客户的交期有望明显缩短，价格也将逐步回落。"_s;

BriefItem fullItem(const QString &summary = longChinese)
{
    return BriefItem().copyWith({
        .title = u"晶圆厂扩产：成熟制程产能明年提升，汽车芯片交期有望缩短"_s,
        .summary = summary,
        .keyPoints = QStringList{u"成熟制程产能提升约 15%"_s, longChinese},
        .impact = u"Lower prices for automotive MCUs over the next two quarters."_s,
        // An address with no place to break must still stay inside the card.
        .sourceDomains = QStringList{u"reuters.com"_s, u"a-very-long-domain-without-any-spaces.example.com/"
                                                       "path/segments/that/go/on/and/on/and/on"_s},
        .verificationStatus = u"verified"_s,
        .confidence = 0.9,
        .isImportant = true,
        .isRead = true,
        .sourceLanguage = u"en"_s,
        .sourceLanguageName = u"English (United States of America)"_s,
        .hasTranslation = true,
    });
}

BriefCardLayout layoutOf(const BriefItem &item, int width)
{
    return BriefCardLayout(BriefCardContent(item), width, BriefCardFonts(Theme::baseFont()));
}

QList<QRect> partRects(const BriefCardLayout &layout)
{
    QList<QRect> rects;
    for (const auto &block : layout.texts())
        rects.append(block.rect);
    for (const auto &chip : layout.chips())
        rects.append(chip.rect);
    return rects;
}

} // namespace

class BriefCardLayoutTest final : public QObject
{
    Q_OBJECT

private slots:
    void heightGrowsWithText();
    void partsStayInsideTheColumnWithoutOverlap_data();
    void partsStayInsideTheColumnWithoutOverlap();
    void partsComeInReadingOrder();
    void chipsWrapWithSixPixelsBetweenThem();
};

void BriefCardLayoutTest::heightGrowsWithText()
{
    const int shortCard = layoutOf(fullItem(u"短。"_s), 600).cardHeight();
    const int longCard = layoutOf(fullItem(longChinese + longChinese + longChinese), 600).cardHeight();
    QVERIFY2(longCard > shortCard, qPrintable(u"%1 <= %2"_s.arg(longCard).arg(shortCard)));
    // Narrower cards wrap into more lines.
    QVERIFY(layoutOf(fullItem(), 320).cardHeight() > layoutOf(fullItem(), 900).cardHeight());
    // Every key point adds height.
    const BriefItem fewer = fullItem().copyWith({.keyPoints = QStringList{u"一条"_s}});
    QVERIFY(layoutOf(fullItem(), 600).cardHeight() > layoutOf(fewer, 600).cardHeight());

    const BriefCardLayout layout = layoutOf(fullItem(), 600);
    QCOMPARE(layout.rowHeight(), layout.cardHeight() + BriefCardLayout::rowGap);
}

void BriefCardLayoutTest::partsStayInsideTheColumnWithoutOverlap_data()
{
    QTest::addColumn<BriefItem>("item");
    QTest::addColumn<int>("width");

    QTest::newRow("full, narrow") << fullItem() << 240;
    QTest::newRow("full, medium") << fullItem() << 480;
    QTest::newRow("full, wide") << fullItem() << 1072;
    QTest::newRow("defaults") << BriefItem() << 480;
}

void BriefCardLayoutTest::partsStayInsideTheColumnWithoutOverlap()
{
    QFETCH(BriefItem, item);
    QFETCH(int, width);
    const BriefCardLayout layout = layoutOf(item, width);

    const QRect column(BriefCardLayout::padding, BriefCardLayout::padding, width - 2 * BriefCardLayout::padding,
                       layout.cardHeight() - 2 * BriefCardLayout::padding);
    const QList<QRect> rects = partRects(layout);
    for (const QRect &rect : rects)
        QVERIFY2(
            column.contains(rect),
            qPrintable(
                u"%1,%2 %3x%4 outside the column"_s.arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())));
    for (qsizetype i = 0; i < rects.size(); ++i)
        for (qsizetype j = i + 1; j < rects.size(); ++j)
            QVERIFY2(!rects[i].intersects(rects[j]), qPrintable(u"parts %1 and %2 overlap"_s.arg(i).arg(j)));

    // Every wrapped line fits its box, the unbreakable address included.
    for (const auto &block : layout.texts()) {
        QVERIFY(block.text->lineCount() > 0 || block.text->text().isEmpty());
        for (int i = 0; i < block.text->lineCount(); ++i)
            QVERIFY2(block.text->lineAt(i).naturalTextWidth() <= block.rect.width() + 0.5,
                     qPrintable(block.text->text()));
    }

    // The divider lies between the last text above it and the sources line.
    const auto &sources = layout.texts().back();
    QCOMPARE(sources.part, Part::Sources);
    QVERIFY(layout.dividerY() < sources.rect.top());
    for (const auto &block : layout.texts())
        if (block.part != Part::Sources)
            QVERIFY(block.rect.bottom() < layout.dividerY());
}

void BriefCardLayoutTest::partsComeInReadingOrder()
{
    const BriefCardLayout layout = layoutOf(fullItem(), 600);
    QList<Part> parts;
    for (const auto &block : layout.texts())
        parts.append(block.part);
    QCOMPARE(parts, (QList<Part>{Part::Title, Part::ReadMark, Part::TranslationNote, Part::Summary, Part::Bullet,
                                 Part::KeyPoint, Part::Bullet, Part::KeyPoint, Part::Impact, Part::Sources}));

    const auto &title = layout.texts().at(0);
    const auto &readMark = layout.texts().at(1);
    // The read mark ends the title row at the column's right edge.
    QCOMPARE(readMark.rect.right(), 600 - BriefCardLayout::padding - 1);
    QVERIFY(readMark.rect.top() < title.rect.top() + title.text->lineAt(0).height());
    QCOMPARE(readMark.text->lineCount(), 1);
    QCOMPARE(layout.texts().at(4).text->lineCount(), 1); // the bullet
    // Chips sit between the translation note and the summary.
    QVERIFY(layout.chips().first().rect.top() > layout.texts().at(2).rect.bottom());
    QVERIFY(layout.chips().last().rect.bottom() < layout.texts().at(3).rect.top());
    // Key point text is indented past its bullet, also on its wrapped lines.
    QVERIFY(layout.texts().at(5).rect.left() > layout.texts().at(4).rect.right());
    QVERIFY(layout.texts().at(7).text->lineCount() > 1);
}

void BriefCardLayoutTest::chipsWrapWithSixPixelsBetweenThem()
{
    const BriefCardLayout wide = layoutOf(fullItem(), 1072);
    const BriefCardLayout narrow = layoutOf(fullItem(), 240);

    QStringList order;
    for (const auto &chip : narrow.chips())
        order.append(chip.look.text);
    QCOMPARE(order, (QStringList{u"重要"_s, u"已核实·多信源"_s, u"置信度 90%"_s,
                                 u"原文：English (United States of America)"_s}));

    // One row when there is room: equal tops, 6 pixels apart.
    for (qsizetype i = 1; i < wide.chips().size(); ++i) {
        QCOMPARE(wide.chips()[i].rect.top(), wide.chips()[0].rect.top());
        QCOMPARE(wide.chips()[i].rect.left() - wide.chips()[i - 1].rect.right() - 1, BriefCardLayout::chipSpacing);
    }
    // Wrapped when there is not: the next row starts 6 pixels below the previous one.
    const QRect last = narrow.chips().last().rect;
    const QRect previous = narrow.chips()[narrow.chips().size() - 2].rect;
    QCOMPARE(last.left(), BriefCardLayout::padding);
    QCOMPARE(last.top() - previous.bottom() - 1, BriefCardLayout::chipSpacing);
}

QTEST_MAIN(BriefCardLayoutTest)
#include "tst_brief_card_layout.moc"
