// The subscription endpoints: presets, preset and custom topics, switching, deleting and the
// limit of topics per account.
#include "backend_harness.h"

#include <QJsonDocument>
#include <QTest>

namespace {
const QString api = QStringLiteral("/api/v1");

QJsonObject custom(const QString &name, const QStringList &keywords = {})
{
    return {{"name", name}, {"keywords", QJsonArray::fromStringList(keywords)}};
}
} // namespace

class BackendTopicsTest final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void presetsOfferTheIndustries();
    void presetAndCustomTopicsAreListedInOrder();
    void duplicatesAreRefused_data();
    void duplicatesAreRefused();
    void topicsSwitchAndDeleteOnlyForTheirOwner();
    void theTopicLimitIsEnforced();
    void theLimitHoldsUnderSimultaneousRequests();

private:
    BackendHarness m_backend;
    QString m_token;
};

void BackendTopicsTest::init()
{
    m_token = m_backend.signInDevice(BackendHarness::newDevice());
}

void BackendTopicsTest::presetsOfferTheIndustries()
{
    const Reply reply = m_backend.call("GET", api + "/topics/presets", {}, m_token);
    QCOMPARE(reply.status, 200);
    const QJsonArray presets = reply.object().value("presets").toArray();
    QVERIFY(presets.size() >= 8);
    QSet<QString> keys;
    for (const QJsonValue &value : presets) {
        const QJsonObject preset = value.toObject();
        QVERIFY(!preset.value("key").toString().isEmpty());
        QVERIFY(!preset.value("name").toString().isEmpty());
        QVERIFY(!preset.value("keywords").toArray().isEmpty());
        keys.insert(preset.value("key").toString());
    }
    QCOMPARE(keys.size(), presets.size());
    QCOMPARE(reply.object().value("max_topics").toInt(), 20);
    QCOMPARE(reply.object().value("subscribed_keys").toArray(), QJsonArray());

    QCOMPARE(m_backend.call("POST", api + "/topics", {{"preset_key", "semiconductor"}}, m_token).status, 201);
    const Reply after = m_backend.call("GET", api + "/topics/presets", {}, m_token);
    QCOMPARE(after.object().value("subscribed_keys").toArray(), QJsonArray{"semiconductor"});
}

void BackendTopicsTest::presetAndCustomTopicsAreListedInOrder()
{
    const Reply preset = m_backend.call("POST", api + "/topics", {{"preset_key", "pv_storage"}}, m_token);
    QCOMPARE(preset.status, 201);
    const QJsonObject presetTopic = preset.object();
    QCOMPARE(presetTopic.value("name").toString(), QStringLiteral("光伏储能"));
    QCOMPARE(presetTopic.value("is_preset").toBool(), true);
    QCOMPARE(presetTopic.value("enabled").toBool(), true);
    QVERIFY(presetTopic.value("keywords").toArray().contains(QStringLiteral("储能")));

    const Reply own = m_backend.call("POST", api + "/topics",
                                     custom(" 固态电池 ", {" 固态电池", "半固态 ", "硫化物", "硫化物"}), m_token);
    QCOMPARE(own.status, 201);
    QCOMPARE(own.object().value("name").toString(), QStringLiteral("固态电池"));
    QCOMPARE(own.object().value("is_preset").toBool(), false);
    QCOMPARE(own.object().value("keywords").toArray(),
             (QJsonArray{"固态电池", "半固态", "硫化物", "硫化物"})); // duplicates kept, as sent
    QVERIFY(own.object().value("description").isNull());
    QCOMPARE(m_backend.call("POST", api + "/topics", custom("钙钛矿"), m_token).status, 201); // no keywords

    const Reply list = m_backend.call("GET", api + "/topics", {}, m_token);
    QCOMPARE(list.status, 200);
    QVERIFY(list.data().isArray());
    QStringList names;
    for (const QJsonValue &topic : list.data().toArray())
        names.append(topic.toObject().value("name").toString());
    QCOMPARE(names, (QStringList{"光伏储能", "固态电池", "钙钛矿"}));
    QCOMPARE(list.data().toArray().at(0).toObject(), presetTopic);
}

void BackendTopicsTest::duplicatesAreRefused_data()
{
    QTest::addColumn<QJsonObject>("first");
    QTest::addColumn<QJsonObject>("second");
    QTest::addColumn<QString>("message");

    QTest::newRow("same preset") << QJsonObject{{"preset_key", "semiconductor"}}
                                 << QJsonObject{{"preset_key", "semiconductor"}} << "已订阅「半导体」";
    QTest::newRow("same custom name, other case")
        << custom("Chiplet", {"chiplet"}) << custom("CHIPLET") << "已有同名的订阅主题";
}

