#include "json_text.h"

#include "core/tidewell_exception.h"
#include "models/history_summary.h"

#include <QTest>

using namespace Qt::StringLiterals;

char *toString(const HistorySummary &summary)
{
    return qstrdup(QJsonDocument(summary.toJson()).toJson(QJsonDocument::Compact).constData());
}

class HistoryModelsTest final : public QObject
{
    Q_OBJECT

private slots:
    void missingAndNullKeysTakeDefaults_data();
    void missingAndNullKeysTakeDefaults();
    void fullSummaryKeepsEveryField();
    void wrongJsonTypeFails_data();
    void wrongJsonTypeFails();
    void summaryRoundTripsThroughJson();
};

void HistoryModelsTest::missingAndNullKeysTakeDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("every key null") << QByteArray(R"({"start_date": null, "end_date": null,
        "window_days": null, "headline": null, "key_points": null, "method": null, "days": null,
        "active_days": null, "item_count": null, "important_count": null})");
}

void HistoryModelsTest::missingAndNullKeysTakeDefaults()
{
    QFETCH(QByteArray, json);
    const HistorySummary summary = HistorySummary::fromJson(jsonObject(json));
    QCOMPARE(summary, HistorySummary());
    QCOMPARE(summary.windowDays(), 30);
    QCOMPARE(summary.method(), u"rule-based"_s);
    QVERIFY(summary.startDate().isEmpty() && summary.endDate().isEmpty() && summary.headline().isEmpty());
    QVERIFY(summary.keyPoints().isEmpty());
    QVERIFY(!summary.hasContent());

    const HistoryDay day = HistoryDay::fromJson(jsonObject(R"({"date": null, "item_count": null,
        "important_count": null, "top_items": null})"));
    QCOMPARE(day, HistoryDay());
    QCOMPARE(day.itemCount(), 0);
    QCOMPARE(HistoryTopItem::fromJson(jsonObject(R"({"title": null, "is_important": null})")), HistoryTopItem());
}

void HistoryModelsTest::fullSummaryKeepsEveryField()
{
    const HistorySummary summary = HistorySummary::fromJson(jsonObject(R"({
        "start_date": "2024-04-02", "end_date": "2024-05-01", "window_days": 7.9,
        "headline": "本周芯片话题最热", "key_points": ["要点一", 3, null, "要点二"], "method": "llm",
        "active_days": 20, "item_count": 300, "important_count": 12,
        "days": [
            {"date": "2024-05-01", "item_count": 12.5, "important_count": 2,
             "top_items": [{"title": "芯片", "is_important": true, "id": "x", "weight": "high",
                            "verification_status": "verified", "confidence": 0.9},
                           "stray", {"title": "汽车"}]},
            42, "not a day",
            {"date": "2024-04-30"}
        ]})"));

    QCOMPARE(summary.windowDays(), 7);
    QCOMPARE(summary.keyPoints(), (QStringList{u"要点一"_s, u"要点二"_s}));
    QCOMPARE(summary.method(), u"llm"_s);
    QVERIFY(summary.hasContent());
    QCOMPARE(summary.days().size(), 2);
    const HistoryDay &first = summary.days().at(0);
    QCOMPARE(first.date(), u"2024-05-01"_s);
    QCOMPARE(first.itemCount(), 12);
    QCOMPARE(first.importantCount(), 2);
    QCOMPARE(first.topItems(),
             (QList<HistoryTopItem>{HistoryTopItem().copyWith({.title = u"芯片"_s, .isImportant = true}),
                                    HistoryTopItem().copyWith({.title = u"汽车"_s})}));
    QCOMPARE(summary.days().at(1), HistoryDay().copyWith({.date = u"2024-04-30"_s}));
}

void HistoryModelsTest::wrongJsonTypeFails_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("key_points as text") << QByteArray(R"({"key_points": "要点"})");
    QTest::newRow("headline as number") << QByteArray(R"({"headline": 1})");
    QTest::newRow("window_days as text") << QByteArray(R"({"window_days": "30"})");
    QTest::newRow("days as object") << QByteArray(R"({"days": {}})");
    QTest::newRow("active_days as text") << QByteArray(R"({"active_days": "20"})");
    QTest::newRow("important_count as boolean") << QByteArray(R"({"important_count": true})");
    QTest::newRow("day date as number") << QByteArray(R"({"days": [{"date": 20240501}]})");
    QTest::newRow("day top_items as object") << QByteArray(R"({"days": [{"top_items": {}}]})");
    QTest::newRow("top item is_important as text")
        << QByteArray(R"({"days": [{"top_items": [{"is_important": "yes"}]}]})");
    QTest::newRow("top item id as number") << QByteArray(R"({"days": [{"top_items": [{"id": 7}]}]})");
    QTest::newRow("top item confidence as text")
        << QByteArray(R"({"days": [{"top_items": [{"confidence": "high"}]}]})");
}

void HistoryModelsTest::wrongJsonTypeFails()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(FormatException, HistorySummary::fromJson(jsonObject(json)));
}

void HistoryModelsTest::summaryRoundTripsThroughJson()
{
    const HistoryDay day = HistoryDay().copyWith({
        .date = u"2024-05-01"_s,
        .itemCount = 12,
        .importantCount = 2,
        .topItems = QList<HistoryTopItem>{HistoryTopItem().copyWith({.title = u"芯片"_s, .isImportant = true})},
    });
    const HistorySummary summary = HistorySummary().copyWith({
        .startDate = u"2024-04-02"_s,
        .endDate = u"2024-05-01"_s,
        .windowDays = 7,
        .headline = u"标题"_s,
        .keyPoints = QStringList{u"一"_s},
        .method = u"llm"_s,
        .days = QList<HistoryDay>{day, HistoryDay()},
    });
    QCOMPARE(HistorySummary::fromJson(summary.toJson()), summary);
}

QTEST_GUILESS_MAIN(HistoryModelsTest)
#include "tst_history_models.moc"
