// The account endpoints: device sign-in, e-mail registration and sign-in, the one-time legacy
// migration, the device merge, the profile, preferences and password change.
#include "backend_harness.h"

#include "accounts/credential_rules.h"
#include "store/password_hasher.h"

#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {
const QString api = QStringLiteral("/api/v1");

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

QJsonObject login(const QString &email, const QString &password)
{
    return {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
}

QString userId(const Reply &signIn)
{
    return signIn.object().value("user").toObject().value("id").toString();
}

QStringList topicNames(const Reply &topics)
{
    QStringList names;
    for (const QJsonValue &topic : topics.data().toArray())
        names.append(topic.toObject().value("name").toString());
    return names;
}
} // namespace

class BackendAccountsTest final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void deviceSignInCreatesThenRecognisesTheDevice();
    void deviceSignInRefusesAWrongSecret();
    void deviceSignInAcceptsAnOlderSecretHash();
    void registrationAndSignInShareOneAccount();
    void registrationRefusesATakenAddress();
    void aSignInRehashesWithTheCurrentLimits();
    void signInRefusals_data();
    void signInRefusals();
    void repeatedFailuresLockTheAccountForAWhile();
    void aSuccessfulSignInClearsTheAccountsFailures();
    void failuresFromOneAddressLockItForEveryAccount();
    void wrongCurrentPasswordsCountAsFailedSignIns();
    void registrationsFromOneAddressAreLimited();
    void credentialRulesCoverTheWholeText_data();
    void credentialRulesCoverTheWholeText();
    void secretsAreStoredOnlyAsHashes();
    void theDatabaseIsOwnerOnly();
    void migrationCopiesTheLegacyAccountOncePerDevice();
    void migrationRefusesAWrongLegacyPassword();
    void mergeMovesTheDeviceDataIntoTheEmailAccount();
    void mergeRefusals_data();
    void mergeRefusals();
    void settingsChangeOnlyTheGivenFields();
    void passwordChangeKeepsThisSessionAndEndsTheOthers();
    void passwordChangeIsRefusedToDeviceAccounts();

private:
    Reply markFirstItemRead(const QString &token, QString *articleId);

    BackendHarness m_backend;
};

Reply BackendAccountsTest::markFirstItemRead(const QString &token, QString *articleId)
{
    const Reply brief = m_backend.call("GET", api + "/daily-brief", {}, token);
    *articleId = brief.object()
                     .value("sections")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("items")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("id")
                     .toString();
    return m_backend.call("PUT", api + "/articles/" + *articleId + "/read?read=true", {}, token);
}

void BackendAccountsTest::initTestCase()
{
    m_backend.registerEmail("dave@example.com"); // the account of signInRefusals
}

void BackendAccountsTest::deviceSignInCreatesThenRecognisesTheDevice()
{
    const BackendHarness::Device device = BackendHarness::newDevice();
    QJsonObject body = device.credentials();
    body.insert("display_name", QStringLiteral("桌面用户"));
    const Reply first = m_backend.call("POST", api + "/auth/device", body);
    QCOMPARE(first.status, 200);
    QCOMPARE(first.code(), 0);
    const QJsonObject user = first.object().value("user").toObject();
    QCOMPARE(user.value("email").toString(), device.id + "@device.tidewell.local");
    QCOMPARE(user.value("auth_provider").toString(), QStringLiteral("device"));
    QCOMPARE(user.value("display_name").toString(), QStringLiteral("桌面用户"));
    const QString firstToken = first.object().value("access_token").toString();
    QVERIFY(firstToken.size() >= 32);

    const Reply second = m_backend.call("POST", api + "/auth/device", body);
    QCOMPARE(second.status, 200);
    QCOMPARE(userId(second), userId(first));
    const QString secondToken = second.object().value("access_token").toString();
    QVERIFY(secondToken != firstToken);
    for (const QString &token : {firstToken, secondToken}) {
        const Reply me = m_backend.call("GET", api + "/auth/me", {}, token);
        QCOMPARE(me.status, 200);
        QCOMPARE(me.object().value("id").toString(), userId(first));
        // A fresh account shows the service's defaults.
        QCOMPARE(me.object().value("push_time").toString(), QStringLiteral("08:00"));
        QCOMPARE(me.object().value("timezone").toString(), QStringLiteral("Asia/Shanghai"));
        QCOMPARE(me.object().value("tts_speed").toDouble(), 1.0);
        QCOMPARE(me.object().value("push_enabled").toBool(), true);
    }
}

