#include "json_text.h"

#include "models/brief_filter.h"
#include "models/daily_brief.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Item 0 is a translated English item, 1 a Chinese one, 2 has empty fields and follows 1
// directly, so its text starts right where item 1's ends.
const QByteArray briefJson = R"({"sections": [{"items": [
    {"id": "0", "title": "Chip Shortage Eases", "summary": "Foundries add capacity",
     "title_zh": "芯片短缺缓解", "summary_zh": "晶圆厂扩产", "source_language": "en",
     "topics": ["半导体"], "key_points": ["TSMC output up"], "key_points_zh": ["台积电产量上升"],
     "impact": "Prices fall", "impact_zh": "价格下降", "sources": [{"domain": "reuters.com"}],
     "verification_status": "verified", "published_at": "2024-05-01T08:00:00Z"},
    {"id": "1", "title": "新能源汽车销量创新高", "summary": "比亚迪领跑", "topics": ["汽车", "Über"],
     "key_points": ["出口增长"], "sources": [{"domain": "xinhua.net"}]},
    {"id": "2", "title": "AI 芯片需求旺盛"}
]}]})";

} // namespace

class BriefFilterTest final : public QObject
{
    Q_OBJECT

private slots:
    void searchTextJoinsFieldsWithSingleSpaces();
    void filterMatchesOneContiguousLowerCasedPiece_data();
    void filterMatchesOneContiguousLowerCasedPiece();
    void emptyBriefPassesNothing();
};

void BriefFilterTest::searchTextJoinsFieldsWithSingleSpaces()
{
    const DailyBrief brief = DailyBrief::fromJson(jsonObject(briefJson));
    QCOMPARE(BriefFilter::searchText(brief.items().at(0)),
             u"chip shortage eases foundries add capacity 芯片短缺缓解 晶圆厂扩产 半导体 tsmc output up reuters.com"_s);
    // Empty fields still take their place between two spaces.
    QCOMPARE(BriefFilter::searchText(brief.items().at(2)), u"ai 芯片需求旺盛  ai 芯片需求旺盛 "_s);
}

void BriefFilterTest::filterMatchesOneContiguousLowerCasedPiece_data()
{
    QTest::addColumn<QString>("filterText");
    QTest::addColumn<QStringList>("expectedIds");
    const QStringList all{u"0"_s, u"1"_s, u"2"_s};
    const QStringList none;

    QTest::newRow("empty passes all") << QString() << all;
    QTest::newRow("spaces only pass all") << u"  \t "_s << all;
    QTest::newRow("trimmed, any letter case") << u"  Ai  "_s << QStringList{u"2"_s};
    QTest::newRow("upper-case query, mixed-case title") << u"CHIP SHORTAGE"_s << QStringList{u"0"_s};
    QTest::newRow("non-ASCII letters fold") << u"ÜBER"_s << QStringList{u"1"_s};
    QTest::newRow("Chinese display title") << u"芯片"_s << QStringList{u"0"_s, u"2"_s};
    QTest::newRow("topic") << u"半导体"_s << QStringList{u"0"_s};
    QTest::newRow("source-language key point") << u"tsmc output"_s << QStringList{u"0"_s};
    QTest::newRow("last field up to the item's end") << u"reuters.com"_s << QStringList{u"0"_s};
    QTest::newRow("source domain") << u"xinhua"_s << QStringList{u"1"_s};
    QTest::newRow("Chinese key points not searched") << u"台积电"_s << none;
    QTest::newRow("impact not searched") << u"prices fall"_s << none;
    QTest::newRow("Chinese impact not searched") << u"价格下降"_s << none;
    QTest::newRow("verification status not searched") << u"verified"_s << none;
    QTest::newRow("date not searched") << u"2024-05"_s << none;
    QTest::newRow("words apart do not match") << u"chip eases"_s << none;
    QTest::newRow("adjacent fields meet at one space") << u"eases foundries"_s << QStringList{u"0"_s};
    QTest::newRow("two spaces between fields") << u"eases  foundries"_s << none;
    QTest::newRow("never across two items") << u"xinhua.netai"_s << none;
    QTest::newRow("never across two items, rare tail") << u"netai 芯片需求旺盛"_s << none;
    QTest::newRow("rare character late in the query") << u"销量创新高"_s << QStringList{u"1"_s};
    QTest::newRow("inner query space kept") << u"芯片 需求"_s << none;
}

void BriefFilterTest::filterMatchesOneContiguousLowerCasedPiece()
{
    QFETCH(QString, filterText);
    QFETCH(QStringList, expectedIds);
    const BriefFilter filter(DailyBrief::fromJson(jsonObject(briefJson)));

    QStringList ids;
    for (const BriefItem &item : filter.filtered(filterText))
        ids.append(item.id());
    QCOMPARE(ids, expectedIds);

    QList<qsizetype> expectedIndexes;
    for (const QString &id : expectedIds)
        expectedIndexes.append(id.toLongLong());
    QCOMPARE(filter.matchingIndexes(filterText), expectedIndexes);
}

void BriefFilterTest::emptyBriefPassesNothing()
{
    QVERIFY(BriefFilter().filtered(u"ai"_s).isEmpty());
    QVERIFY(BriefFilter(DailyBrief()).filtered(QString()).isEmpty());
}

QTEST_GUILESS_MAIN(BriefFilterTest)
#include "tst_brief_filter.moc"
