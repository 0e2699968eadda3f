// The content endpoints: daily briefs over the 31-day window, personal order and read marks,
// the history summary and the archive search.
#include "backend_harness.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>
#include <QUrl>

namespace {
const QString api = QStringLiteral("/api/v1");
const QSet<QString> statuses = {"verified", "single_source", "suspicious", "pending"};

QList<QJsonObject> items(const Reply &brief)
{
    QList<QJsonObject> result;
    for (const QJsonValue &section : brief.object().value("sections").toArray())
        for (const QJsonValue &item : section.toObject().value("items").toArray())
            result.append(item.toObject());
    return result;
}

QString searchPath(const QString &query, int offset, int limit = 20)
{
    return api + "/search?q=" + QString::fromLatin1(QUrl::toPercentEncoding(query)) + "&limit=" + QString::number(limit)
           + "&offset=" + QString::number(offset);
}
} // namespace

class BackendContentTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void todaysBriefIsCompleteAndConsistent();
    void everyDayOfTheWindowHasABrief();
    void daysOutsideTheArchiveAreEmpty();
    void enabledTopicsPersonaliseTheOrder();
    void readMarksShowInTheNextBrief();
    void historyCoversTheWindowDayByDay();
    void searchLooksIntoTranslationsIgnoringCase_data();
    void searchLooksIntoTranslationsIgnoringCase();
    void searchPagesThroughEveryHitOnce();

private:
    BackendHarness m_backend;
    QString m_token;
};

void BackendContentTest::initTestCase()
{
    m_token = m_backend.signInDevice(BackendHarness::newDevice());
}

void BackendContentTest::todaysBriefIsCompleteAndConsistent()
{
    const Reply brief = m_backend.call("GET", api + "/daily-brief", {}, m_token);
    QCOMPARE(brief.status, 200);
    const QJsonObject data = brief.object();
    QCOMPARE(data.value("brief_date").toString(), QStringLiteral("2025-03-10"));
    QCOMPARE(data.value("personalized").toBool(), false);
    QVERIFY(!data.value("disclaimer").toString().isEmpty());

    const QList<QJsonObject> all = items(brief);
    QVERIFY2(all.size() >= 8 && all.size() <= 20, qPrintable(QString::number(all.size())));
    const QJsonObject stats = data.value("stats").toObject();
    QCOMPARE(stats.value("item_count").toInt(), all.size());
    int verified = 0;
    QSet<QString> ids;
    for (const QJsonObject &item : all) {
        const QString id = item.value("id").toString();
        QVERIFY(!id.isEmpty() && !ids.contains(id));
        ids.insert(id);
        QVERIFY(!item.value("title").toString().isEmpty());
        QVERIFY(!item.value("summary").toString().isEmpty());
        QVERIFY(item.value("key_points").isArray());
        QVERIFY(statuses.contains(item.value("verification_status").toString()));
        const double confidence = item.value("confidence").toDouble(-1);
        QVERIFY(confidence >= 0 && confidence <= 1);
        QVERIFY(item.value("is_read").isBool());
        const QString published = item.value("published_at").toString();
        QVERIFY2(published.startsWith("2025-03-10T") || published.startsWith("2025-03-09T"), qPrintable(published));
        const QJsonArray sources = item.value("sources").toArray();
        QVERIFY(!sources.isEmpty());
        for (const QJsonValue &source : sources) {
            const QString domain = source.toObject().value("domain").toString();
            QVERIFY(!domain.isEmpty());
            QVERIFY(source.toObject().value("url").toString().startsWith("https://" + domain + "/"));
        }
        verified += item.value("verification_status").toString() == "verified";
    }
    QCOMPARE(stats.value("verified_count").toInt(), verified);
}

