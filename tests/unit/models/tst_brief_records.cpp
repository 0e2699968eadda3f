#include "json_text.h"

#include "core/tidewell_exception.h"
#include "models/brief_item.h"
#include "models/daily_brief.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

// Failure messages show records as their JSON.
char *toString(const BriefItem &item)
{
    return qstrdup(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact).constData());
}

char *toString(const DailyBrief &brief)
{
    return qstrdup(QJsonDocument(brief.toJson()).toJson(QJsonDocument::Compact).constData());
}

namespace {

QStringList ids(const DailyBrief &brief)
{
    QStringList result;
    for (const BriefItem &item : brief.items())
        result.append(item.id());
    return result;
}

// Written with escaped slashes: moc reads "//" inside a raw string as a comment.
const QByteArray fullItem = R"({
    "id": "a1", "title": "Chip Shortage Eases", "summary": "Foundries add capacity",
    "key_points": ["TSMC output up", "Prices soften"], "impact": "Cheaper phones",
    "sources": [{"domain": "reuters.com", "url": "https:\/\/reuters.com/x"},
                {"domain": "ft.com", "url": "https:\/\/ft.com/y"}],
    "verification_status": "verified", "confidence": 0.85,
    "published_at": "2024-05-01T08:30:00Z", "topics": ["半导体", "供应链"],
    "is_important": true, "is_read": true, "source_language": "en",
    "source_language_name": "英语", "has_translation": true,
    "title_zh": "芯片短缺缓解", "summary_zh": "晶圆厂扩产", "key_points_zh": ["台积电产量上升"],
    "impact_zh": "手机更便宜",
    "entities": ["TSMC"], "weight": "high", "ad_suspicion": 0.1, "can_translate": true
})";

} // namespace

class BriefRecordsTest final : public QObject
{
    Q_OBJECT

private slots:
    void missingAndNullKeysTakeDefaults_data();
    void missingAndNullKeysTakeDefaults();
    void fullItemKeepsEveryField();
    void wrongJsonTypeFailsTheItem_data();
    void wrongJsonTypeFailsTheItem();
    void textListsNeverFail_data();
    void textListsNeverFail();
    void sourcesFilterDomainsAndUrlsSeparately();
    void shortDateKeepsTheBareDate_data();
    void shortDateKeepsTheBareDate();
    void displayRulesPreferNonEmptyChinese_data();
    void displayRulesPreferNonEmptyChinese();
    void itemRoundTripsThroughJson();
    void copyWithReplacesOnlyNamedFields();

    void sectionsFlattenInOrder();
    void briefCounts_data();
    void briefCounts();
    void wrongJsonTypeFailsTheBrief_data();
    void wrongJsonTypeFailsTheBrief();
    void briefRoundTripsThroughJson();
};

void BriefRecordsTest::missingAndNullKeysTakeDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("every key null") << QByteArray(R"({
        "id": null, "title": null, "summary": null, "key_points": null, "impact": null,
        "sources": null, "verification_status": null, "confidence": null, "published_at": null,
        "topics": null, "is_important": null, "is_read": null, "source_language": null,
        "source_language_name": null, "has_translation": null, "title_zh": null,
        "summary_zh": null, "key_points_zh": null, "impact_zh": null, "weight": null,
        "ad_suspicion": null, "can_translate": null})");
}

void BriefRecordsTest::missingAndNullKeysTakeDefaults()
{
    QFETCH(QByteArray, json);
    const BriefItem item = BriefItem::fromJson(jsonObject(json));
    QCOMPARE(item, BriefItem());
    QCOMPARE(item.verificationStatus(), QStringLiteral("pending"));
    QCOMPARE(item.sourceLanguage(), QStringLiteral("zh"));
    QCOMPARE(item.sourceLanguageName(), QStringLiteral("中文"));
    QCOMPARE(item.confidence(), 0.0);
    QVERIFY(!item.impact().has_value());
    QVERIFY(!item.titleZh().has_value());
    QVERIFY(item.id().isEmpty() && item.title().isEmpty() && item.publishedDate().isEmpty());
    QVERIFY(item.keyPoints().isEmpty() && item.topics().isEmpty() && item.sourceDomains().isEmpty());
    QVERIFY(!item.isImportant() && !item.isRead() && !item.hasTranslation() && !item.isForeign());
}