void BackendAccountsTest::deviceSignInRefusesAWrongSecret()
{
    BackendHarness::Device device = BackendHarness::newDevice();
    m_backend.signInDevice(device);
    device.secret = BackendHarness::newDevice().secret;
    const Reply reply = m_backend.call("POST", api + "/auth/device", device.credentials());
    QCOMPARE(reply.status, 401);
    QCOMPARE(reply.code(), 40102);
    QCOMPARE(reply.message(), QStringLiteral("设备凭证无效"));
}

// Databases written before device secrets got a fast hash hold an Argon2id hash: the right
// secret still signs in and the hash is replaced; a wrong one is still refused.
void BackendAccountsTest::deviceSignInAcceptsAnOlderSecretHash()
{
    const BackendHarness::Device device = BackendHarness::newDevice();
    m_backend.signInDevice(device);

    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "older");
    db.setDatabaseName(m_backend.dataDir() + "/data/" + BackendService::databaseFileName);
    QVERIFY(db.open());
    {
        const auto storedHash = [&db, &device] {
            QSqlQuery query(db);
            query.prepare("SELECT password_hash FROM users WHERE device_id = ?");
            query.addBindValue(device.id);
            return query.exec() && query.next() ? query.value(0).toString() : QString();
        };
        QSqlQuery update(db);
        update.prepare("UPDATE users SET password_hash = ? WHERE device_id = ?");
        update.addBindValue(PasswordHasher(PasswordHasher::minimal()).hash(device.secret));
        update.addBindValue(device.id);
        QVERIFY(update.exec());
        QVERIFY(storedHash().startsWith("$argon2id$"));

        BackendHarness::Device impostor = device;
        impostor.secret = BackendHarness::newDevice().secret;
        QCOMPARE(m_backend.call("POST", api + "/auth/device", impostor.credentials()).status, 401);
        QVERIFY(storedHash().startsWith("$argon2id$"));

        QCOMPARE(m_backend.call("POST", api + "/auth/device", device.credentials()).status, 200);
        QVERIFY2(storedHash().startsWith("sha256$"), qPrintable(storedHash()));
        QCOMPARE(m_backend.call("POST", api + "/auth/device", device.credentials()).status, 200);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("older");
}

void BackendAccountsTest::registrationAndSignInShareOneAccount()
{
    const Reply registered = m_backend.call(
        "POST", api + "/auth/register",
        {{"email", "  Alice@Example.COM "}, {"password", "open sesame 1"}, {"display_name", " 爱丽丝 "}});
    QCOMPARE(registered.status, 201);
    const QJsonObject user = registered.object().value("user").toObject();
    QCOMPARE(user.value("email").toString(), QStringLiteral("alice@example.com"));
    QCOMPARE(user.value("display_name").toString(), QStringLiteral("爱丽丝"));
    QCOMPARE(user.value("auth_provider").toString(), QStringLiteral("password"));

    // Case and blanks of the address do not matter; the password is taken as typed.
    const Reply signedIn = m_backend.call("POST", api + "/auth/login", login("ALICE@example.com ", "open sesame 1"));
    QCOMPARE(signedIn.status, 200);
    QCOMPARE(userId(signedIn), userId(registered));
    const Reply me = m_backend.call("GET", api + "/auth/me", {}, signedIn.object().value("access_token").toString());
    QCOMPARE(me.object().value("email").toString(), QStringLiteral("alice@example.com"));
    QCOMPARE(me.object().value("auth_provider").toString(), QStringLiteral("password"));
    QCOMPARE(m_backend.call("POST", api + "/auth/login", login("alice@example.com", "open sesame 1 ")).status, 401);

    // Without a display name the part before @ is used.
    const Reply bob = m_backend.call("POST", api + "/auth/register", login("bob@example.com", "secret123"));
    QCOMPARE(bob.object().value("user").toObject().value("display_name").toString(), QStringLiteral("bob"));
}

void BackendAccountsTest::registrationRefusesATakenAddress()
{
    m_backend.registerEmail("carol@example.com");
    const Reply again = m_backend.call("POST", api + "/auth/register", login("Carol@example.com", "another123"));
    QCOMPARE(again.status, 409);
    QCOMPARE(again.message(), QStringLiteral("该邮箱已注册，请直接登录"));
    QCOMPARE(again.errorFields(), QStringList{"email"});
}

