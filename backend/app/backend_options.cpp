#include "app/backend_options.h"

#include "tidewell_version.h"

#include <QCommandLineParser>
#include <QHostAddress>

namespace {
const QString defaultManifestVersion = QStringLiteral(TIDEWELL_VERSION);

[[noreturn]] void refuse(const QString &reason)
{
    throw BackendOptions::UsageError(reason.toStdString());
}

// HOST:PORT, with an IPv6 host in brackets ([::1]:8443).
void splitListen(const QString &text, QString *host, quint16 *port)
{
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        refuse(QStringLiteral("--listen wants HOST:PORT, got \"%1\"").arg(text));
    QString hostPart = text.left(colon);
    if (hostPart.startsWith(u'[') && hostPart.endsWith(u']'))
        hostPart = hostPart.mid(1, hostPart.size() - 2);
    bool ok = false;
    const uint portNumber = text.mid(colon + 1).toUInt(&ok);
    if (!ok || portNumber > 65535)
        refuse(QStringLiteral("--listen: \"%1\" is not a port number").arg(text.mid(colon + 1)));
    if (hostPart != QLatin1String("localhost") && QHostAddress(hostPart).isNull())
        refuse(QStringLiteral("--listen: \"%1\" is neither localhost nor an IP address").arg(hostPart));
    *host = hostPart;
    *port = quint16(portNumber);
}
} // namespace

bool BackendOptions::isLoopbackHost(const QString &host)
{
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QString BackendOptions::usage()
{
    return QStringLiteral(
        "Usage: tidewell-backend --listen HOST:PORT --data DIR (--http | --tls-cert FILE --tls-key FILE)\n"
        "                        [--today YYYY-MM-DD] [--manifest-version V] [--windows-installer FILE]\n"
        "                        [--deployment FILE]\n"
        "                        [--access-log] [--fault-injection] [--exit-with-parent] [--help]\n"
        "\n"
        "Stand-in Tidewell backend: the /api/v1 contract, the update manifest and seeded sample\n"
        "content, stored in an SQLite file in DIR.\n"
        "\n"
        "  --listen HOST:PORT      address to listen on; PORT 0 picks a free port\n"
        "  --data DIR              folder of the database (created if missing)\n"
        "  --http                  plain HTTP; only allowed when HOST is a loopback address\n"
        "  --tls-cert FILE         PEM server certificate (chain) for HTTPS\n"
        "  --tls-key FILE          PEM private key of that certificate\n"
        "  --today YYYY-MM-DD      fixes which day is today (default: the date in China)\n"
        "  --manifest-version V    version announced by /download/windows-version.json (default: the\n"
        "                          installer's, else " TIDEWELL_VERSION ")\n"
        "  --windows-installer FILE  serves FILE (a name like Tidewell-0.7.40-setup.exe) under\n"
        "                          /download/ and announces it, with the version in its name\n"
        "  --deployment FILE       deployment settings (default: $TIDEWELL_DEPLOYMENT)\n"
        "  --access-log            one line per request on stderr (method, path, status)\n"
        "  --fault-injection       serve /__faults, so that tests can make requests fail, stall or drop\n"
        "                          (off by default: /__faults does not exist); it answers loopback\n"
        "                          peers that send \"Authorization: Bearer <token>\" with the token\n"
        "                          written at each start to DIR/fault-admin-token (owner-only)\n"
        "  --exit-with-parent      stop when the process that started it ends (Linux)\n"
        "  --help                  this text\n"
        "\n"
        "When ready it prints one line: tidewell-backend listening on <origin>\n");
}

BackendOptions BackendOptions::parse(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption listen(QStringLiteral("listen"), QString(), QStringLiteral("HOST:PORT"));
    const QCommandLineOption data(QStringLiteral("data"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption http(QStringLiteral("http"));
    const QCommandLineOption cert(QStringLiteral("tls-cert"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption key(QStringLiteral("tls-key"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption today(QStringLiteral("today"), QString(), QStringLiteral("DATE"));
    const QCommandLineOption manifest(QStringLiteral("manifest-version"), QString(), QStringLiteral("V"));
    const QCommandLineOption deployment(QStringLiteral("deployment"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption installer(QStringLiteral("windows-installer"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption accessLog(QStringLiteral("access-log"));
    const QCommandLineOption faultInjection(QStringLiteral("fault-injection"));
    const QCommandLineOption exitWithParent(QStringLiteral("exit-with-parent"));
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    parser.addOptions({listen, data, http, cert, key, today, manifest, deployment, installer, accessLog, faultInjection,
                       exitWithParent, help});
    if (!parser.parse(arguments))
        refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        refuse(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    BackendOptions options;
    options.help = parser.isSet(help);
    if (options.help)
        return options;

    if (!parser.isSet(listen))
        refuse(QStringLiteral("--listen HOST:PORT is required"));
    splitListen(parser.value(listen), &options.host, &options.port);
    options.dataDir = parser.value(data);
    if (options.dataDir.isEmpty())
        refuse(QStringLiteral("--data DIR is required"));

    options.plainHttp = parser.isSet(http);
    options.tlsCert = parser.value(cert);
    options.tlsKey = parser.value(key);
    if (options.plainHttp) {
        if (!options.tlsCert.isEmpty() || !options.tlsKey.isEmpty())
            refuse(QStringLiteral("--http cannot be combined with --tls-cert/--tls-key"));
        if (!isLoopbackHost(options.host))
            refuse(QStringLiteral("--http is only allowed on a loopback address, not \"%1\"").arg(options.host));
    } else if (options.tlsCert.isEmpty() || options.tlsKey.isEmpty()) {
        refuse(QStringLiteral("HTTPS needs --tls-cert FILE and --tls-key FILE (or --http on loopback)"));
    }

    if (parser.isSet(today)) {
        const QDate date = QDate::fromString(parser.value(today), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            refuse(QStringLiteral("--today wants YYYY-MM-DD, got \"%1\"").arg(parser.value(today)));
        options.today = date;
    }
    options.manifestVersion = parser.isSet(manifest) ? parser.value(manifest).trimmed() : defaultManifestVersion;
    options.manifestVersionGiven = parser.isSet(manifest);
    if (options.manifestVersion.isEmpty())
        refuse(QStringLiteral("--manifest-version must not be empty"));
    options.windowsInstaller = parser.value(installer);
    if (parser.isSet(installer) && options.windowsInstaller.isEmpty())
        refuse(QStringLiteral("--windows-installer needs a FILE"));

    options.deploymentFile = parser.isSet(deployment) ? parser.value(deployment)
                                                      : environment.value(QStringLiteral("TIDEWELL_DEPLOYMENT"));
    if (options.deploymentFile.isEmpty())
        refuse(QStringLiteral("no deployment settings: give --deployment FILE or set TIDEWELL_DEPLOYMENT"));
    options.accessLog = parser.isSet(accessLog);
    options.faultInjection = parser.isSet(faultInjection);
    options.exitWithParent = parser.isSet(exitWithParent);
    return options;
}
