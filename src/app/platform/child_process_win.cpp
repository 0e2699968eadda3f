#include "platform/child_process.h"

#include "platform/windows_command_line.h"

#include <windows.h>

#include <string>
#include <string_view>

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

// A drive path (C:\...) or a UNC path (\\server\...). Anything else would be looked up in
// the current folder or along the search path, where anyone may have put a program.
bool isFullPath(std::wstring_view path)
{
    const bool letter = !path.empty() && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
    const bool drive = letter && path.size() > 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool unc = path.size() > 2 && path[0] == L'\\' && path[1] == L'\\';
    return drive || unc;
}

} // namespace

bool ChildProcess::start(std::string_view program, const std::vector<std::string> &arguments, Mode mode) noexcept
{
    try {
        const std::wstring application = toWide(program);
        if (!isFullPath(application))
            return false;
        const std::string line = WindowsCommandLine::build(program, arguments);
        std::wstring commandLine = toWide(line);
        if (commandLine.empty())
            return false;

        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        // No handles are inherited; a detached child gets no console and no standard streams
        // and lives on in its own process group after this process ends. The program's full
        // path goes in as the application name, so CreateProcess searches nowhere.
        const DWORD flags = mode == Mode::Detached ? DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP : 0;
        if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                            &startup, &process)) {
            return false;
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return true;
    } catch (...) {
        return false;
    }
}