// A password hashed with other limits than the service's is hashed anew at its next sign-in.
void BackendAccountsTest::aSignInRehashesWithTheCurrentLimits()
{
    PasswordHasher::Cost cost = PasswordHasher::minimal();
    BackendHarness backend(BackendHarness::defaultToday, [&cost](ServiceConfig &config) { config.hashCost = cost; });
    backend.registerEmail("nora@example.com", "secret123");
    cost.opsLimit += 1;
    backend.restart();

    QCOMPARE(backend.call("POST", api + "/auth/login", login("nora@example.com", "secret123")).status, 200);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "rehashed");
    db.setDatabaseName(backend.dataDir() + "/data/" + BackendService::databaseFileName);
    QVERIFY(db.open());
    {
        QSqlQuery query(db);
        QVERIFY(query.exec("SELECT password_hash FROM users WHERE email = 'nora@example.com'") && query.next());
        QVERIFY2(!PasswordHasher(cost).needsRehash(query.value(0).toString()), qPrintable(query.value(0).toString()));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("rehashed");
    QCOMPARE(backend.call("POST", api + "/auth/login", login("nora@example.com", "secret123")).status, 200);
}

void BackendAccountsTest::signInRefusals_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");

    QTest::newRow("wrong password") << "dave@example.com"
                                    << "secret124";
    QTest::newRow("unknown address") << "nobody@example.com"
                                     << "secret123";
    QTest::newRow("the legacy device account") << BackendHarness::legacyEmail << BackendHarness::legacyPassword;
}

void BackendAccountsTest::signInRefusals()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    const Reply reply = m_backend.call("POST", api + "/auth/login", login(email, password));
    QCOMPARE(reply.status, 401);
    QCOMPARE(reply.code(), 40102);
    QCOMPARE(reply.message(), QStringLiteral("邮箱或密码错误"));
}

// Each of these starts a service of its own: failures from this address are counted across
// every account, and the shared one should not depend on what other tests failed.
void BackendAccountsTest::repeatedFailuresLockTheAccountForAWhile()
{
    BackendHarness backend;
    backend.registerEmail("greta@example.com", "secret123");
    for (int i = 0; i < 5; ++i)
        QCOMPARE(backend.call("POST", api + "/auth/login", login("greta@example.com", "wrong1234")).status, 401);

    // Locked: even the right password is refused, and says for how long.
    const Reply locked = backend.call("POST", api + "/auth/login", login("Greta@example.com", "secret123"));
    QCOMPARE(locked.status, 429);
    QCOMPARE(locked.code(), 42900);
    QCOMPARE(locked.message(), QStringLiteral("登录失败次数过多，请 15 分钟后再试"));
    QVERIFY(locked.object().isEmpty());
    // Another account still signs in from this address (which is below its own limit).
    backend.registerEmail("hugo@example.com", "secret123");
    QCOMPARE(backend.call("POST", api + "/auth/login", login("hugo@example.com", "secret123")).status, 200);

    backend.advanceClock(10 * 60 + 1);
    QCOMPARE(backend.call("POST", api + "/auth/login", login("greta@example.com", "secret123")).message(),
             QStringLiteral("登录失败次数过多，请 5 分钟后再试"));
    backend.advanceClock(5 * 60);
    QCOMPARE(backend.call("POST", api + "/auth/login", login("greta@example.com", "secret123")).status, 200);
}

void BackendAccountsTest::aSuccessfulSignInClearsTheAccountsFailures()
{
    BackendHarness backend;
    backend.registerEmail("iris@example.com", "secret123");
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i)
            QCOMPARE(backend.call("POST", api + "/auth/login", login("iris@example.com", "wrong1234")).status, 401);
        QCOMPARE(backend.call("POST", api + "/auth/login", login("iris@example.com", "secret123")).status, 200);
    }
}

