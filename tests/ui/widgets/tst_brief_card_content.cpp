#include "widgets/brief_card_content.h"
#include "pages/brief/brief_card_tile.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(BriefItem)

namespace {

// A translated English item carrying both language variants of every text.
BriefItem translatedItem()
{
    return BriefItem().copyWith({
        .id = u"a1"_s,
        .title = u"Chip Shortage Eases"_s,
        .summary = u"Foundries add capacity."_s,
        .keyPoints = QStringList{u"TSMC output up"_s},
        .impact = u"Prices fall"_s,
        .sourceDomains = QStringList{u"reuters.com"_s, u"ft.com"_s},
        .verificationStatus = u"single_source"_s,
        .confidence = 0.62,
        .publishedDate = u"2024-05-01"_s,
        .topics = QStringList{u"半导体"_s},
        .isImportant = true,
        .isRead = true,
        .sourceLanguage = u"en"_s,
        .sourceLanguageName = u"英文"_s,
        .hasTranslation = true,
        .titleZh = u"芯片短缺缓解"_s,
        .summaryZh = u"晶圆厂扩产。"_s,
        .keyPointsZh = QStringList{u"台积电产量上升"_s, u"交期缩短"_s},
        .impactZh = u"价格下降"_s,
    });
}

} // namespace

class BriefCardContentTest final : public QObject
{
    Q_OBJECT

private slots:
    void translatedItemShowsChineseTextsButImpactAsReceived();
    void optionalPartsFollowTheirFlags_data();
    void optionalPartsFollowTheirFlags();
    void accessibleTextReadsTheWholeCardInOrder();
    void accessibleTextSaysAnUnreadCardIsUnread();
    void accessibleDescriptionExplainsTheBadges();
};

void BriefCardContentTest::translatedItemShowsChineseTextsButImpactAsReceived()
{
    const BriefCardContent content(translatedItem());
    QCOMPARE(content.title, u"芯片短缺缓解"_s);
    QCOMPARE(content.summary, u"晶圆厂扩产。"_s);
    QCOMPARE(content.keyPoints, (QStringList{u"台积电产量上升"_s, u"交期缩短"_s}));
    // The card keeps the impact as received; the detail dialog shows the Chinese one.
    QCOMPARE(content.impactLine, u"影响分析：Prices fall"_s);
    QCOMPARE(content.sourcesLine, u"信源：reuters.com / ft.com"_s);
}

void BriefCardContentTest::optionalPartsFollowTheirFlags_data()
{
    QTest::addColumn<BriefItem>("item");
    QTest::addColumn<QString>("readMark");
    QTest::addColumn<QString>("translationNote");
    QTest::addColumn<QString>("impactLine");
    QTest::addColumn<QString>("sourcesLine");

    QTest::newRow("defaults") << BriefItem() << QString() << QString() << QString() << u"信源："_s;
    QTest::newRow("read, translated") << BriefItem().copyWith({.isRead = true, .hasTranslation = true}) << u"已读"_s
                                      << u"机器翻译 · 原文保留"_s << QString() << u"信源："_s;
    QTest::newRow("empty impact shows no line")
        << BriefItem().copyWith({.impact = QString()}) << QString() << QString() << QString() << u"信源："_s;
    QTest::newRow("only a Chinese impact shows no line")
        << BriefItem().copyWith({.impactZh = u"价格下降"_s}) << QString() << QString() << QString() << u"信源："_s;
    QTest::newRow("one source") << BriefItem().copyWith({.sourceDomains = QStringList{u"xinhua.net"_s}}) << QString()
                                << QString() << QString() << u"信源：xinhua.net"_s;
}

void BriefCardContentTest::optionalPartsFollowTheirFlags()
{
    QFETCH(BriefItem, item);
    const BriefCardContent content(item);
    QTEST(content.readMark, "readMark");
    QTEST(content.translationNote, "translationNote");
    QTEST(content.impactLine, "impactLine");
    QTEST(content.sourcesLine, "sourcesLine");
}

void BriefCardContentTest::accessibleTextReadsTheWholeCardInOrder()
{
    // Neither the date nor the topics are on the card, so a screen reader does not hear them.
    QCOMPARE(BriefCardTile::accessibleText(translatedItem()),
             u"芯片短缺缓解\n已读\n机器翻译 · 原文保留\n重要\n单信源·待复核\n置信度 62%\n原文：英文\n晶圆厂扩产。\n"
             "• 台积电产量上升\n• 交期缩短\n影响分析：Prices fall\n信源：reuters.com / ft.com"_s);
}

void BriefCardContentTest::accessibleTextSaysAnUnreadCardIsUnread()
{
    const BriefItem unread = translatedItem().copyWith({.isRead = false, .hasTranslation = false});
    const QStringList lines = BriefCardTile::accessibleText(unread).split(u'\n');
    QCOMPARE(lines.mid(0, 3), (QStringList{u"芯片短缺缓解"_s, u"未读"_s, u"重要"_s}));
    QVERIFY(!lines.contains(u"已读"_s));
}

void BriefCardContentTest::accessibleDescriptionExplainsTheBadges()
{
    // The badges that mean more than they say; the source language says all it means.
    QCOMPARE(BriefCardContent(translatedItem()).accessibleDescription(),
             u"重要：这条消息影响面大，建议优先阅读。\n"
             "单信源·待复核：目前只有一个信源报道，还没有其他来源印证。\n"
             "置信度：对这条消息准确程度的估计，越高越可信。当前为中等置信度，部分细节有待印证。"_s);
}

QTEST_MAIN(BriefCardContentTest)
#include "tst_brief_card_content.moc"
