// tidewell_windows.exe as a user starts it: its arguments reach the application module, the
// window appears, closing it ends the process with 0; without the module it ends with 1.
#include "win_helpers.h"
#include "win_test.h"

using wintest::TempFolder;

namespace {

constexpr wchar_t kClassName[] = L"HOST_RUNNER_WIN32_WINDOW";

std::wstring hostPath()
{
    return wintest::programFolder() + L"tidewell_windows.exe";
}

struct Started
{
    PROCESS_INFORMATION process{};
    bool ok = false;

    ~Started()
    {
        if (!ok)
            return;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process.hProcess, 99);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }

    DWORD waitForExit()
    {
        if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0)
            return 98;
        DWORD code = 97;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
};

// Starts the program with the given command line (program name included); stderr goes to
// the given file when there is one.
void start(Started &started, std::wstring commandLine, DWORD flags = 0, HANDLE standardError = nullptr)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (standardError != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdError = standardError;
    }
    started.ok = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, standardError != nullptr, flags, nullptr,
                                nullptr, &startup, &started.process)
                 != FALSE;
}

// The visible host window of the process, if any.
HWND visibleHostWindow(DWORD processId)
{
    struct Search
    {
        DWORD processId;
        HWND found;
    } search{processId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->processId && std::wstring(name) == kClassName && IsWindowVisible(window)) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct Record
{
    std::string console; // the processes on the host's console: "12,34,"
    std::vector<std::string> arguments;
};

Record readRecord(const std::wstring &path)
{
    Record record;
    const std::vector<std::string> lines = wintest::splitLines(wintest::readFile(path).value_or(""));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0)
            record.console = lines[i].substr(std::string("console=").size());
        else
            record.arguments.push_back(wintest::fromHex(lines[i]));
    }
    return record;
}

// Starts the host, waits for its window, closes it; the exit code, or a code of ours.
DWORD runAndClose(const std::wstring &commandLine, DWORD flags, HWND *shownWindow = nullptr, RECT *shownRect = nullptr)
{
    Started host;
    start(host, commandLine, flags);
    if (!host.ok)
        return 96;
    HWND window = nullptr;
    if (!wintest::waitUntil([&] { return (window = visibleHostWindow(host.process.dwProcessId)) != nullptr; }))
        return 95;
    if (shownWindow != nullptr)
        *shownWindow = window;
    if (shownRect != nullptr)
        GetWindowRect(window, shownRect);
    PostMessageW(window, WM_CLOSE, 0, 0);
    return host.waitForExit();
}

} // namespace

TEST_CASE(argumentsReachTheApplicationAndClosingExitsWithZero)
{
    DWORD ours[4];
    REQUIRE(GetConsoleProcessList(ours, 4) > 0); // the runner gives this test a console
    TempFolder folder;
    const std::wstring recordPath = folder.path() + L"\\record.txt";
    SetEnvironmentVariableW(L"TIDEWELL_STANDIN_RECORD", recordPath.c_str());

    // a, "b c", Chinese, a quoted quote, and a lone surrogate that empties its argument.
    const std::wstring commandLine = L"\"" + hostPath() + L"\" a \"b c\" 中文 \"say \\\"hi\\\"\" x"
                                     + std::wstring(1, wchar_t(0xD800)) + L"y last";
    HWND window = nullptr;
    RECT rect{};
    CHECK_EQ(runAndClose(commandLine, 0, &window, &rect), DWORD(0));
    SetEnvironmentVariableW(L"TIDEWELL_STANDIN_RECORD", nullptr);

    CHECK_EQ(rect.left, 10L);
    CHECK_EQ(rect.top, 10L);
    CHECK_EQ(rect.right - rect.left, 1360L);
    CHECK_EQ(rect.bottom - rect.top, 860L);

    const Record record = readRecord(recordPath);
    const std::vector<std::string> expected = {"a", "b c", "中文", "say \"hi\"", "", "last"};
    CHECK(record.arguments == expected);
    for (const std::string &argument : record.arguments)
        std::printf("  argument [%s]\n", argument.c_str());
    // On the console of its parent (this test), not on a new one. (Wine puts a GUI child on
    // its parent's console by itself, so there the host's own AttachConsole finds it taken.)
    const std::string self = std::to_string(GetCurrentProcessId()) + ",";
    CHECK(("," + record.console).find("," + self) != std::string::npos);
}

TEST_CASE(startedWithoutConsoleTheHostHasNone)
{
    TempFolder folder;
    const std::wstring recordPath = folder.path() + L"\\record.txt";
    SetEnvironmentVariableW(L"TIDEWELL_STANDIN_RECORD", recordPath.c_str());
    // As after a double-click: the host's parent (a detached copy of this program) has no
    // console, so there is none to attach to, and without a debugger none is opened.
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    Started launcher;
    start(launcher, L"\"" + std::wstring(self) + L"\" --launch-host", DETACHED_PROCESS);
    REQUIRE(launcher.ok);
    CHECK_EQ(launcher.waitForExit(), DWORD(0));
    SetEnvironmentVariableW(L"TIDEWELL_STANDIN_RECORD", nullptr);
    const Record record = readRecord(recordPath);
    CHECK(record.arguments.empty());
    CHECK_EQ(record.console, std::string());
}

TEST_CASE(missingApplicationModuleExitsWithOneAndSaysWhy)
{
    // The executable alone, without data\app.so beside it.
    TempFolder folder;
    const std::wstring lonely = folder.path() + L"\\tidewell_windows.exe";
    REQUIRE(CopyFileW(hostPath().c_str(), lonely.c_str(), FALSE));
    const std::wstring errorPath = folder.path() + L"\\stderr.txt";
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE errorFile = CreateFileW(errorPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS, 0,
                                   nullptr);
    REQUIRE(errorFile != INVALID_HANDLE_VALUE);
    {
        Started host;
        start(host, L"\"" + lonely + L"\"", 0, errorFile);
        REQUIRE(host.ok);
        CHECK_EQ(host.waitForExit(), DWORD(1));
        CHECK(visibleHostWindow(host.process.dwProcessId) == nullptr);
    }
    CloseHandle(errorFile);
    // Text mode: the C runtime ends the line with CR LF.
    CHECK_EQ(wintest::readFile(errorPath).value_or(""), std::string("Failed to create view controller.\r\n"));
    DeleteFileW(lonely.c_str());
}

int main(int argc, char **argv)
{
    // --launch-host: started detached by startedWithoutConsoleTheHostHasNone.
    if (argc == 2 && std::string(argv[1]) == "--launch-host")
        return int(runAndClose(L"\"" + hostPath() + L"\"", 0));
    return wintest::runAll(argc, argv);
}
