// Entry points of the application module. The engine resolves these by name after loading
// data/app.so (see module_abi.h for the contract).
#include "module_abi.h"
#include "tidewell_version.h"
#include "shell/application_root.h"

#include "core/tidewell_exception.h"

#include <QStringList>
#include <QWidget>

#include <exception>

extern "C" Q_DECL_EXPORT const char *tidewell_module_version()
{
    return TIDEWELL_VERSION;
}

extern "C" Q_DECL_EXPORT void *tidewell_module_entry(const TidewellModuleContext *context)
{
    const auto failWith = [context](const QString &reason) -> void * {
        if (context->reportFailure)
            context->reportFailure(context, reason.toUtf8().constData());
        return nullptr;
    };
    if (context->abiVersion != TIDEWELL_MODULE_ABI_VERSION)
        return failWith(QStringLiteral("module built for engine interface %1, engine offers %2")
                            .arg(TIDEWELL_MODULE_ABI_VERSION)
                            .arg(context->abiVersion));

    QStringList arguments;
    for (int i = 0; i < context->argumentCount; ++i)
        arguments.append(QString::fromUtf8(context->arguments[i]));
    try {
        QWidget *root = createApplicationRoot(arguments);
        return root ? static_cast<void *>(root) : failWith(QStringLiteral("no root widget"));
    } catch (const std::exception &error) {
        return failWith(errorTextForm(error));
    } catch (...) {
        return failWith(QStringLiteral("unknown exception"));
    }
}