void BackendAccountsTest::failuresFromOneAddressLockItForEveryAccount()
{
    BackendHarness backend;
    backend.registerEmail("jack@example.com", "secret123");
    // One failure each for twenty addresses that need not exist: no account reaches its limit.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(
            backend.call("POST", api + "/auth/login", login(QStringLiteral("guess%1@example.com").arg(i), "secret123"))
                .status,
            401);
    QCOMPARE(backend.call("POST", api + "/auth/login", login("jack@example.com", "secret123")).status, 429);
    // The one-time migration is held to the address as well; the program tries it again later.
    const Reply migration = backend.call("POST", api + "/auth/device/migrate",
                                         QJsonObject{{"legacy_email", BackendHarness::legacyEmail},
                                                     {"legacy_password", BackendHarness::legacyPassword},
                                                     {"device_id", BackendHarness::newDevice().id},
                                                     {"device_secret", BackendHarness::newDevice().secret}});
    QCOMPARE(migration.status, 429);
    // Device sign-ins are not: a device secret cannot be guessed.
    backend.signInDevice(BackendHarness::newDevice());

    backend.advanceClock(15 * 60);
    QCOMPARE(backend.call("POST", api + "/auth/login", login("jack@example.com", "secret123")).status, 200);
}

// With a stolen token the password change is another way to guess the password: its wrong
// current passwords count against the account like failed sign-ins.
void BackendAccountsTest::wrongCurrentPasswordsCountAsFailedSignIns()
{
    BackendHarness backend;
    const QString token = backend.registerEmail("kate@example.com", "secret123");
    auto change = [&](const QString &current) {
        return backend.call("POST", api + "/auth/me/password",
                            {{"current_password", current}, {"new_password", "another123"}}, token);
    };
    for (int i = 0; i < 5; ++i) {
        const Reply wrong = change("wrong1234");
        QCOMPARE(wrong.status, 400);
        QCOMPARE(wrong.errorFields(), QStringList{"current_password"});
    }

    // Locked: the right password is refused too, here and at the sign-in.
    const Reply locked = change("secret123");
    QCOMPARE(locked.status, 429);
    QCOMPARE(locked.code(), 42900);
    QCOMPARE(locked.message(), QStringLiteral("密码错误次数过多，请 15 分钟后再试"));
    QCOMPARE(backend.call("POST", api + "/auth/login", login("kate@example.com", "secret123")).status, 429);

    backend.advanceClock(15 * 60);
    QCOMPARE(change("secret123").status, 200);
}

// Each registration costs an Argon2id hash, and a 409 tells that an address has an account.
void BackendAccountsTest::registrationsFromOneAddressAreLimited()
{
    // The service's own limits, not the harness's.
    BackendHarness backend(BackendHarness::defaultToday, [](ServiceConfig &config) { config.registrationLimits = {}; });
    auto registration = [&](const QString &email) {
        return backend.call("POST", api + "/auth/register", login(email, "secret123")).status;
    };
    // Refusals of taken addresses count like new accounts: ten attempts in all.
    QCOMPARE(registration("lena@example.com"), 201);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(registration("lena@example.com"), 409);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(registration(QStringLiteral("lena%1@example.com").arg(i)), 201);

    // The next is refused before the address is looked up: nothing tells whether it is taken.
    const Reply refused = backend.call("POST", api + "/auth/register", login("lena@example.com", "secret123"));
    QCOMPARE(refused.status, 429);
    QCOMPARE(refused.code(), 42900);
    QCOMPARE(refused.message(), QStringLiteral("注册尝试过于频繁，请 15 分钟后再试"));
    QCOMPARE(registration("max@example.com"), 429);
    // Signing in is another matter.
    QCOMPARE(backend.call("POST", api + "/auth/login", login("lena@example.com", "secret123")).status, 200);

    backend.advanceClock(14 * 60);
    QCOMPARE(backend.call("POST", api + "/auth/register", login("max@example.com", "secret123")).message(),
             QStringLiteral("注册尝试过于频繁，请 1 分钟后再试"));
    backend.advanceClock(60);
    QCOMPARE(registration("max@example.com"), 201);
}

void BackendAccountsTest::credentialRulesCoverTheWholeText_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");

    const QString token = BackendHarness::newDevice().id;
    QTest::newRow("e-mail") << "email"
                            << "ann@example.com" << true;
    QTest::newRow("e-mail, trailing newline") << "email"
                                              << "ann@example.com\n"
                                              << false;
    QTest::newRow("e-mail, newline inside") << "email"
                                            << "ann@example.com\nx@y.z" << false;
    QTest::newRow("device token") << "device" << token << true;
    QTest::newRow("device token, trailing newline") << "device" << token + "\n" << false;
    QTest::newRow("device token, leading newline") << "device"
                                                   << "\n" + token << false;
}

