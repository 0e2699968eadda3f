#include "app/backend_options.h"
#include "app/backend_service.h"
#include "app/termination_signal_watcher.h"
#include "app/tls_files.h"
#include "app/windows_installer.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // Whatever the service writes (database, its journal files) is for its own user only.
    ::umask(077);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tidewell-backend"));
    QTextStream err(stderr);

    BackendOptions options;
    try {
        options = BackendOptions::parse(QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
    } catch (const BackendOptions::UsageError &error) {
        err << "tidewell-backend: " << error.what() << "\n\n" << BackendOptions::usage();
        return 2;
    }
    if (options.help) {
        QTextStream(stdout) << BackendOptions::usage();
        return 0;
    }
#ifdef Q_OS_LINUX
    if (options.exitWithParent)
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif

    try {
        ServiceConfig config;
        config.dataDir = options.dataDir;
        config.deployment = DeploymentSettings::load(options.deploymentFile);
        config.today = options.today;
        config.manifestVersion = options.manifestVersion;
        if (!options.windowsInstaller.isEmpty()) {
            config.windowsInstaller = WindowsInstaller::load(options.windowsInstaller);
            if (!options.manifestVersionGiven && !config.windowsInstaller->versionFromName().isEmpty())
                config.manifestVersion = config.windowsInstaller->versionFromName();
        }
        config.faultInjection = options.faultInjection;
        std::optional<QSslConfiguration> tls;
        if (!options.plainHttp)
            tls = TlsFiles::serverConfiguration(options.tlsCert, options.tlsKey);

        BackendService service(config);
        service.setAccessLog(options.accessLog);
        const QString origin = service.listen(options.host, options.port, tls);
        TerminationSignalWatcher signalWatcher;
        // Scripts and tests read this one line to learn the origin.
        std::fputs(("tidewell-backend listening on " + origin + '\n').toUtf8().constData(), stdout);
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception &error) {
        err << "tidewell-backend: " << error.what() << Qt::endl;
        return 1;
    }
}
