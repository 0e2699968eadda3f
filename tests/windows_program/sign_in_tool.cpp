// Registers an e-mail account the way the program does it (through its account session, on the
// device's session first), so that the session is stored, protected with DPAPI, in the data
// folder of this Windows user. The windows_program test then starts the installed program and
// sees it come back signed in.
//
//   tw_sign_in.exe EMAIL PASSWORD      (TIDEWELL_DEPLOYMENT names the deployment settings)
#include "api/api_client.h"
#include "api/backend_api.h"
#include "api/deployment_settings.h"
#include "api/extra_ca_certificates.h"
#include "core/data_dir.h"
#include "thread_exit_order.h"

#include <qcoro/qcorotask.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

namespace {

QCoro::Task<std::optional<QString>> signIn(BackendApi &api, QString email, QString password)
{
    if (const std::optional<QString> failure = co_await api.ensureSession())
        co_return failure;
    co_return co_await api.registerAccount(email, password, QStringLiteral("Windows"));
}

} // namespace

int main(int argc, char **argv)
{
    // As the program does (host/win32/main.cpp, engine/windows_application.cpp): the
    // certificates are read on a pool thread, whose thread_locals must be destroyed before
    // their storage goes when it ends; and no regular-expression JIT, whose per-thread stack
    // is such a thread_local.
    RunThreadLocalDestructorsBeforeTheirStorageGoes();
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: tw_sign_in EMAIL PASSWORD\n", stderr);
        return 2;
    }
    try {
        const DeploymentSettings settings = DeploymentSettings::load(DeploymentSettings::defaultPath());
        ApiClient client(settings.apiBaseUrl(), std::chrono::seconds(20),
                         ExtraCaCertificates::readInBackground(settings));
        BackendApi api(client,
                       {settings.deviceAccountDomain, settings.legacyDeviceEmail, settings.legacyDevicePassword},
                       DataDir::defaultDirectory());
        const std::optional<QString> failure = QCoro::waitFor(signIn(api, arguments[1], arguments[2]));
        if (failure) {
            std::fprintf(stderr, "tw_sign_in: %s\n", failure->toUtf8().constData());
            return 1;
        }
        std::printf("tw_sign_in: signed in as %s\n", qPrintable(api.session()->email()));
        return 0;
    } catch (const DeploymentSettingsException &error) {
        std::fprintf(stderr, "tw_sign_in: %s\n", error.message().toUtf8().constData());
        return 1;
    }
}