// The rules themselves: the service trims e-mail addresses before it checks them, so only
// here does an untrimmed value reach the e-mail rule.
void BackendAccountsTest::credentialRulesCoverTheWholeText()
{
    QFETCH(QString, rule);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    const std::optional<QString> reason = rule == "email" ? CredentialRules::email(value)
                                                          : CredentialRules::deviceToken(value);
    QCOMPARE(!reason.has_value(), accepted);
}

void BackendAccountsTest::secretsAreStoredOnlyAsHashes()
{
    const BackendHarness::Device device = BackendHarness::newDevice();
    const QString deviceToken = m_backend.signInDevice(device);
    const QString password = QStringLiteral("plain text 42");
    const QString emailToken = m_backend.registerEmail("erin@example.com", password);

    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inspect");
    db.setDatabaseName(m_backend.dataDir() + "/data/" + BackendService::databaseFileName);
    QVERIFY(db.open());
    {
        QSqlQuery query(db);
        QVERIFY(query.exec("SELECT password_hash, kind FROM users"));
        int rows = 0;
        while (query.next()) {
            const QString hash = query.value(0).toString();
            // Device secrets are random, so they get a fast hash; passwords get Argon2id.
            if (query.value(1).toString() == "device")
                QVERIFY2(hash.startsWith("sha256$") && hash.size() == 7 + 64, qPrintable(hash));
            else
                QVERIFY2(hash.startsWith("$argon2id$"), qPrintable(hash));
            QVERIFY(!hash.contains(password) && !hash.contains(device.secret)
                    && !hash.contains(BackendHarness::legacyPassword));
            ++rows;
        }
        QVERIFY(rows >= 3); // legacy, device, e-mail

        QVERIFY(query.exec("SELECT token_hash FROM tokens"));
        while (query.next()) {
            const QString stored = query.value(0).toString();
            QCOMPARE(stored.size(), 64); // SHA-256 in hex
            QVERIFY(stored != deviceToken && stored != emailToken);
        }
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("inspect");
}

// Modes as a fresh service makes them, under the usual umask of 022 that would leave them
// readable by everyone.
void BackendAccountsTest::theDatabaseIsOwnerOnly()
{
    const mode_t previousMask = ::umask(022);
    BackendHarness fresh;
    ::umask(previousMask);
    fresh.registerEmail("ursula@example.com"); // something in the write-ahead log
    auto mode = [](const QString &path) {
        struct stat status
        {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
    };
    const QString data = fresh.dataDir() + "/data";
    const QString database = data + "/" + BackendService::databaseFileName;
    QCOMPARE(mode(data), 0700);
    QCOMPARE(mode(database), 0600);
    QCOMPARE(mode(database + "-wal"), 0600);
    QCOMPARE(mode(database + "-shm"), 0600);
}

void BackendAccountsTest::migrationCopiesTheLegacyAccountOncePerDevice()
{
    const BackendHarness::Device device = BackendHarness::newDevice();
    QJsonObject body{{"legacy_email", "  LEGACY-shared@device.tidewell.local"},
                     {"legacy_password", BackendHarness::legacyPassword},
                     {"device_id", device.id},
                     {"device_secret", device.secret},
                     {"display_name", "桌面用户"}};
    const Reply first = m_backend.call("POST", api + "/auth/device/migrate", body);
    QCOMPARE(first.status, 200);
    QCOMPARE(first.object().value("migrated").toBool(), true);
    const QString token = first.object().value("access_token").toString();
    // The token belongs to the device's own account, not to the shared one.
    QCOMPARE(first.object().value("user").toObject().value("email").toString(), device.id + "@device.tidewell.local");
    QCOMPARE(topicNames(m_backend.call("GET", api + "/topics", {}, token)), (QStringList{"半导体", "人工智能"}));
    QCOMPARE(m_backend.call("GET", api + "/auth/me", {}, token).object().value("push_time").toString(),
             QStringLiteral("07:30"));

    const Reply second = m_backend.call("POST", api + "/auth/device/migrate", body);
    QCOMPARE(second.status, 200);
    QCOMPARE(second.object().value("migrated").toBool(), false);
    QCOMPARE(userId(second), userId(first));
    QCOMPARE(topicNames(m_backend.call("GET", api + "/topics", {}, token)).size(), 2);

    // The shared account keeps its data for the next installation.
    const BackendHarness::Device other = BackendHarness::newDevice();
    body.insert("device_id", other.id);
    body.insert("device_secret", other.secret);
    const Reply third = m_backend.call("POST", api + "/auth/device/migrate", body);
    QCOMPARE(third.object().value("migrated").toBool(), true);
    QCOMPARE(
        topicNames(m_backend.call("GET", api + "/topics", {}, third.object().value("access_token").toString())).size(),
        2);
}

void BackendAccountsTest::migrationRefusesAWrongLegacyPassword()
{
    const BackendHarness::Device device = BackendHarness::newDevice();
    const Reply refused = m_backend.call("POST", api + "/auth/device/migrate",
                                         {{"legacy_email", BackendHarness::legacyEmail},
                                          {"legacy_password", "TidewellShare2"},
                                          {"device_id", device.id},
                                          {"device_secret", device.secret},
                                          {"display_name", "桌面用户"}});
    QCOMPARE(refused.status, 401);
    QCOMPARE(refused.message(), QStringLiteral("旧设备账号验证失败"));
    // The device signs in normally afterwards, with nothing copied.
    const QString token = m_backend.signInDevice(device);
    QCOMPARE(m_backend.call("GET", api + "/topics", {}, token).data().toArray().size(), 0);
}

void BackendAccountsTest::mergeMovesTheDeviceDataIntoTheEmailAccount()
{
    const BackendHarness::Device device = BackendHarness::newDevice();
    const QString deviceToken = m_backend.signInDevice(device);
    QCOMPARE(m_backend.call("POST", api + "/topics", json(R"({"preset_key":"ev"})"), deviceToken).status, 201);
    QCOMPARE(
        m_backend
            .call("POST", api + "/topics", json(R"({"name":"固态电池","keywords":["固态电池","硫化物"]})"), deviceToken)
            .status,
        201);
    QCOMPARE(m_backend.call("PUT", api + "/auth/me/settings", json(R"({"tts_voice":"英文男声"})"), deviceToken).status,
             200);
    QString articleId;
    QCOMPARE(markFirstItemRead(deviceToken, &articleId).status, 200);

    const QString emailToken = m_backend.registerEmail("frank@example.com");
    QCOMPARE(m_backend.call("POST", api + "/topics", json(R"({"preset_key":"ev"})"), emailToken).status, 201);
    QCOMPARE(m_backend.call("PUT", api + "/auth/me/settings", json(R"({"push_time":"21:15"})"), emailToken).status,
             200);

    const Reply merged = m_backend.call("POST", api + "/auth/device/merge", device.credentials(), emailToken);
    QCOMPARE(merged.status, 200);
    QCOMPARE(merged.object().value("merged_topics").toInt(), 1); // 新能源汽车 was there already
    QCOMPARE(merged.object().value("merged_read_marks").toInt(), 1);

    QCOMPARE(topicNames(m_backend.call("GET", api + "/topics", {}, emailToken)),
             (QStringList{"新能源汽车", "固态电池"}));
    const QJsonObject me = m_backend.call("GET", api + "/auth/me", {}, emailToken).object();
    QCOMPARE(me.value("tts_voice").toString(), QStringLiteral("英文男声")); // taken from the device
    QCOMPARE(me.value("push_time").toString(), QStringLiteral("21:15")); // the account's own wins
    const Reply brief = m_backend.call("GET", api + "/daily-brief", {}, emailToken);
    bool readFound = false;
    for (const QJsonValue &section : brief.object().value("sections").toArray())
        for (const QJsonValue &item : section.toObject().value("items").toArray())
            if (item.toObject().value("id").toString() == articleId)
                readFound = item.toObject().value("is_read").toBool();
    QVERIFY(readFound);

    // Moved, not copied: the device account is empty now, and a second merge moves nothing.
    QCOMPARE(m_backend.call("GET", api + "/topics", {}, deviceToken).data().toArray().size(), 0);
    const Reply again = m_backend.call("POST", api + "/auth/device/merge", device.credentials(), emailToken);
    QCOMPARE(again.object().value("merged_topics").toInt(), 0);
    QCOMPARE(again.object().value("merged_read_marks").toInt(), 0);
}

void BackendAccountsTest::mergeRefusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // 403 rather than 401 throughout: the caller's token is fine, and a 401 would sign it out.
    QTest::newRow("wrong device secret") << "wrong secret" << 403 << "设备凭证无效";
    QTest::newRow("unknown device") << "unknown device" << 404 << "设备账号不存在";
    QTest::newRow("caller is a device account") << "device caller" << 403 << "只有邮箱账号可以合并设备数据";
}

void BackendAccountsTest::mergeRefusals()
{
    QFETCH(QString, situation);
    QFETCH(int, status);
    QFETCH(QString, message);

    BackendHarness::Device device = BackendHarness::newDevice();
    const QString deviceToken = m_backend.signInDevice(device);
    static int accounts = 0;
    QString caller = m_backend.registerEmail(QStringLiteral("merge%1@example.com").arg(++accounts));
    if (situation == "wrong secret")
        device.secret = BackendHarness::newDevice().secret;
    else if (situation == "unknown device")
        device = BackendHarness::newDevice();
    else
        caller = deviceToken;

    const Reply reply = m_backend.call("POST", api + "/auth/device/merge", device.credentials(), caller);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.message(), message);
}

