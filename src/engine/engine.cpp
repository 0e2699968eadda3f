#include "engine.h"

#include "engine_log.h"
#include "engine_application.h"
#include "system_font_configuration.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QWidget>
#include <QtGui/private/qfontdatabase_p.h>

namespace engine {

Engine::~Engine()
{
    releaseApplication();
}

Engine::Engine(const EngineProject &project)
    : m_project(project)
{}

QWidget *Engine::start()
{
    if (m_project.applicationModulePath.empty()) {
        qCWarning(lcEngine) << "the project names no application module";
        return nullptr;
    }
    ModuleStart start;
    start.modulePath = resolvePath(m_project.applicationModulePath);
    start.entryName = QByteArray::fromStdString(m_project.entrypoint);
    for (const std::string &argument : m_project.entrypointArguments)
        start.arguments.append(QByteArray::fromStdString(argument));
    start.assetsPath = resolvePath(m_project.assetsPath);
    start.icuDataPath = resolvePath(m_project.icuDataPath);

    QWidget *root = m_module.start(start);
    if (!root)
        qCWarning(lcEngine).noquote() << m_module.errorString();
    return root;
}

void Engine::runAfterNextFrame(std::function<void()> callback)
{
    m_frames.runAfterNextFrame(std::move(callback));
}

void Engine::reloadSystemFonts()
{
    // The toolkit's font database and glyph caches are built once and must be dropped so that
    // the next lookup sees the new set; the platform plugins do the same on a font change.
    reloadSystemFontConfiguration();
    QFontDatabasePrivate::instance()->invalidate();
    // Size hints and layouts depend on font metrics; a font change event makes every widget
    // recompute them and repaint.
    QList<QPointer<QWidget>> widgets;
    for (QWidget *widget : QApplication::allWidgets())
        widgets.append(widget);
    for (const QPointer<QWidget> &widget : std::as_const(widgets)) {
        if (!widget)
            continue; // a handler before it deleted it
        QEvent fontChange(QEvent::FontChange);
        QCoreApplication::sendEvent(widget, &fontChange);
    }
}

QString Engine::resolvePath(const std::u16string &path)
{
    QString native = QString::fromStdU16String(path);
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(native))
        native = QDir(QCoreApplication::applicationDirPath()).filePath(native);
    return QDir::cleanPath(native);
}

} // namespace engine
