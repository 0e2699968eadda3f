// openExternal and WindowsNotify::show start real child processes, by their full paths in the
// system folder. For the duration of this program the capture program stands in there for
// rundll32.exe and powershell.exe (the Wine prefix is a throwaway one); it records the path it
// was started from, its arguments and whether it received standard streams. Copies of it are
// planted beside this test (see CMakeLists.txt), in the current folder and on PATH, where a
// search would find them first: a record from any of those fails the test. An empty DLL
// planted beside the test as crypt32.dll must not be the one the data protection loads.
#include "core/base64.h"
#include "core/windows_dpapi.h"
#include "platform/notification_script.h"
#include "platform/windows_notify.h"
#include "platform/windows_shell.h"

#include "win_helpers.h"
#include "win_test.h"

#include <algorithm>
#include <cwctype>

using wintest::TempFolder;

namespace {

std::wstring systemFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length);
}

const std::wstring kPowerShellInSystemFolder = L"WindowsPowerShell\\v1.0\\powershell.exe";

std::string lowered(const std::wstring &path)
{
    std::wstring lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return wchar_t(std::towlower(c)); });
    return wintest::narrow(lower);
}

// File names are compared as Windows does, without regard to case.
std::string systemProgram(const std::wstring &relativePath)
{
    return lowered(systemFolder() + L"\\" + relativePath);
}

std::string rundll32()
{
    return systemProgram(L"rundll32.exe");
}

std::string powerShell()
{
    return systemProgram(kPowerShellInSystemFolder);
}

// Puts the capture program in place of the system's rundll32.exe and powershell.exe and
// puts the originals back afterwards. Wine starts the programs of its system folder from its
// own built-in copies unless told to take the file on disk: the lane starts this test with
// WINEDLLOVERRIDES naming both programs native (the parent's setting decides).
class SystemFolderStandIns final
{
public:
    SystemFolderStandIns()
    {
        const std::wstring capture = wintest::programFolder() + L"capture_launch.exe";
        for (const std::wstring &relative : {std::wstring(L"rundll32.exe"), kPowerShellInSystemFolder}) {
            const std::wstring target = systemFolder() + L"\\" + relative;
            const bool saved = MoveFileExW(target.c_str(), (target + kSaved).c_str(), MOVEFILE_REPLACE_EXISTING);
            m_replaced.push_back({target, saved});
            if (!CopyFileW(capture.c_str(), target.c_str(), FALSE))
                std::printf("cannot put the capture program at %s\n", wintest::narrow(target).c_str());
        }
    }

    ~SystemFolderStandIns()
    {
        for (const auto &[target, saved] : m_replaced) {
            DeleteFileW(target.c_str());
            if (saved)
                MoveFileW((target + kSaved).c_str(), target.c_str());
        }
    }

    SystemFolderStandIns(const SystemFolderStandIns &) = delete;
    SystemFolderStandIns &operator=(const SystemFolderStandIns &) = delete;

private:
    static constexpr const wchar_t *kSaved = L".tidewell-saved";
    std::vector<std::pair<std::wstring, bool>> m_replaced;
};

struct Launch
{
    std::string image; // lower case
    bool gotStandardOutput = false;
    std::vector<std::string> arguments;
};

// Points the capture program at a fresh folder for the duration of a case.
class CaptureFolder final
{
public:
    CaptureFolder() { SetEnvironmentVariableW(L"TIDEWELL_CAPTURE_DIR", m_folder.path().c_str()); }
    ~CaptureFolder() { SetEnvironmentVariableW(L"TIDEWELL_CAPTURE_DIR", nullptr); }

    std::vector<std::wstring> records() const
    {
        std::vector<std::wstring> out;
        for (const std::wstring &file : m_folder.files()) {
            if (file.size() > 4 && file.substr(file.size() - 4) == L".txt")
                out.push_back(file);
        }
        return out;
    }

