#include "json_text.h"

#include "core/tidewell_exception.h"
#include "models/search_result.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

QByteArray hitsJson(int count, int firstId = 0)
{
    QByteArray json = "[";
    for (int i = 0; i < count; ++i)
        json += (i ? ",{\"id\":\"" : "{\"id\":\"") + QByteArray::number(firstId + i) + "\"}";
    return json + "]";
}

} // namespace

class SearchModelsTest final : public QObject
{
    Q_OBJECT

private slots:
    void hitReadsEveryFieldWithDefaults();
    void displayDateCutsOnlyLongTexts_data();
    void displayDateCutsOnlyLongTexts();
    void pageTotalsAndTruncation_data();
    void pageTotalsAndTruncation();
    void wrongJsonTypeFails_data();
    void wrongJsonTypeFails();
    void resultRoundTripsThroughJson();
};

void SearchModelsTest::hitReadsEveryFieldWithDefaults()
{
    QCOMPARE(SearchHit::fromJson(jsonObject(R"({"id": null, "title": null})")), SearchHit());
    const SearchHit hit = SearchHit::fromJson(jsonObject(R"({"id": "h1", "title": "芯片", "summary": "摘要",
        "source_name": "新华社", "url": "https:\/\/x.example/a", "published_at": "2024-05-01 08:00", "score": 3})"));
    QCOMPARE(hit, SearchHit().copyWith({.id = u"h1"_s,
                                        .title = u"芯片"_s,
                                        .summary = u"摘要"_s,
                                        .sourceName = u"新华社"_s,
                                        .url = u"https://x.example/a"_s,
                                        .publishedAt = u"2024-05-01 08:00"_s}));
}

void SearchModelsTest::displayDateCutsOnlyLongTexts_data()
{
    QTest::addColumn<QString>("publishedAt");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("short text kept") << u"2024-5-1"_s << u"2024-5-1"_s;
    QTest::newRow("date and time") << u"2024-05-01T08:00:00Z"_s << u"2024-05-01"_s;
}

void SearchModelsTest::displayDateCutsOnlyLongTexts()
{
    QFETCH(QString, publishedAt);
    QFETCH(QString, expected);
    QCOMPARE(SearchHit().copyWith({.publishedAt = publishedAt}).displayDate(), expected);
}

void SearchModelsTest::pageTotalsAndTruncation_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("requestedOffset");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<bool>("truncated");

    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append(QString::number(i));
    QTest::newRow("full first page without total or offset")
        << QByteArray(R"({"hits": )" + hitsJson(20) + "}") << qint64(0) << twenty << qint64(20) << true;
    QTest::newRow("empty second page without total")
        << QByteArray(R"({"hits": []})") << qint64(20) << QStringList() << qint64(20) << false;
    QTest::newRow("no hits key") << QByteArray("{}") << qint64(0) << QStringList() << qint64(0) << false;
    QTest::newRow("offset from the answer") << QByteArray(R"({"hits": )" + hitsJson(2) + R"(, "offset": 40.6})")
                                            << qint64(20) << QStringList{u"0"_s, u"1"_s} << qint64(42) << false;
    QTest::newRow("answer's total and truncated win")
        << QByteArray(R"({"hits": )" + hitsJson(3) + R"(, "total": 99.9, "truncated": true})") << qint64(0)
        << QStringList{u"0"_s, u"1"_s, u"2"_s} << qint64(99) << true;
    QTest::newRow("truncated false on a full page")
        << QByteArray(R"({"hits": )" + hitsJson(20) + R"(, "truncated": false, "total": null})") << qint64(0) << twenty
        << qint64(20) << false;
    QTest::newRow("an offset at the end of the range saturates")
        << QByteArray(R"({"hits": )" + hitsJson(2) + "}") << std::numeric_limits<qint64>::max() - 1
        << QStringList{u"0"_s, u"1"_s} << std::numeric_limits<qint64>::max() << false;
    QTest::newRow("non-object hits skipped") << QByteArray(R"({"hits": ["x", {"id": "a"}, 3, null, {"id": "b"}]})")
                                             << qint64(0) << QStringList{u"a"_s, u"b"_s} << qint64(2) << false;
}

void SearchModelsTest::pageTotalsAndTruncation()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, requestedOffset);
    QFETCH(QStringList, ids);
    QFETCH(qint64, total);
    QFETCH(bool, truncated);
    const SearchResult result = SearchResult::fromJson(jsonObject(json), requestedOffset);
    QStringList hitIds;
    for (const SearchHit &hit : result.hits())
        hitIds.append(hit.id());
    QCOMPARE(hitIds, ids);
    QCOMPARE(result.total(), total);
    QCOMPARE(result.truncated(), truncated);
}

void SearchModelsTest::wrongJsonTypeFails_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("hits as object") << QByteArray(R"({"hits": {}})");
    QTest::newRow("total as text") << QByteArray(R"({"total": "20"})");
    QTest::newRow("offset as text") << QByteArray(R"({"offset": "0"})");
    QTest::newRow("truncated as number") << QByteArray(R"({"truncated": 1})");
    QTest::newRow("hit title as number") << QByteArray(R"({"hits": [{"title": 1}]})");
    QTest::newRow("hit url as object") << QByteArray(R"({"hits": [{"url": {}}]})");
}

void SearchModelsTest::wrongJsonTypeFails()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(FormatException, SearchResult::fromJson(jsonObject(json), 0));
}

void SearchModelsTest::resultRoundTripsThroughJson()
{
    const SearchHit hit = SearchHit().copyWith({.id = u"h"_s, .title = u"标题"_s, .publishedAt = u"2024"_s});
    const SearchResult result(QList<SearchHit>{hit, SearchHit()}, 57, true);
    QCOMPARE(SearchResult::fromJson(result.toJson(), 40), result);
    QCOMPARE(result.copyWith({.truncated = false}), SearchResult(result.hits(), 57, false));
}

QTEST_GUILESS_MAIN(SearchModelsTest)
#include "tst_search_models.moc"