void BackendContentTest::everyDayOfTheWindowHasABrief()
{
    QSet<QString> seenStatuses;
    int important = 0, translated = 0, japanese = 0;
    const QDate today = BackendHarness::defaultToday;
    for (QDate day = today.addDays(-30); day <= today; day = day.addDays(1)) {
        const Reply brief = m_backend.call("GET", api + "/daily-brief?date=" + day.toString(Qt::ISODate), {}, m_token);
        QCOMPARE(brief.status, 200);
        QCOMPARE(brief.object().value("brief_date").toString(), day.toString(Qt::ISODate));
        const QList<QJsonObject> all = items(brief);
        QVERIFY2(all.size() >= 8 && all.size() <= 20, qPrintable(day.toString()));
        for (const QJsonObject &item : all) {
            seenStatuses.insert(item.value("verification_status").toString());
            important += item.value("is_important").toBool();
            if (item.value("source_language").toString() == "zh")
                continue;
            // Every foreign item carries its Chinese translation in all four fields.
            QVERIFY(item.value("has_translation").toBool());
            QVERIFY(!item.value("title_zh").toString().isEmpty());
            QVERIFY(!item.value("summary_zh").toString().isEmpty());
            QVERIFY(!item.value("key_points_zh").toArray().isEmpty());
            QVERIFY(!item.value("impact_zh").toString().isEmpty());
            QVERIFY(!item.value("source_language_name").toString().isEmpty());
            ++translated;
            japanese += item.value("source_language").toString() == "ja";
        }
    }
    QCOMPARE(seenStatuses, statuses);
    QVERIFY(important > 0);
    QVERIFY(translated > 0);
    QVERIFY(japanese > 0);
}

void BackendContentTest::daysOutsideTheArchiveAreEmpty()
{
    for (const QString &date : {QStringLiteral("2025-03-11"), QStringLiteral("2024-12-01")}) {
        const Reply brief = m_backend.call("GET", api + "/daily-brief?date=" + date, {}, m_token);
        QCOMPARE(brief.status, 200);
        QCOMPARE(brief.object().value("brief_date").toString(), date);
        QCOMPARE(brief.object().value("sections").toArray().size(), 0);
        QCOMPARE(brief.object().value("stats").toObject().value("item_count").toInt(), 0);
    }
}