void BriefRecordsTest::fullItemKeepsEveryField()
{
    const BriefItem item = BriefItem::fromJson(jsonObject(fullItem));
    const BriefItem expected = BriefItem().copyWith({
        .id = u"a1"_s,
        .title = u"Chip Shortage Eases"_s,
        .summary = u"Foundries add capacity"_s,
        .keyPoints = QStringList{u"TSMC output up"_s, u"Prices soften"_s},
        .impact = u"Cheaper phones"_s,
        .sourceDomains = QStringList{u"reuters.com"_s, u"ft.com"_s},
        .sourceUrls = QStringList{u"https://reuters.com/x"_s, u"https://ft.com/y"_s},
        .verificationStatus = u"verified"_s,
        .confidence = 0.85,
        .publishedDate = u"2024-05-01"_s,
        .topics = QStringList{u"半导体"_s, u"供应链"_s},
        .isImportant = true,
        .isRead = true,
        .sourceLanguage = u"en"_s,
        .sourceLanguageName = u"英语"_s,
        .hasTranslation = true,
        .titleZh = u"芯片短缺缓解"_s,
        .summaryZh = u"晶圆厂扩产"_s,
        .keyPointsZh = QStringList{u"台积电产量上升"_s},
        .impactZh = u"手机更便宜"_s,
    });
    QCOMPARE(item, expected);
}

void BriefRecordsTest::wrongJsonTypeFailsTheItem_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("key");
    QTest::newRow("title as number") << QByteArray(R"({"title": 5})") << u"title"_s;
    QTest::newRow("impact as boolean") << QByteArray(R"({"impact": true})") << u"impact"_s;
    QTest::newRow("title_zh as array") << QByteArray(R"({"title_zh": ["x"]})") << u"title_zh"_s;
    QTest::newRow("confidence as text") << QByteArray(R"({"confidence": "0.9"})") << u"confidence"_s;
    QTest::newRow("is_read as number") << QByteArray(R"({"is_read": 1})") << u"is_read"_s;
    QTest::newRow("published_at as number") << QByteArray(R"({"published_at": 20240501})") << u"published_at"_s;
    QTest::newRow("sources as object") << QByteArray(R"({"sources": {"domain": "a.com"}})") << u"sources"_s;
    QTest::newRow("source domain as number") << QByteArray(R"({"sources": [{"domain": 1}]})") << u"domain"_s;
    QTest::newRow("weight as number") << QByteArray(R"({"weight": 3})") << u"weight"_s;
    QTest::newRow("ad_suspicion as text") << QByteArray(R"({"ad_suspicion": "low"})") << u"ad_suspicion"_s;
    QTest::newRow("can_translate as text") << QByteArray(R"({"can_translate": "yes"})") << u"can_translate"_s;
}

void BriefRecordsTest::wrongJsonTypeFailsTheItem()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, key);
    try {
        BriefItem::fromJson(jsonObject(json));
        QFAIL("no FormatException");
    } catch (const FormatException &error) {
        QVERIFY2(error.description().contains(u'"' + key + u'"'), qPrintable(error.description()));
    }
}

void BriefRecordsTest::textListsNeverFail_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("keyPoints");
    QTest::addColumn<QStringList>("topics");
    QTest::newRow("lists as text") << QByteArray(R"({"key_points": "one", "topics": "AI", "key_points_zh": "一"})")
                                   << QStringList() << QStringList();
    QTest::newRow("lists as objects") << QByteArray(R"({"key_points": {"a": 1}, "topics": 3})") << QStringList()
                                      << QStringList();
    QTest::newRow("mixed elements") << QByteArray(
        R"({"key_points": ["a", 1, null, "b", ["c"]], "topics": [true, "AI"]})")
                                    << QStringList{u"a"_s, u"b"_s} << QStringList{u"AI"_s};
    QTest::newRow("unkept entities of any type") << QByteArray(R"({"entities": 7})") << QStringList() << QStringList();
}

void BriefRecordsTest::textListsNeverFail()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, keyPoints);
    QFETCH(QStringList, topics);
    const BriefItem item = BriefItem::fromJson(jsonObject(json));
    QCOMPARE(item.keyPoints(), keyPoints);
    QCOMPARE(item.topics(), topics);
    QVERIFY(item.keyPointsZh().isEmpty());
}

void BriefRecordsTest::sourcesFilterDomainsAndUrlsSeparately()
{
    const BriefItem item = BriefItem::fromJson(jsonObject(R"({"sources": [
        {"url": "https:\/\/a.example/1"}, "stray text", 42, {"domain": "b.example"},
        {"domain": "", "url": ""}, {"domain": null, "url": "https:\/\/c.example/3"}]})"));
    QCOMPARE(item.sourceDomains(), QStringList{u"b.example"_s});
    QCOMPARE(item.sourceUrls(), (QStringList{u"https://a.example/1"_s, u"https://c.example/3"_s}));
}

