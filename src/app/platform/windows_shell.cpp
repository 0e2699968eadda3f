#include "platform/windows_shell.h"

#include "platform/child_process.h"

bool openExternal(std::string_view text)
{
    return openExternal(defaultExternalLauncher(), text);
}

bool openExternal(const ExternalLauncher &launcher, std::string_view text)
{
    const std::string_view url = ExternalUrl::trimmed(text);
    if (!ExternalUrl::isSafe(url))
        return false;
    try {
        std::vector<std::string> arguments = launcher.leadingArguments;
        arguments.emplace_back(url);
        return ChildProcess::start(launcher.program, arguments, ChildProcess::Mode::Normal);
    } catch (...) {
        return false;
    }
}