void BackendContentTest::enabledTopicsPersonaliseTheOrder()
{
    const QString token = m_backend.signInDevice(BackendHarness::newDevice());
    const QList<QJsonObject> plain = items(m_backend.call("GET", api + "/daily-brief", {}, token));
    // Subscribe to the industry of the last item, so that the order has to change.
    const QString industry = plain.last().value("industry").toString();
    const Reply topic = m_backend.call("POST", api + "/topics", {{"preset_key", industry}}, token);
    QCOMPARE(topic.status, 201);
    const QString topicName = topic.object().value("name").toString();

    const Reply brief = m_backend.call("GET", api + "/daily-brief", {}, token);
    QCOMPARE(brief.object().value("personalized").toBool(), true);
    QCOMPARE(brief.object().value("subscribed_topics").toArray(), QJsonArray{topicName});
    const QJsonObject firstSection = brief.object().value("sections").toArray().at(0).toObject();
    QCOMPARE(firstSection.value("title").toString(), topicName);
    const QList<QJsonObject> personal = items(brief);
    QCOMPARE(personal.size(), plain.size());
    QCOMPARE(personal.first().value("industry").toString(), industry);
    // The topic's items lead; everything else keeps its order behind them.
    QList<QJsonObject> expected;
    for (const QJsonObject &item : plain)
        if (item.value("industry").toString() == industry)
            expected.append(item);
    const qsizetype leading = firstSection.value("items").toArray().size();
    QVERIFY(leading >= expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(personal.at(i).value("id"), expected.at(i).value("id"));

    // A switched-off topic does not personalise.
    const QString topicId = topic.object().value("id").toString();
    QCOMPARE(m_backend.call("PATCH", api + "/topics/" + topicId, {{"enabled", false}}, token).status, 200);
    const Reply off = m_backend.call("GET", api + "/daily-brief", {}, token);
    QCOMPARE(off.object().value("personalized").toBool(), false);
    QCOMPARE(items(off).first().value("id"), plain.first().value("id"));
}

void BackendContentTest::readMarksShowInTheNextBrief()
{
    const QString token = m_backend.signInDevice(BackendHarness::newDevice());
    const QString otherToken = m_backend.signInDevice(BackendHarness::newDevice());
    const QString id
        = items(m_backend.call("GET", api + "/daily-brief?date=2025-03-05", {}, token)).at(2).value("id").toString();

    const Reply marked = m_backend.call("PUT", api + "/articles/" + id + "/read?read=true", {}, token);
    QCOMPARE(marked.status, 200);
    QCOMPARE(marked.object().value("is_read").toBool(), true);
    QCOMPARE(m_backend.call("PUT", api + "/articles/" + id + "/read?read=true", {}, token).status, 200);

    auto readIds = [&](const QString &who) {
        QStringList read;
        for (const QJsonObject &item : items(m_backend.call("GET", api + "/daily-brief?date=2025-03-05", {}, who)))
            if (item.value("is_read").toBool())
                read.append(item.value("id").toString());
        return read;
    };
    QCOMPARE(readIds(token), QStringList{id});
    QCOMPARE(readIds(otherToken), QStringList{}); // read marks belong to the account

    QCOMPARE(m_backend.call("PUT", api + "/articles/" + id + "/read?read=false", {}, token).status, 200);
    QCOMPARE(readIds(token), QStringList{});

    const Reply unknown = m_backend.call("PUT", api + "/articles/19990101-none/read?read=true", {}, token);
    QCOMPARE(unknown.status, 404);
    QCOMPARE(unknown.message(), QStringLiteral("文章不存在"));
}

void BackendContentTest::historyCoversTheWindowDayByDay()
{
    const Reply history = m_backend.call("GET", api + "/daily-brief/history?days=30", {}, m_token);
    QCOMPARE(history.status, 200);
    const QJsonObject data = history.object();
    QCOMPARE(data.value("window_days").toInt(), 30);
    QCOMPARE(data.value("method").toString(), QStringLiteral("rule-based"));
    QCOMPARE(data.value("start_date").toString(), QStringLiteral("2025-02-09"));
    QCOMPARE(data.value("end_date").toString(), QStringLiteral("2025-03-10"));
    QVERIFY(!data.value("headline").toString().isEmpty());
    QVERIFY(data.value("key_points").toArray().size() >= 2);

    const QJsonArray days = data.value("days").toArray();
    QCOMPARE(days.size(), 30);
    int total = 0;
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QJsonObject day = days.at(i).toObject();
        const QString date = BackendHarness::defaultToday.addDays(-i).toString(Qt::ISODate);
        QCOMPARE(day.value("date").toString(), date); // newest first, no gaps
        const QList<QJsonObject> brief = items(m_backend.call("GET", api + "/daily-brief?date=" + date, {}, m_token));
        QCOMPARE(day.value("item_count").toInt(), brief.size());
        int important = 0;
        for (const QJsonObject &item : brief)
            important += item.value("is_important").toBool();
        QCOMPARE(day.value("important_count").toInt(), important);
        const QJsonArray top = day.value("top_items").toArray();
        QVERIFY(!top.isEmpty() && top.size() <= 5);
        // Important items head the list.
        bool seenUnimportant = false;
        for (const QJsonValue &item : top) {
            const bool isImportant = item.toObject().value("is_important").toBool();
            QVERIFY(!(isImportant && seenUnimportant));
            seenUnimportant |= !isImportant;
            QVERIFY(!item.toObject().value("title").toString().isEmpty());
        }
        total += brief.size();
    }
    QCOMPARE(data.value("item_count").toInt(), total);

    const Reply week = m_backend.call("GET", api + "/daily-brief/history?days=7", {}, m_token);
    QCOMPARE(week.object().value("window_days").toInt(), 7);
    QCOMPARE(week.object().value("days").toArray().size(), 7);
}

