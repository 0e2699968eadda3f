#include "platform/child_process.h"

#include "platform/windows_command_line.h"

#include <windows.h>

#include <string>

namespace {

std::wstring toWide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                         nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

} // namespace

bool ChildProcess::start(std::string_view program, const std::vector<std::string> &arguments, Mode mode) noexcept
{
    try {
        const std::string line = WindowsCommandLine::build(program, arguments);
        std::wstring commandLine = toWide(line);
        if (commandLine.empty())
            return false;

        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        // No handles are inherited; a detached child gets no console and no standard streams
        // and lives on in its own process group after this process ends.
        const DWORD flags = mode == Mode::Detached ? DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP : 0;
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr, &startup,
                            &process)) {
            return false;
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return true;
    } catch (...) {
        return false;
    }
}
