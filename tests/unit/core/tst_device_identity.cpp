#include "core/auth_session.h"
#include "core/device_identity.h"
#include "core/tidewell_exception.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString id32 = QStringLiteral("0123456789abcdef0123456789ABCDEF");
const QString secret64 = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

QJsonObject with(QJsonObject json, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

} // namespace

class DeviceIdentityTest final : public QObject
{
    Q_OBJECT

private slots:
    void generateMakesPendingLowercaseHexOfFixedLengths()
    {
        const QRegularExpression hex48(QStringLiteral("\\A[0-9a-f]{48}\\z"));
        const QRegularExpression hex64(QStringLiteral("\\A[0-9a-f]{64}\\z"));
        const DeviceIdentity first = DeviceIdentity::generate();
        const DeviceIdentity second = DeviceIdentity::generate();

        QVERIFY(hex48.match(first.deviceId()).hasMatch());
        QVERIFY(hex64.match(first.deviceSecret()).hasMatch());
        QVERIFY(first.migrationPending());
        QVERIFY(first.isValid());
        QVERIFY(first.deviceId() != second.deviceId());
        QVERIFY(first.deviceSecret() != second.deviceSecret());
    }

    void isValid_data()
    {
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<QString>("deviceSecret");
        QTest::addColumn<bool>("valid");

        QTest::newRow("32 and 64 characters") << id32 << secret64 << true;
        QTest::newRow("underscore and dash") << QStringLiteral("ab_cd-ef").repeated(4) << secret64 << true;
        QTest::newRow("id of 31 characters") << id32.left(31) << secret64 << false;
        QTest::newRow("secret of 65 characters") << id32 << secret64 + u'a' << false;
        QTest::newRow("id with a dot") << id32.left(31) + u'.' << secret64 << false;
        QTest::newRow("id with a trailing newline") << id32 + u'\n' << secret64 << false;
        QTest::newRow("id with a non-ASCII letter") << id32.left(31) + u'é' << secret64 << false;
        QTest::newRow("empty secret") << id32 << QString() << false;
    }

    void isValid()
    {
        QFETCH(QString, deviceId);
        QFETCH(QString, deviceSecret);
        QFETCH(bool, valid);
        QCOMPARE(DeviceIdentity(deviceId, deviceSecret, false).isValid(), valid);
    }

    void toJsonWritesKeysInFileOrder()
    {
        const DeviceIdentity identity(id32, secret64, false);
        QCOMPARE(identity.toJson().toCompactJson(),
                 QByteArray("{\"version\":1,\"device_id\":\"" + id32.toLatin1() + "\",\"device_secret\":\""
                            + secret64.toLatin1() + "\",\"migration_pending\":false}"));
        QCOMPARE(DeviceIdentity::fromJson(parse(identity.toJson().toCompactJson())), identity);
    }

    void fromJson_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("pending");

        const QJsonObject ids{{"device_id", "i"}, {"device_secret", "s"}};
        QTest::newRow("pending missing") << ids << true;
        QTest::newRow("pending null") << with(ids, {{"migration_pending", QJsonValue::Null}}) << true;
        QTest::newRow("pending false") << with(ids, {{"migration_pending", false}}) << false;
        QTest::newRow("version 7") << with(ids, {{"version", 7}, {"migration_pending", true}}) << true;
    }

    void fromJson()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, pending);
        QCOMPARE(DeviceIdentity::fromJson(json), DeviceIdentity(QStringLiteral("i"), QStringLiteral("s"), pending));
    }

    void fromJsonRejects_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("description");

        const QString fieldsMissing = QStringLiteral("设备身份字段缺失");
        const QString notBoolean = QStringLiteral("migration_pending is not a boolean");
        const QJsonObject ids{{"device_id", "i"}, {"device_secret", "s"}};
        QTest::newRow("id missing") << QJsonObject{{"device_secret", "s"}} << fieldsMissing;
        QTest::newRow("id a number") << with(ids, {{"device_id", 7}}) << fieldsMissing;
        QTest::newRow("secret null") << with(ids, {{"device_secret", QJsonValue::Null}}) << fieldsMissing;
        QTest::newRow("pending a string") << with(ids, {{"migration_pending", "false"}}) << notBoolean;
        QTest::newRow("pending a number") << with(ids, {{"migration_pending", 0}}) << notBoolean;
    }

    void fromJsonRejects()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, description);
        try {
            DeviceIdentity::fromJson(json);
            QFAIL("no FormatException");
        } catch (const FormatException &error) {
            QCOMPARE(error.description(), description);
        }
    }

    void copyWithKeepsIdAndSecret()
    {
        const DeviceIdentity identity = DeviceIdentity::generate();
        QCOMPARE(identity.copyWith(false), DeviceIdentity(identity.deviceId(), identity.deviceSecret(), false));
    }

    void textFormsHideSecrets()
    {
        const DeviceIdentity identity = DeviceIdentity::generate();
        QCOMPARE(identity.toString(), QStringLiteral("DeviceIdentity(48 chars, migrationPending=true)"));
        QCOMPARE(identity.copyWith(false).toString(),
                 QStringLiteral("DeviceIdentity(48 chars, migrationPending=false)"));

        const AuthSession session(QStringLiteral("secret-token"), QStringLiteral("u1"),
                                  QStringLiteral("张三@example.com"));
        QCOMPARE(session.toString(), QStringLiteral("AuthSession(userId=u1, email=张三@example.com)"));
    }

    void sessionCopyWithReplacesOnlyEmail()
    {
        const AuthSession session(QStringLiteral("t"), QStringLiteral("u1"), QStringLiteral("old@example.com"));
        QCOMPARE(session.copyWith(QStringLiteral("new@example.com")),
                 AuthSession(QStringLiteral("t"), QStringLiteral("u1"), QStringLiteral("new@example.com")));
    }

    void sessionToJsonIsThePlainVersionOne()
    {
        const AuthSession session(QStringLiteral("t\"1"), QString(), QStringLiteral("张三@example.com"));
        QCOMPARE(session.toJson().toCompactJson(),
                 QByteArray("{\"version\":1,\"token\":\"t\\\"1\",\"user_id\":\"\",\"email\":\"")
                     + QStringLiteral("张三@example.com").toUtf8() + "\"}");
    }

    // The ordered writer must produce JSON that any reader gives back unchanged.
    void orderedJsonEscapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c");
        QTest::newRow("control characters") << QStringLiteral("line\nbreak\ttab\x01");
        QTest::newRow("Chinese") << QStringLiteral("无法保存设备身份");
        QTest::newRow("slash and emoji") << QStringLiteral("a/b 🙂");
    }

    void orderedJsonEscapes()
    {
        QFETCH(QString, text);
        const QByteArray json = OrderedJsonObject().insert(text, text).insert(QStringLiteral("n"), 2.5).toCompactJson();
        QVERIFY(!json.contains('\n'));
        const QJsonObject object = parse(json);
        QCOMPARE(object.value(text).toString(), text);
        QCOMPARE(object.value(QLatin1String("n")).toDouble(), 2.5);
    }
};

QTEST_GUILESS_MAIN(DeviceIdentityTest)
#include "tst_device_identity.moc"
