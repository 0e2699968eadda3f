#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QString>

class QWidget;

namespace engine {

// Where the module is and what its entry gets.
struct ModuleStart
{
    QString modulePath; // absolute
    QByteArray entryName; // empty: the default entry
    QList<QByteArray> arguments;
    QString assetsPath;
    QString icuDataPath;
};

// Loads the application module, resolves its entry and calls it once. Every way this can fail
// ends in a readable error that names the file and the cause.
class ModuleLoader final
{
public:
    // The module's root widget, or nullptr (see errorString).
    QWidget *start(const ModuleStart &start);
    QString errorString() const { return m_error; }

private:
    QWidget *fail(const QString &error);

    QLibrary m_library;
    QString m_error;
};

} // namespace engine