void BriefRecordsTest::shortDateKeepsTheBareDate_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << false << QString() << QString();
    QTest::newRow("date and time") << true << u"2024-05-01T08:30:00+08:00"_s << u"2024-05-01"_s;
    QTest::newRow("exactly ten") << true << u"2024-05-01"_s << u"2024-05-01"_s;
    QTest::newRow("eight characters") << true << u"20240501"_s << QString();
    QTest::newRow("empty") << true << QString() << QString();
}

void BriefRecordsTest::shortDateKeepsTheBareDate()
{
    QFETCH(bool, present);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(BriefItem::shortDate(present ? std::optional(text) : std::nullopt), expected);
    if (present) {
        const BriefItem item = BriefItem::fromJson(QJsonObject{{u"published_at"_s, text}});
        QCOMPARE(item.publishedDate(), expected);
    }
}

void BriefRecordsTest::displayRulesPreferNonEmptyChinese_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("keyPoints");
    QTest::addColumn<QString>("impact");
    QTest::addColumn<bool>("foreign");

    QTest::newRow("chinese item without variants")
        << QByteArray(R"({"title": "标题", "summary": "摘要", "key_points": ["要点"], "impact": "影响"})") << u"标题"_s
        << u"摘要"_s << QStringList{u"要点"_s} << u"影响"_s << false;
    QTest::newRow("translated item") << QByteArray(fullItem) << u"芯片短缺缓解"_s << u"晶圆厂扩产"_s
                                     << QStringList{u"台积电产量上升"_s} << u"手机更便宜"_s << true;
    QTest::newRow("empty variants fall back")
        << QByteArray(R"({"title": "T", "summary": "S", "key_points": ["K"], "impact": "I",
                          "title_zh": "", "summary_zh": "", "key_points_zh": [], "impact_zh": "",
                          "has_translation": true, "source_language": "en"})")
        << u"T"_s << u"S"_s << QStringList{u"K"_s} << u"I"_s << true;
    QTest::newRow("variants shown without translation flag")
        << QByteArray(R"({"title": "T", "title_zh": "中", "summary_zh": "文", "key_points_zh": ["点"],
                          "impact_zh": "响", "has_translation": false})")
        << u"中"_s << u"文"_s << QStringList{u"点"_s} << u"响"_s << false;
    QTest::newRow("no impact at all") << QByteArray(R"({"impact_zh": ""})") << QString() << QString() << QStringList()
                                      << QString() << false;
    QTest::newRow("capital ZH is foreign")
        << QByteArray(R"({"source_language": "ZH"})") << QString() << QString() << QStringList() << QString() << true;
    QTest::newRow("empty language is foreign")
        << QByteArray(R"({"source_language": ""})") << QString() << QString() << QStringList() << QString() << true;
}

void BriefRecordsTest::displayRulesPreferNonEmptyChinese()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, title);
    QFETCH(QString, summary);
    QFETCH(QStringList, keyPoints);
    QFETCH(QString, impact);
    QFETCH(bool, foreign);
    const BriefItem item = BriefItem::fromJson(jsonObject(json));
    QCOMPARE(item.displayTitle(), title);
    QCOMPARE(item.displaySummary(), summary);
    QCOMPARE(item.displayKeyPoints(), keyPoints);
    QCOMPARE(item.displayImpact(), impact);
    QCOMPARE(item.isForeign(), foreign);
}

void BriefRecordsTest::itemRoundTripsThroughJson()
{
    const BriefItem item = BriefItem::fromJson(jsonObject(fullItem));
    QCOMPARE(BriefItem::fromJson(item.toJson()), item);
    // Unequal source lists must come back unchanged too.
    const BriefItem uneven = item.copyWith({.sourceDomains = QStringList{u"only.example"_s}});
    QCOMPARE(BriefItem::fromJson(uneven.toJson()), uneven);
    QCOMPARE(BriefItem::fromJson(BriefItem().toJson()), BriefItem());
}

void BriefRecordsTest::copyWithReplacesOnlyNamedFields()
{
    const BriefItem item = BriefItem::fromJson(jsonObject(fullItem));
    const BriefItem read = item.copyWith({.isRead = false, .impactZh = QString()});
    QVERIFY(!read.isRead());
    QCOMPARE(read.displayImpact(), u"Cheaper phones"_s);
    QCOMPARE(read.copyWith({.isRead = true, .impactZh = item.impactZh()}), item);
    QVERIFY(item.isRead());
}

