// openExternal and WindowsNotify::show start real child processes. The capture program,
// copied as rundll32.exe and powershell.exe beside this test, is what the normal executable
// search finds first (the program's own folder); it records its arguments and whether it
// received standard streams.
#include "core/base64.h"
#include "platform/notification_script.h"
#include "platform/windows_notify.h"
#include "platform/windows_shell.h"

#include "win_helpers.h"
#include "win_test.h"

#include <algorithm>

using wintest::TempFolder;

namespace {

struct Launch
{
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

// The text between "FromBase64String('" and "')" on the line that starts with prefix.
std::string base64On(const std::string &script, const std::string &prefix)
{
    const std::size_t line = script.find(prefix);
    const std::size_t start = script.find("FromBase64String('", line) + 18;
    return script.substr(start, script.find("')", start) - start);
}

} // namespace

TEST_CASE(openExternalStartsTheLauncherWithTheTrimmedAddress)
{
    CaptureFolder capture;
    CHECK(openExternal(" \t https://example.com/brief?day=2026-01-05#top \n"));
    const std::vector<Launch> launches = capture.waitFor(1);
    REQUIRE(launches.size() == 1);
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
    for (const char *unsafe : {"", "   ", "file:///C:/Windows/win.ini", "ftp://example.com/x", "javascript:alert(1)",
                               "//example.com/x", "http://", "https:///path", "ms-settings:privacy",
                               "http://exa mple.com/"}) {
        CHECK(!openExternal(unsafe));
    }
    // One safe launch afterwards: when its record is there, an earlier launch would have
    // left one too.
    CHECK(openExternal("https://example.com"));
    CHECK_EQ(capture.waitFor(1).size(), std::size_t(1));
}

TEST_CASE(missingLauncherGivesFalse)
{
    CaptureFolder capture;
    CHECK(!openExternal(ExternalLauncher{"tidewell-no-such-launcher.exe", {"url.dll,FileProtocolHandler"}},
                        "https://example.com"));
    CHECK(!WindowsNotify::show("tidewell-no-such-powershell.exe"));
}

TEST_CASE(notificationStartsDetachedPowerShellWithTheScript)
{
    CaptureFolder capture;
    CHECK(WindowsNotify::show());
    const std::vector<Launch> launches = capture.waitFor(1);
    REQUIRE(launches.size() == 1);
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
    CHECK(WindowsNotify::show());
    CHECK(WindowsNotify::show());
    CHECK_EQ(capture.waitFor(2).size(), std::size_t(2));
}

WINTEST_MAIN()