void BackendContentTest::searchLooksIntoTranslationsIgnoringCase_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expectedTitle"); // a hit must carry this (Chinese) title

    QTest::newRow("English original, other case") << "hbm SUPPLY"
                                                  << "分析师：高带宽内存供应紧张将持续到明年";
    QTest::newRow("Chinese translation of an English item") << "高带宽内存"
                                                            << "分析师：高带宽内存供应紧张将持续到明年";
    QTest::newRow("Japanese original") << "フォトレジスト"
                                       << "东洋化成将 EUV 光刻胶产能提高一倍";
    QTest::newRow("key point only") << "首批三家外部客户"
                                    << "衡芯半导体 5 纳米工艺良率突破八成，二季度起承接外部客户订单";
    QTest::newRow("two words anywhere") << "碳化硅 800V"
                                        << "启航半导体与两家车企签订碳化硅模块长单，金额超 30 亿元";
}

void BackendContentTest::searchLooksIntoTranslationsIgnoringCase()
{
    QFETCH(QString, query);
    QFETCH(QString, expectedTitle);

    const Reply reply = m_backend.call("GET", searchPath(query, 0), {}, m_token);
    QCOMPARE(reply.status, 200);
    QStringList titles;
    for (const QJsonValue &hit : reply.object().value("hits").toArray()) {
        titles.append(hit.toObject().value("title").toString());
        QVERIFY(!hit.toObject().value("id").toString().isEmpty());
        QVERIFY(hit.toObject().value("url").toString().startsWith("https://"));
        QVERIFY(!hit.toObject().value("source_name").toString().isEmpty());
    }
    QVERIFY2(titles.contains(expectedTitle), qPrintable(titles.join(" | ")));
}

void BackendContentTest::searchPagesThroughEveryHitOnce()
{
    // "%" and "_" are plain characters, not wildcards.
    const Reply percent = m_backend.call("GET", searchPath("%", 0), {}, m_token);
    const int withPercent = percent.object().value("total").toInt();
    QVERIFY(withPercent > 0);
    const Reply everything = m_backend.call("GET", searchPath("的", 0), {}, m_token);
    QVERIFY(everything.object().value("total").toInt() > withPercent);
    QCOMPARE(m_backend.call("GET", searchPath("_", 0), {}, m_token).object().value("total").toInt(), 0);

    const Reply first = m_backend.call("GET", searchPath("公司", 0, 7), {}, m_token);
    const int total = first.object().value("total").toInt();
    QVERIFY(total > 14);
    QSet<QString> ids;
    int offset = 0;
    bool truncated = true;
    while (truncated) {
        const Reply page = m_backend.call("GET", searchPath("公司", offset, 7), {}, m_token);
        QCOMPARE(page.object().value("total").toInt(), total);
        QCOMPARE(page.object().value("offset").toInt(), offset);
        const QJsonArray hits = page.object().value("hits").toArray();
        for (const QJsonValue &hit : hits) {
            const QString id = hit.toObject().value("id").toString();
            QVERIFY2(!ids.contains(id), qPrintable(id));
            ids.insert(id);
        }
        offset += int(hits.size());
        truncated = page.object().value("truncated").toBool();
        QCOMPARE(truncated, offset < total);
    }
    QCOMPARE(ids.size(), total);

    const Reply beyond = m_backend.call("GET", searchPath("公司", total + 10), {}, m_token);
    QCOMPARE(beyond.object().value("hits").toArray().size(), 0);
    QCOMPARE(beyond.object().value("truncated").toBool(), false);
}

QTEST_GUILESS_MAIN(BackendContentTest)
#include "tst_backend_content.moc"