void BackendTopicsTest::duplicatesAreRefused()
{
    QFETCH(QJsonObject, first);
    QFETCH(QJsonObject, second);
    QFETCH(QString, message);

    QCOMPARE(m_backend.call("POST", api + "/topics", first, m_token).status, 201);
    const Reply again = m_backend.call("POST", api + "/topics", second, m_token);
    QCOMPARE(again.status, 409);
    QCOMPARE(again.message(), message);
    QCOMPARE(m_backend.call("GET", api + "/topics", {}, m_token).data().toArray().size(), 1);
}

void BackendTopicsTest::topicsSwitchAndDeleteOnlyForTheirOwner()
{
    const QString id = m_backend.call("POST", api + "/topics", custom("低轨卫星", {"卫星"}), m_token)
                           .object()
                           .value("id")
                           .toString();
    const Reply off = m_backend.call("PATCH", api + "/topics/" + id, {{"enabled", false}}, m_token);
    QCOMPARE(off.status, 200);
    QCOMPARE(off.object().value("enabled").toBool(), false);
    QCOMPARE(off.object().value("id").toString(), id);
    QCOMPARE(
        m_backend.call("GET", api + "/topics", {}, m_token).data().toArray().at(0).toObject().value("enabled").toBool(),
        false);

    // Another account cannot see, switch or delete it.
    const QString stranger = m_backend.signInDevice(BackendHarness::newDevice());
    const Reply foreignSwitch = m_backend.call("PATCH", api + "/topics/" + id, {{"enabled", true}}, stranger);
    QCOMPARE(foreignSwitch.status, 404);
    QCOMPARE(foreignSwitch.message(), QStringLiteral("订阅主题不存在"));
    // A delete is idempotent: the stranger is told it is gone, yet the topic stays its owner's.
    QCOMPARE(m_backend.call("DELETE", api + "/topics/" + id, {}, stranger).status, 200);
    QCOMPARE(m_backend.call("GET", api + "/topics", {}, m_token).data().toArray().size(), 1);

    const Reply deleted = m_backend.call("DELETE", api + "/topics/" + id, {}, m_token);
    QCOMPARE(deleted.status, 200);
    QCOMPARE(m_backend.call("GET", api + "/topics", {}, m_token).data().toArray().size(), 0);
    // Sent again (after a dropped connection): still done.
    const Reply again = m_backend.call("DELETE", api + "/topics/" + id, {}, m_token);
    QCOMPARE(again.status, 200);
    QCOMPARE(again.data().toObject().value("deleted").toBool(), true);
}

void BackendTopicsTest::theTopicLimitIsEnforced()
{
    QString lastId;
    for (int i = 1; i <= 20; ++i) {
        const Reply created = m_backend.call("POST", api + "/topics", custom(QStringLiteral("主题%1").arg(i)), m_token);
        QCOMPARE(created.status, 201);
        lastId = created.object().value("id").toString();
    }
    for (const QJsonObject &body : {custom("第二十一个"), QJsonObject{{"preset_key", "ai"}}}) {
        const Reply refused = m_backend.call("POST", api + "/topics", body, m_token);
        QCOMPARE(refused.status, 409);
        QCOMPARE(refused.code(), 40901);
        QCOMPARE(refused.message(), QStringLiteral("订阅主题已达上限（最多 20 个），请先删除不需要的主题"));
    }
    QCOMPARE(m_backend.call("GET", api + "/topics", {}, m_token).data().toArray().size(), 20);

    QCOMPARE(m_backend.call("DELETE", api + "/topics/" + lastId, {}, m_token).status, 200);
    QCOMPARE(m_backend.call("POST", api + "/topics", QJsonObject{{"preset_key", "ai"}}, m_token).status, 201);
}

void BackendTopicsTest::theLimitHoldsUnderSimultaneousRequests()
{
    QList<QJsonObject> bodies;
    for (int i = 1; i <= 26; ++i)
        bodies.append(custom(QStringLiteral("并发%1").arg(i)));
    const QList<Reply> replies = m_backend.callAtOnce("POST", api + "/topics", bodies, m_token);
    int created = 0, refused = 0;
    for (const Reply &reply : replies) {
        created += reply.status == 201;
        refused += reply.status == 409 && reply.code() == 40901;
    }
    QCOMPARE(created, 20);
    QCOMPARE(refused, 6);
    QCOMPARE(m_backend.call("GET", api + "/topics", {}, m_token).data().toArray().size(), 20);
}

QTEST_GUILESS_MAIN(BackendTopicsTest)
#include "tst_backend_topics.moc"