    // Waits until count launches have been recorded.
    std::vector<Launch> waitFor(std::size_t count) const
    {
        wintest::waitUntil([&] { return records().size() >= count; });
        std::vector<Launch> launches;
        for (const std::wstring &file : records()) {
            Launch launch;
            const std::vector<std::string> lines = wintest::splitLines(wintest::readFile(file).value_or(""));
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (i == 0)
                    launch.image = lowered(wintest::wide(wintest::fromHex(lines[i])));
                else if (i == 1)
                    launch.gotStandardOutput = lines[i] == "stdout=1";
                else
                    launch.arguments.push_back(wintest::fromHex(lines[i]));
            }
            launches.push_back(launch);
        }
        return launches;
    }

private:
    TempFolder m_folder;
};

// A folder with the capture program planted as rundll32.exe and powershell.exe, made the
// current folder and put first on PATH for the duration of a case.
class PlantedSearchFolder final
{
public:
    PlantedSearchFolder()
    {
        const std::wstring capture = wintest::programFolder() + L"capture_launch.exe";
        for (const wchar_t *name : {L"rundll32.exe", L"powershell.exe"})
            CopyFileW(capture.c_str(), (m_folder.path() + L"\\" + name).c_str(), FALSE);
        GetCurrentDirectoryW(MAX_PATH, m_previousFolder);
        GetEnvironmentVariableW(L"PATH", m_previousPath, 32767);
        SetCurrentDirectoryW(m_folder.path().c_str());
        SetEnvironmentVariableW(L"PATH", (m_folder.path() + L";" + m_previousPath).c_str());
    }

    ~PlantedSearchFolder()
    {
        SetEnvironmentVariableW(L"PATH", m_previousPath);
        SetCurrentDirectoryW(m_previousFolder);
    }

    PlantedSearchFolder(const PlantedSearchFolder &) = delete;
    PlantedSearchFolder &operator=(const PlantedSearchFolder &) = delete;

private:
    TempFolder m_folder; // removed after the current folder has moved elsewhere
    wchar_t m_previousFolder[MAX_PATH] = L"";
    wchar_t m_previousPath[32767] = L"";
};

// The text between "FromBase64String('" and "')" on the line that starts with prefix.
std::string base64On(const std::string &script, const std::string &prefix)
{
    const std::size_t line = script.find(prefix);
    const std::size_t start = script.find("FromBase64String('", line) + 18;
    return script.substr(start, script.find("')", start) - start);
}

// The system notification's outcome, which it reports before show() returns on Windows.
bool notificationSent()
{
    bool sent = false;
    WindowsNotify::show([&sent](bool outcome) { sent = outcome; });
    return sent;
}

} // namespace

TEST_CASE(openExternalStartsTheSystemRundll32WithTheTrimmedAddress)
{
    CaptureFolder capture;
    CHECK(openExternal(" \t https://example.com/brief?day=2026-01-05#top \n"));
    const std::vector<Launch> launches = capture.waitFor(1);
    REQUIRE(launches.size() == 1);
    CHECK_EQ(launches[0].image, rundll32());
    CHECK_EQ(launches[0].arguments.size(), std::size_t(2));
    CHECK_EQ(launches[0].arguments.at(0), std::string("url.dll,FileProtocolHandler"));
    CHECK_EQ(launches[0].arguments.at(1), std::string("https://example.com/brief?day=2026-01-05#top"));
    CHECK(launches[0].gotStandardOutput); // an ordinary child, not detached
}

TEST_CASE(openExternalPassesAnInternationalAddressUnchanged)
{
    CaptureFolder capture;
    const std::string url = "HTTP://例子.中国/路径?q=a'b&x=(1)";
    CHECK(openExternal(url));
    const std::vector<Launch> launches = capture.waitFor(1);
    REQUIRE(launches.size() == 1);
    REQUIRE(launches[0].arguments.size() == 2);
    CHECK_EQ(launches[0].arguments[1], url);
}

TEST_CASE(unsafeAddressesStartNothing)
{
    CaptureFolder capture;
    for (const char *unsafe :
         {"", "   ", "file:///C:/Windows/win.ini", "ftp://example.com/x", "javascript:alert(1)", "//example.com/x",
          "http://", "https:///path", "ms-settings:privacy", "http://exa mple.com/"}) {
        CHECK(!openExternal(unsafe));
    }
    // One safe launch afterwards: when its record is there, an earlier launch would have
    // left one too.
    CHECK(openExternal("https://example.com"));
    CHECK_EQ(capture.waitFor(1).size(), std::size_t(1));
}

