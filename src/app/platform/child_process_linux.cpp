#include "platform/child_process.h"

#include <QProcess>
#include <QStringList>

bool ChildProcess::start(std::string_view program, const std::vector<std::string> &arguments, Mode) noexcept
{
    try {
        QStringList list;
        list.reserve(static_cast<qsizetype>(arguments.size()));
        for (const std::string &argument : arguments)
            list << QString::fromUtf8(argument.data(), static_cast<qsizetype>(argument.size()));
        // Both modes start detached here: nothing would own a QProcess for an ordinary child,
        // and a detached one is reaped by the system instead of lingering as a zombie.
        return QProcess::startDetached(QString::fromUtf8(program.data(), static_cast<qsizetype>(program.size())), list);
    } catch (...) {
        return false;
    }
}
