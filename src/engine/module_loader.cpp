#include "module_loader.h"

#include "module_abi.h"
#include "startup_mark.h"

#include <QFileInfo>
#include <QWidget>

#include <exception>
#include <vector>

namespace engine {
namespace {

void recordFailure(const TidewellModuleContext *context, const char *reason)
{
    if (context && context->engineData && reason)
        *static_cast<QString *>(context->engineData) = QString::fromUtf8(reason);
}

} // namespace

QWidget *ModuleLoader::start(const ModuleStart &start)
{
    m_error.clear();
    // Checked first: for a missing file the loader reports the last name variant it tried
    // (libapp.so), not the file the project names.
    if (!QFileInfo::exists(start.modulePath))
        return fail(QStringLiteral("the application module %1 does not exist").arg(start.modulePath));
    m_library.setFileName(start.modulePath);
    // Widgets and meta-objects of the module live as long as the process; unloading its code
    // under them would crash at exit.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!m_library.load())
        return fail(QStringLiteral("cannot load the application module: %1").arg(m_library.errorString()));
    TIDEWELL_STARTUP_MARK("module loaded");

    const QByteArray entryName = start.entryName.isEmpty() ? QByteArray(TIDEWELL_MODULE_DEFAULT_ENTRY)
                                                           : start.entryName;
    const auto entry = reinterpret_cast<TidewellModuleEntry>(m_library.resolve(entryName.constData()));
    if (!entry) {
        return fail(QStringLiteral("the application module %1 has no entry %2")
                        .arg(start.modulePath, QString::fromLatin1(entryName)));
    }

    std::vector<const char *> argv;
    argv.reserve(start.arguments.size());
    for (const QByteArray &argument : start.arguments)
        argv.push_back(argument.constData());
    const QByteArray assetsPath = start.assetsPath.toUtf8();
    const QByteArray icuDataPath = start.icuDataPath.toUtf8();

    QString reason;
    TidewellModuleContext context{};
    context.abiVersion = TIDEWELL_MODULE_ABI_VERSION;
    context.argumentCount = int(argv.size());
    context.arguments = argv.data();
    context.assetsPath = assetsPath.constData();
    context.icuDataPath = icuDataPath.constData();
    context.reportFailure = &recordFailure;
    context.engineData = &reason;

    void *root = nullptr;
    try {
        root = entry(&context);
    } catch (const std::exception &error) {
        // The contract forbids throwing; a module that does so still must not take the host down.
        reason = QStringLiteral("exception: ") + QString::fromLocal8Bit(error.what());
    } catch (...) {
        reason = QStringLiteral("unknown exception");
    }
    TIDEWELL_STARTUP_MARK("module entry returned");
    if (!root) {
        return fail(QStringLiteral("the entry %1 of %2 failed: %3")
                        .arg(QString::fromLatin1(entryName), start.modulePath,
                             reason.isEmpty() ? QStringLiteral("no reason given") : reason));
    }
    return static_cast<QWidget *>(root);
}

QWidget *ModuleLoader::fail(const QString &error)
{
    m_error = error;
    return nullptr;
}

} // namespace engine
