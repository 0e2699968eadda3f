#pragma once

#include <QDate>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// The command line of tidewell-backend.
struct BackendOptions
{
    class UsageError final : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    QString host;
    quint16 port = 0;
    QString dataDir;
    bool plainHttp = false;
    QString tlsCert;
    QString tlsKey;
    std::optional<QDate> today;
    QString manifestVersion;
    bool manifestVersionGiven = false; // else the installer's version, else the program's
    QString windowsInstaller; // a file to serve under /download/, or empty
    QString deploymentFile;
    bool accessLog = false;
    bool faultInjection = false;
    bool exitWithParent = false;
    bool help = false;

    // arguments include the program name. Throws UsageError with a one-line reason.
    static BackendOptions parse(const QStringList &arguments, const QProcessEnvironment &environment);
    static QString usage();
    // "localhost", or an IPv4/IPv6 address on the loopback interface.
    static bool isLoopbackHost(const QString &host);
};
