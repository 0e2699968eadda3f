#include "json_text.h"

#include "core/tidewell_exception.h"
#include "models/topic_item.h"
#include "models/topic_preset_bundle.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TopicModelsTest final : public QObject
{
    Q_OBJECT

private slots:
    void topicReadsWithDefaults_data();
    void topicReadsWithDefaults();
    void topicWrongJsonTypeFails_data();
    void topicWrongJsonTypeFails();
    void presetBundleReads_data();
    void presetBundleReads();
    void presetBundleWrongJsonTypeFails_data();
    void presetBundleWrongJsonTypeFails();
    void recordsRoundTripThroughJson();
};

void TopicModelsTest::topicReadsWithDefaults_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<TopicItem>("expected");

    QTest::newRow("empty object reads as an enabled custom topic") << QByteArray("{}") << TopicItem();
    QTest::newRow("null keys") << QByteArray(R"({"id": null, "name": null, "keywords": null,
        "is_preset": null, "enabled": null, "description": null})")
                               << TopicItem();
    QTest::newRow("full topic") << QByteArray(
        R"({"id": "t1", "name": "新能源", "keywords": ["电池", "光伏"], "is_preset": true,
                          "enabled": false, "description": "行业预设"})")
                                << TopicItem().copyWith({.id = u"t1"_s,
                                                         .name = u"新能源"_s,
                                                         .keywords = QStringList{u"电池"_s, u"光伏"_s},
                                                         .isPreset = true,
                                                         .enabled = false,
                                                         .description = u"行业预设"_s});
    QTest::newRow("keywords as text") << QByteArray(R"({"keywords": "电池"})") << TopicItem();
    QTest::newRow("keywords with a number and a null") << QByteArray(R"({"keywords": ["电池", 3, null]})")
                                                       << TopicItem().copyWith({.keywords = QStringList{u"电池"_s}});
}

void TopicModelsTest::topicReadsWithDefaults()
{
    QFETCH(QByteArray, json);
    QFETCH(TopicItem, expected);
    const TopicItem topic = TopicItem::fromJson(jsonObject(json));
    QCOMPARE(topic, expected);
}

void TopicModelsTest::topicWrongJsonTypeFails_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("id as number") << QByteArray(R"({"id": 7})");
    QTest::newRow("name as array") << QByteArray(R"({"name": []})");
    QTest::newRow("enabled as text") << QByteArray(R"({"enabled": "true"})");
    QTest::newRow("is_preset as number") << QByteArray(R"({"is_preset": 0})");
    QTest::newRow("description as object") << QByteArray(R"({"description": {}})");
}

void TopicModelsTest::topicWrongJsonTypeFails()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(FormatException, TopicItem::fromJson(jsonObject(json)));
}

void TopicModelsTest::presetBundleReads_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<qint64>("maxTopics");

    QTest::newRow("empty object") << QByteArray("{}") << QStringList() << qint64(20);
    QTest::newRow("null presets and limit")
        << QByteArray(R"({"presets": null, "max_topics": null})") << QStringList() << qint64(20);
    QTest::newRow("whole-number double") << QByteArray(R"({"max_topics": 30.0})") << QStringList() << qint64(30);
    QTest::newRow("fraction cut") << QByteArray(R"({"max_topics": 20.9})") << QStringList() << qint64(20);
    QTest::newRow("presets in order, non-objects skipped")
        << QByteArray(R"({"presets": [{"key": "ev", "name": "新能源", "keywords": ["电池"]}, "x", 1,
                                      {"key": "chip", "name": "半导体"}],
                          "subscribed_keys": ["ev"], "max_topics": 10})")
        << QStringList{u"ev"_s, u"chip"_s} << qint64(10);
}

void TopicModelsTest::presetBundleReads()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, keys);
    QFETCH(qint64, maxTopics);
    const PresetBundle bundle = PresetBundle::fromJson(jsonObject(json));
    QStringList presetKeys;
    for (const PresetIndustryItem &preset : bundle.presets())
        presetKeys.append(preset.key());
    QCOMPARE(presetKeys, keys);
    QCOMPARE(bundle.maxTopics(), maxTopics);
}

void TopicModelsTest::presetBundleWrongJsonTypeFails_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("presets as object") << QByteArray(R"({"presets": {"key": "ev"}})");
    QTest::newRow("max_topics as text") << QByteArray(R"({"max_topics": "20"})");
    QTest::newRow("preset name as number") << QByteArray(R"({"presets": [{"name": 1}]})");
    QTest::newRow("preset key as boolean") << QByteArray(R"({"presets": [{"key": true}]})");
}

void TopicModelsTest::presetBundleWrongJsonTypeFails()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(FormatException, PresetBundle::fromJson(jsonObject(json)));
}

void TopicModelsTest::recordsRoundTripThroughJson()
{
    const TopicItem topic = TopicItem().copyWith(
        {.id = u"t"_s, .name = u"芯片"_s, .keywords = QStringList{u"a"_s}, .enabled = false, .description = QString()});
    QCOMPARE(TopicItem::fromJson(topic.toJson()), topic);
    QCOMPARE(TopicItem::fromJson(TopicItem().toJson()), TopicItem());

    const PresetBundle bundle = PresetBundle().copyWith({
        .presets = QList<PresetIndustryItem>{PresetIndustryItem().copyWith({.key = u"ev"_s, .name = u"新能源"_s})},
        .maxTopics = 5,
    });
    QCOMPARE(PresetBundle::fromJson(bundle.toJson()), bundle);
}

QTEST_GUILESS_MAIN(TopicModelsTest)
#include "tst_topic_models.moc"