TEST_CASE(missingOrBareProgramNamesStartNothing)
{
    CaptureFolder capture;
    PlantedSearchFolder planted;
    const std::string missing = systemProgram(L"tidewell-no-such-launcher.exe");
    CHECK(!openExternal(ExternalLauncher{missing, {"url.dll,FileProtocolHandler"}}, "https://example.com"));
    CHECK(!WindowsNotify::show(missing));
    // A bare or relative name would be looked up in the current folder or searched for, and a
    // planted copy found: refused.
    CHECK(!openExternal(ExternalLauncher{"rundll32.exe", {"url.dll,FileProtocolHandler"}}, "https://example.com"));
    CHECK(!openExternal(ExternalLauncher{".\\rundll32.exe", {}}, "https://example.com"));
    CHECK(!WindowsNotify::show("powershell.exe"));
    CHECK(!WindowsNotify::show(""));

    CHECK(openExternal("https://example.com"));
    const std::vector<Launch> launches = capture.waitFor(1);
    REQUIRE(launches.size() == 1);
    CHECK_EQ(launches[0].image, rundll32());
}

TEST_CASE(notificationStartsTheSystemPowerShellDetachedWithTheScript)
{
    CaptureFolder capture;
    CHECK(notificationSent());
    const std::vector<Launch> launches = capture.waitFor(1);
    REQUIRE(launches.size() == 1);
    CHECK_EQ(launches[0].image, powerShell());
    const std::vector<std::string> &arguments = launches[0].arguments;
    REQUIRE(arguments.size() == 6);
    CHECK_EQ(arguments[0], std::string("-NoProfile"));
    CHECK_EQ(arguments[1], std::string("-NonInteractive"));
    CHECK_EQ(arguments[2], std::string("-WindowStyle"));
    CHECK_EQ(arguments[3], std::string("Hidden"));
    CHECK_EQ(arguments[4], std::string("-Command"));
    CHECK_EQ(arguments[5], NotificationScript::build(NotificationScript::title, NotificationScript::text));
    CHECK(!launches[0].gotStandardOutput); // detached: no standard streams

    const std::string &script = arguments[5];
    CHECK_EQ(Base64::decode(base64On(script, "$title = ")).value_or("?"), std::string("Tidewell"));
    CHECK_EQ(Base64::decode(base64On(script, "$body = ")).value_or("?"),
             std::string("系统通知已开启。每日摘要会在早间提醒你。"));
    CHECK(script.find("__TITLE__") == std::string::npos && script.find("__BODY__") == std::string::npos);
}

TEST_CASE(twoNotificationsStartTwoProcesses)
{
    CaptureFolder capture;
    CHECK(notificationSent());
    CHECK(notificationSent());
    CHECK_EQ(capture.waitFor(2).size(), std::size_t(2));
}

TEST_CASE(programsPlantedInTheCurrentFolderOrOnPathNeverRun)
{
    CaptureFolder capture;
    PlantedSearchFolder planted;
    CHECK(openExternal("https://example.com"));
    CHECK(notificationSent());
    std::vector<std::string> images;
    for (const Launch &launch : capture.waitFor(2))
        images.push_back(launch.image);
    std::sort(images.begin(), images.end());
    std::vector<std::string> expected{rundll32(), powerShell()};
    std::sort(expected.begin(), expected.end());
    CHECK(images == expected);
    if (images != expected) {
        for (const std::string &image : images)
            std::printf("    started: %s\n", image.c_str());
    }
}

TEST_CASE(crypt32PlantedBesideTheProgramIsNotLoaded)
{
    // Nothing has loaded crypt32 yet; otherwise any loader would hand back that copy.
    REQUIRE(GetModuleHandleW(L"crypt32.dll") == nullptr);
    CHECK(WindowsDpapi::protect("令牌").has_value());
    const HMODULE loaded = GetModuleHandleW(L"crypt32.dll");
    REQUIRE(loaded != nullptr);
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(loaded, path, MAX_PATH);
    CHECK_EQ(lowered(std::wstring(path, length)), systemProgram(L"crypt32.dll"));
}

int main(int argc, char **argv)
{
    SystemFolderStandIns standIns;
    return wintest::runAll(argc, argv);
}
