#include "app/backend_service.h"

#include "accounts/account_data_transfer.h"
#include "accounts/legacy_account_seeder.h"
#include "accounts/registration_throttle.h"
#include "accounts/request_authenticator.h"
#include "accounts/sign_in_throttle.h"
#include "content/archive_search.h"
#include "content/archive_seeder.h"
#include "content/article_store.h"
#include "content/brief_composer.h"
#include "content/content_window.h"
#include "content/day_planner.h"
#include "content/history_summarizer.h"
#include "content/read_mark_store.h"
#include "content/story_catalog.h"
#include "controllers/brief_controller.h"
#include "controllers/download_controller.h"
#include "controllers/fault_controller.h"
#include "controllers/profile_controller.h"
#include "controllers/search_controller.h"
#include "controllers/session_controller.h"
#include "controllers/topics_controller.h"
#include "server/fault_admin_token.h"
#include "server/fault_injector.h"
#include "server/http_server.h"
#include "server/router.h"
#include "store/account_store.h"
#include "store/database.h"
#include "store/hash_worker.h"
#include "store/password_hasher.h"
#include "store/token_store.h"
#include "store/topic_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>

#include <stdexcept>

namespace {
// The database holds password and token hashes: its folder and file are their owner's only,
// made so from the start rather than narrowed after SQLite has written to them. SQLite gives
// its -wal and -shm files the mode of the database file.
QString openDataDir(const QString &path)
{
    const QString absolute = QDir(path).absolutePath();
    QDir dir(absolute);
    if (!dir.exists()) {
        // The parents as usual; the folder itself created owner-only (an existing folder the
        // caller chose keeps its mode: it may be shared, say /tmp).
        if (!QDir().mkpath(QFileInfo(absolute).path())
            || !QDir().mkdir(absolute, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            throw std::runtime_error(QString("cannot create data folder " + path).toStdString());
    }
    const QString file = dir.filePath(BackendService::databaseFileName);
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    QFile created(file);
    if (!created.exists() && !created.open(QIODevice::NewOnly | QIODevice::WriteOnly, ownerOnly) && !created.exists())
        throw std::runtime_error(QString("cannot create " + file).toStdString());
    created.close();
    // A database from an older start may still carry wider modes.
    QFile::setPermissions(file, ownerOnly);
    return file;
}
} // namespace

// Seed resources live in the static library; this pulls them into whatever links it.
// (Q_INIT_RESOURCE must not stand inside a namespace.)
static void initSeedResources()
{
    Q_INIT_RESOURCE(backend_seed);
}

// Declared in dependency order: later members use earlier ones, and are destroyed first.
struct BackendService::Parts
{
    explicit Parts(const ServiceConfig &config)
        : clock(config.today, config.now)
        , database(openDataDir(config.dataDir))
        , hasher(config.hashCost)
        , hashing(std::make_unique<HashWorker>(hasher, config.beforeHashing))
        , catalog(StoryCatalog::load(config.seedDirectory))
        , planner(int(catalog.stories().size()))
        , accounts(database, clock)
        , tokens(database, clock, config.tokenLifetime)
        , topics(database, clock)
        , articles(database)
        , readMarks(database, clock)
        , seeder(articles, catalog, planner)
        , window(seeder, clock)
        , composer(articles, readMarks, topics, catalog)
        , history(articles, composer, catalog)
        , search(database)
        , transfer(database, accounts, topics, config.maxTopics)
        , authenticator(tokens, accounts)
        , throttle(clock, config.signInLimits)
        , registrations(clock, config.registrationLimits)
        , sessions(database, accounts, tokens, *hashing, transfer, authenticator, clock, {throttle, registrations},
                   config.deployment.deviceAccountDomain)
        , profile(accounts, tokens, *hashing, authenticator, throttle)
        , briefs(window, composer, history, articles, readMarks, authenticator)
        , searching(window, search, authenticator)
        , topicRoutes(database, topics, catalog, authenticator, config.maxTopics)
        , downloads(config.manifestVersion, config.windowsInstaller)
    {}

    ServiceClock clock;
    Database database;
    PasswordHasher hasher;
    std::unique_ptr<HashWorker> hashing;
    StoryCatalog catalog;
    DayPlanner planner;
    AccountStore accounts;
    TokenStore tokens;
    TopicStore topics;
    ArticleStore articles;
    ReadMarkStore readMarks;
    ArchiveSeeder seeder;
    ContentWindow window;
    BriefComposer composer;
    HistorySummarizer history;
    ArchiveSearch search;
    AccountDataTransfer transfer;
    RequestAuthenticator authenticator;
    SignInThrottle throttle;
    RegistrationThrottle registrations;
    FaultInjector faults;
    SessionController sessions;
    ProfileController profile;
    BriefController briefs;
    SearchController searching;
    TopicsController topicRoutes;
    DownloadController downloads;
    std::unique_ptr<FaultController> faultRoutes; // with fault injection only
    Router router;
    std::unique_ptr<BackendHttpServer> server;
};

BackendService::BackendService(ServiceConfig config, QObject *parent)
    : QObject(parent)
{
    initSeedResources();
    m_parts = std::make_unique<Parts>(config);
    Parts &p = *m_parts;
    LegacyAccountSeeder(p.accounts, p.topics, p.hasher, p.catalog)
        .ensure(config.deployment.legacyDeviceEmail, config.deployment.legacyDevicePassword);
    p.window.today();

    p.sessions.registerRoutes(p.router);
    p.profile.registerRoutes(p.router);
    p.briefs.registerRoutes(p.router);
    p.searching.registerRoutes(p.router);
    p.topicRoutes.registerRoutes(p.router);
    p.downloads.registerRoutes(p.router);
    if (config.faultInjection) {
        p.faultRoutes = std::make_unique<FaultController>(p.faults, FaultAdminToken::issue(config.dataDir));
        p.faultRoutes->registerRoutes(p.router);
    } else {
        FaultAdminToken::withdraw(config.dataDir);
    }
    p.server = std::make_unique<BackendHttpServer>(p.router, config.faultInjection ? &p.faults : nullptr,
                                                   config.connectionLimits);
}

BackendService::~BackendService()
{
    if (!m_parts)
        return;
    // Hashes under way end first, and the answers that wait for them are dropped while the
    // server they would have gone to is still there; then the server goes, so that no request
    // reaches half-destroyed parts.
    m_parts->hashing.reset();
    m_parts->server.reset();
}

QString BackendService::listen(const QString &host, quint16 port, const std::optional<QSslConfiguration> &tls)
{
    const QHostAddress address = host == QLatin1String("localhost") ? QHostAddress(QHostAddress::LocalHost)
                                                                    : QHostAddress(host);
    const quint16 bound = m_parts->server->listenOn(address, port, tls);
    const QString hostPart = address.protocol() == QAbstractSocket::IPv6Protocol && host != QLatin1String("localhost")
                                 ? u'[' + host + u']'
                                 : host;
    const QString origin = (tls ? QStringLiteral("https://") : QStringLiteral("http://")) + hostPart + u':'
                           + QString::number(bound);
    m_parts->downloads.setOrigin(origin);
    return origin;
}

void BackendService::setAccessLog(bool enabled)
{
    m_parts->server->setAccessLog(enabled);
}

FaultInjector &BackendService::faults()
{
    return m_parts->faults;
}
