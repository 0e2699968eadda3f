#pragma once

// Helpers shared by the Windows test programs: UTF-8/UTF-16, hex lines, temporary folders,
// waiting for files written by child processes and pumping the message queue.

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wintest {

std::wstring wide(const std::string &utf8);
std::string narrow(const std::wstring &utf16);

std::string toHex(const std::string &bytes);
std::string fromHex(const std::string &hex);

// A fresh, empty folder below %TEMP%, removed (with its files) when the object goes.
class TempFolder final
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::wstring &path() const { return m_path; }
    std::vector<std::wstring> files() const; // full paths, in no particular order

private:
    std::wstring m_path;
};

std::optional<std::string> readFile(const std::wstring &path);
std::vector<std::string> splitLines(const std::string &text);

// Calls condition until it holds or the deadline passes, pumping this thread's messages.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds deadline = std::chrono::seconds(20));

// Handles the messages that are already queued.
void pumpMessages();

// The folder of this program, with a trailing backslash.
std::wstring programFolder();

} // namespace wintest