void BackendAccountsTest::settingsChangeOnlyTheGivenFields()
{
    const QString token = m_backend.registerEmail("grace@example.com");
    const Reply time = m_backend.call("PUT", api + "/auth/me/settings", json(R"({"push_time":"07:05"})"), token);
    QCOMPARE(time.status, 200);
    QCOMPARE(time.object().value("push_time").toString(), QStringLiteral("07:05"));
    QCOMPARE(time.object().value("timezone").toString(), QStringLiteral("Asia/Shanghai"));
    QCOMPARE(time.object().value("email").toString(), QStringLiteral("grace@example.com"));

    // A slider step arrives as 1.2000000000000002 and is kept as 1.2.
    const Reply speed = m_backend.call("PUT", api + "/auth/me/settings",
                                       json(R"({"tts_speed":1.2000000000000002,"timezone":"UTC"})"), token);
    QCOMPARE(speed.object().value("tts_speed").toDouble(), 1.2);
    QCOMPARE(speed.object().value("push_time").toString(), QStringLiteral("07:05"));

    const QJsonObject me = m_backend.call("GET", api + "/auth/me", {}, token).object();
    QCOMPARE(me.value("timezone").toString(), QStringLiteral("UTC"));
    QCOMPARE(me.value("tts_speed").toDouble(), 1.2);
    QCOMPARE(me.value("push_time").toString(), QStringLiteral("07:05"));

    // A refused request changes nothing, not even its valid fields.
    QCOMPARE(
        m_backend.call("PUT", api + "/auth/me/settings", json(R"({"push_time":"06:00","tts_speed":9})"), token).status,
        400);
    QCOMPARE(m_backend.call("GET", api + "/auth/me", {}, token).object().value("push_time").toString(),
             QStringLiteral("07:05"));
}