void BriefRecordsTest::sectionsFlattenInOrder()
{
    const DailyBrief brief = DailyBrief::fromJson(jsonObject(R"({
        "brief_date": "2024-05-01", "personalized": true, "disclaimer": "仅供参考",
        "subscribed_topics": ["AI"],
        "sections": [
            {"title": "A", "items": [{"id": "1"}, "stray", {"id": "2"}, 3, {"id": "3"}]},
            "not a section", 7, {"title": "no items"}, {"items": null},
            {"items": [{"id": "4"}, {"id": "5"}]}
        ]})"));
    QCOMPARE(ids(brief), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    QCOMPARE(brief.briefDate(), u"2024-05-01"_s);
    QVERIFY(brief.personalized());
    QCOMPARE(brief.disclaimer(), u"仅供参考"_s);
}

void BriefRecordsTest::briefCounts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("items");
    QTest::addColumn<qint64>("itemCount");
    QTest::addColumn<qint64>("verifiedCount");

    const QByteArray tenItems = R"([{"items": [{},{},{},{},{},{},{},{},{},{}]}])";
    QTest::newRow("no sections") << QByteArray("{}") << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("no stats counts the items")
        << QByteArray(R"({"sections": )" + tenItems + "}") << qint64(10) << qint64(10) << qint64(0);
    QTest::newRow("null stats") << QByteArray(R"({"stats": null, "sections": )" + tenItems + "}") << qint64(10)
                                << qint64(10) << qint64(0);
    QTest::newRow("backend count wins") << QByteArray(
        R"({"stats": {"item_count": 12, "verified_count": 4, "source_count": 30}, "sections": )" + tenItems + "}")
                                        << qint64(10) << qint64(12) << qint64(4);
    QTest::newRow("fractions cut toward zero")
        << QByteArray(R"({"stats": {"item_count": 7.9, "verified_count": -2.7}})") << qint64(0) << qint64(7)
        << qint64(-2);
    QTest::newRow("huge count clamps") << QByteArray(
        R"({"stats": {"item_count": 1e30, "verified_count": 9007199254740993}})")
                                       << qint64(0) << std::numeric_limits<qint64>::max() << qint64(9007199254740993);
}

void BriefRecordsTest::briefCounts()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, items);
    QFETCH(qint64, itemCount);
    QFETCH(qint64, verifiedCount);
    const DailyBrief brief = DailyBrief::fromJson(jsonObject(json));
    QCOMPARE(qint64(brief.items().size()), items);
    QCOMPARE(brief.isEmpty(), items == 0);
    QCOMPARE(brief.itemCount(), itemCount);
    QCOMPARE(brief.verifiedCount(), verifiedCount);
}

void BriefRecordsTest::wrongJsonTypeFailsTheBrief_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("brief_date as number") << QByteArray(R"({"brief_date": 20240501})");
    QTest::newRow("sections as object") << QByteArray(R"({"sections": {"items": []}})");
    QTest::newRow("section items as text") << QByteArray(R"({"sections": [{"items": "none"}]})");
    QTest::newRow("stats as array") << QByteArray(R"({"stats": [1]})");
    QTest::newRow("item_count as text") << QByteArray(R"({"stats": {"item_count": "12"}})");
    QTest::newRow("source_count as text") << QByteArray(R"({"stats": {"source_count": "many"}})");
    QTest::newRow("personalized as number") << QByteArray(R"({"personalized": 1})");
    QTest::newRow("one item's title as number")
        << QByteArray(R"({"sections": [{"items": [{"title": "ok"}, {"title": 5}]}]})");
}

void BriefRecordsTest::wrongJsonTypeFailsTheBrief()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(FormatException, DailyBrief::fromJson(jsonObject(json)));
}

void BriefRecordsTest::briefRoundTripsThroughJson()
{
    const BriefItem item = BriefItem::fromJson(jsonObject(fullItem));
    const DailyBrief brief = DailyBrief().copyWith({
        .briefDate = u"2024-05-01"_s,
        .items = QList<BriefItem>{item, BriefItem(), item.copyWith({.id = u"a2"_s})},
        .itemCount = 12,
        .verifiedCount = 3,
        .personalized = true,
        .disclaimer = u"仅供参考"_s,
    });
    QCOMPARE(DailyBrief::fromJson(brief.toJson()), brief);
    QCOMPARE(DailyBrief::fromJson(DailyBrief().toJson()), DailyBrief());
}

QTEST_GUILESS_MAIN(BriefRecordsTest)
#include "tst_brief_records.moc"