void BackendAccountsTest::passwordChangeKeepsThisSessionAndEndsTheOthers()
{
    const QString token = m_backend.registerEmail("heidi@example.com", "first pass 1");
    const QString otherSession = m_backend.call("POST", api + "/auth/login", login("heidi@example.com", "first pass 1"))
                                     .object()
                                     .value("access_token")
                                     .toString();
    const Reply changed = m_backend.call("POST", api + "/auth/me/password",
                                         {{"current_password", "first pass 1"}, {"new_password", "second pass 2"}},
                                         token);
    QCOMPARE(changed.status, 200);
    QCOMPARE(m_backend.call("GET", api + "/auth/me", {}, token).status, 200);
    QCOMPARE(m_backend.call("GET", api + "/auth/me", {}, otherSession).status, 401);
    QCOMPARE(m_backend.call("POST", api + "/auth/login", login("heidi@example.com", "first pass 1")).status, 401);
    QCOMPARE(m_backend.call("POST", api + "/auth/login", login("heidi@example.com", "second pass 2")).status, 200);
}

void BackendAccountsTest::passwordChangeIsRefusedToDeviceAccounts()
{
    const QString token = m_backend.signInDevice(BackendHarness::newDevice());
    const Reply reply = m_backend.call("POST", api + "/auth/me/password",
                                       {{"current_password", "whatever1"}, {"new_password", "another12"}}, token);
    QCOMPARE(reply.status, 403);
    QCOMPARE(reply.message(), QStringLiteral("当前账号不支持修改密码"));
}

QTEST_GUILESS_MAIN(BackendAccountsTest)
#include "tst_backend_accounts.moc"
