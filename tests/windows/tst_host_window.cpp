// HostWindow and Win32Window in this process, on real windows, with the stand-in engine and
// the recording dwmapi.dll (WINEDLLOVERRIDES=dwmapi=n) beside this program.
#include "command_line.h"
#include "host_window.h"
#include "stand_in_engine.h"

#include "win_helpers.h"
#include "win_test.h"

#include <algorithm>
#include <ostream>

extern "C" __declspec(dllimport) int tidewell_dwm_call_count();
extern "C" __declspec(dllimport) void tidewell_dwm_last_call(HWND *window, DWORD *attribute, BOOL *value);

inline bool operator==(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream &operator<<(std::ostream &out, const RECT &r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

constexpr wchar_t kClassName[] = L"HOST_RUNNER_WIN32_WINDOW";
constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

engine::EngineProject project(const std::u16string &module = u"data\\app.so")
{
    engine::EngineProject project;
    project.assetsPath = u"data\\assets";
    project.icuDataPath = u"data\\icudtl.dat";
    project.applicationModulePath = module;
    return project;
}

RECT windowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT clientRect(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

// The view's rectangle in its parent's client coordinates.
RECT childRect(HWND child)
{
    RECT rect = windowRect(child);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

// Sets AppsUseLightTheme (a DWORD), or removes it for nullopt.
void setLightTheme(std::optional<DWORD> value)
{
    if (value)
        RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD, &*value, sizeof(DWORD));
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
}

struct DwmCall
{
    HWND window = nullptr;
    DWORD attribute = 0;
    BOOL value = -1;
};

DwmCall lastDwmCall()
{
    DwmCall call;
    tidewell_dwm_last_call(&call.window, &call.attribute, &call.value);
    return call;
}

// A created host window that has shown itself after its first frame.
struct ShownHost
{
    HostWindow window{project()};
    HWND handle = nullptr;
    HWND view = nullptr;

    ShownHost()
    {
        REQUIRE(window.CreateNativeWindow(L"Tidewell", {10, 10}, {1360, 860}));
        handle = window.GetHandle();
        REQUIRE(wintest::waitUntil([&] { return IsWindowVisible(handle) != FALSE; }));
        view = GetWindow(handle, GW_CHILD);
        REQUIRE(view != nullptr);
    }
};

std::ptrdiff_t indexOf(const std::vector<std::string> &calls, const std::string &call)
{
    const auto found = std::find(calls.begin(), calls.end(), call);
    return found == calls.end() ? -1 : found - calls.begin();
}

// The outer rectangle that CreateNativeWindow must give at this process's DPI.
RECT expectedRect(unsigned dpi)
{
    const double scale = dpi / 96.0;
    const int x = int(10 * scale);
    const int y = int(10 * scale);
    return RECT{x, y, x + int(1360 * scale), y + int(860 * scale)};
}

} // namespace

TEST_CASE(windowClassIsRegisteredOnceAndGoesWithTheLastWindow)
{
    {
        HostWindow window(project());
        REQUIRE(window.CreateNativeWindow(L"Tidewell", {10, 10}, {1360, 860}));
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        REQUIRE(GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &info));
        CHECK_EQ(info.style, UINT(CS_HREDRAW | CS_VREDRAW));
        CHECK(info.hCursor == LoadCursorW(nullptr, IDC_ARROW));
        CHECK(info.hIcon != nullptr); // resource 101 of the program
        CHECK(info.hbrBackground == nullptr);
        CHECK(info.lpszMenuName == nullptr);
        CHECK_EQ(info.cbClsExtra, 0);
        CHECK_EQ(info.cbWndExtra, 0);
        wchar_t title[32] = {};
        GetWindowTextW(window.GetHandle(), title, 32);
        CHECK(std::wstring(title) == L"Tidewell");
        CHECK_EQ(GetWindowLongPtrW(window.GetHandle(), GWL_STYLE) & WS_OVERLAPPEDWINDOW, LONG_PTR(WS_OVERLAPPEDWINDOW));
    }
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    CHECK(!GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &info));
}

TEST_CASE(windowStaysHiddenUntilTheEnginesFirstFrame)
{
    HostWindow window(project());
    const int framesBefore = stand_in::FramesRendered();
    REQUIRE(window.CreateNativeWindow(L"Tidewell", {10, 10}, {1360, 860}));
    const HWND handle = window.GetHandle();
    CHECK(!IsWindowVisible(handle));
    CHECK_EQ(stand_in::FramesRendered(), framesBefore);

    // One message at a time: the window may only be visible once a frame was rendered.
    const bool shown = wintest::waitUntil([&] {
        const bool visible = IsWindowVisible(handle);
        if (visible)
            CHECK(stand_in::FramesRendered() > framesBefore);
        return visible;
    });
    CHECK(shown);

    const HWND view = GetWindow(handle, GW_CHILD);
    REQUIRE(view != nullptr);
    CHECK(GetParent(view) == handle);
    CHECK_EQ(childRect(view), clientRect(handle));
}

TEST_CASE(windowIsPlacedInLogicalUnitsAt96Dpi)
{
    REQUIRE(GetDpiForSystem() == 96);
    HostWindow window(project());
    REQUIRE(window.CreateNativeWindow(L"Tidewell", {10, 10}, {1360, 860}));
    CHECK_EQ(windowRect(window.GetHandle()), (RECT{10, 10, 1370, 870}));
}

TEST_CASE(windowIsScaledAt144Dpi)
{
    // Wine reads the DPI from the registry when a process starts: a child of ours measures.
    DWORD dpi = 144;
    REQUIRE(RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi, sizeof dpi)
            == ERROR_SUCCESS);
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\" --dpi-child 144";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    DWORD exitCode = 99;
    if (started) {
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels");
    CHECK(started);
    CHECK_EQ(exitCode, DWORD(0));
}

TEST_CASE(engineSeesEveryMessageFirst)
{
    ShownHost host;
    stand_in::TakeCalls();

    // Answered by the engine: its result comes back and the window does nothing itself.
    stand_in::AnswerMessage(WM_SIZE, 1234);
    MoveWindow(host.view, 0, 0, 10, 10, FALSE);
    CHECK_EQ(SendMessageW(host.handle, WM_SIZE, SIZE_RESTORED, 0), LRESULT(1234));
    CHECK_EQ(childRect(host.view), (RECT{0, 0, 10, 10}));
    stand_in::ClearAnsweredMessages();

    // Not answered: the content is fitted to the client area again.
    CHECK_EQ(SendMessageW(host.handle, WM_SIZE, SIZE_RESTORED, 0), LRESULT(0));
    CHECK_EQ(childRect(host.view), clientRect(host.handle));

    stand_in::TakeCalls();
    SendMessageW(host.handle, WM_FONTCHANGE, 0, 0);
    const std::vector<std::string> calls = stand_in::TakeCalls();
    CHECK(indexOf(calls, "offer 0x001d") >= 0);
    CHECK(indexOf(calls, "offer 0x001d") < indexOf(calls, "reload-fonts"));
}

TEST_CASE(activationFocusesTheContentWhateverItsKind)
{
    ShownHost host;
    SetFocus(nullptr);
    CHECK(GetFocus() != host.view);
    SendMessageW(host.handle, WM_ACTIVATE, WA_INACTIVE, 0);
    CHECK(GetFocus() == host.view);
}

TEST_CASE(dpiChangeAppliesTheSuggestedRectangle)
{
    ShownHost host;
    RECT suggested{40, 50, 40 + 1700, 50 + 1075};
    CHECK_EQ(SendMessageW(host.handle, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested)),
             LRESULT(0));
    CHECK_EQ(windowRect(host.handle), suggested);
    wintest::pumpMessages();
    CHECK_EQ(childRect(host.view), clientRect(host.handle));
}

TEST_CASE(titleBarFollowsTheAppTheme)
{
    ShownHost host;

    setLightTheme(std::nullopt);
    const int before = tidewell_dwm_call_count();
    Win32Window::ApplyTheme(host.handle);
    CHECK_EQ(tidewell_dwm_call_count(), before); // absent: the system default stays

    setLightTheme(0);
    Win32Window::ApplyTheme(host.handle);
    CHECK_EQ(tidewell_dwm_call_count(), before + 1);
    CHECK(lastDwmCall().window == host.handle);
    CHECK_EQ(lastDwmCall().attribute, DWORD(20));
    CHECK_EQ(lastDwmCall().value, TRUE);

    setLightTheme(1);
    SendMessageW(host.handle, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    CHECK_EQ(tidewell_dwm_call_count(), before + 2);
    CHECK_EQ(lastDwmCall().value, FALSE);

    // Only a DWORD counts.
    RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_SZ, L"0", 4);
    Win32Window::ApplyTheme(host.handle);
    CHECK_EQ(tidewell_dwm_call_count(), before + 2);
    setLightTheme(std::nullopt);
}

TEST_CASE(newWindowTakesTheDarkTitleBarAtCreation)
{
    setLightTheme(0);
    HostWindow window(project());
    REQUIRE(window.CreateNativeWindow(L"Tidewell", {10, 10}, {1360, 860}));
    CHECK(lastDwmCall().window == window.GetHandle());
    CHECK_EQ(lastDwmCall().value, TRUE);
    setLightTheme(std::nullopt);
}

TEST_CASE(closingDestroysTheEngineAndQuits)
{
    ShownHost host;
    host.window.SetQuitWhenClosed(true);
    stand_in::TakeCalls();
    SendMessageW(host.handle, WM_CLOSE, 0, 0);
    CHECK(!IsWindow(host.handle));
    CHECK(host.window.GetHandle() == nullptr);
    CHECK(indexOf(stand_in::TakeCalls(), "destroy") >= 0);
    MSG message{};
    CHECK(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    CHECK_EQ(message.wParam, WPARAM(0));
}

TEST_CASE(withoutAViewTheWindowFailsAndNeverShows)
{
    HostWindow window(project(u"data\\missing.so"));
    const int framesBefore = stand_in::FramesRendered();
    CHECK(!window.CreateNativeWindow(L"Tidewell", {10, 10}, {1360, 860}));
    wintest::pumpMessages();
    CHECK(window.GetHandle() == nullptr || !IsWindowVisible(window.GetHandle()));
    CHECK_EQ(stand_in::FramesRendered(), framesBefore);
}

TEST_CASE(toUtf8ConvertsValidTextAndEmptiesInvalidText)
{
    CHECK_EQ(ToUtf8(nullptr), std::string());
    CHECK_EQ(ToUtf8(L""), std::string());
    CHECK_EQ(ToUtf8(L"b c \"q\" 中文"), std::string("b c \"q\" 中文"));
    CHECK_EQ(ToUtf8(L"\U0001F600"), std::string("\xF0\x9F\x98\x80"));
    const wchar_t loneSurrogate[] = {L'a', wchar_t(0xD800), L'b', 0};
    CHECK_EQ(ToUtf8(loneSurrogate), std::string());
    const std::wstring longText(40000, L'x');
    CHECK_EQ(ToUtf8(longText.c_str()).size(), std::size_t(32767));
}

namespace {

// --dpi-child N: creates the host window in this process (started with LogPixels N) and
// compares its rectangle.
int dpiChild(unsigned dpi)
{
    if (GetDpiForSystem() != dpi) {
        std::printf("child: system DPI %u, expected %u\n", GetDpiForSystem(), dpi);
        return 2;
    }
    HostWindow window(project());
    if (!window.CreateNativeWindow(L"Tidewell", {10, 10}, {1360, 860}))
        return 3;
    const RECT actual = windowRect(window.GetHandle());
    const RECT expected = expectedRect(dpi);
    if (!(actual == expected)) {
        std::printf("child: window (%ld, %ld, %ld, %ld), expected (%ld, %ld, %ld, %ld)\n", actual.left, actual.top,
                    actual.right, actual.bottom, expected.left, expected.top, expected.right, expected.bottom);
        return 4;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (argc == 3 && std::string(argv[1]) == "--dpi-child")
        return dpiChild(unsigned(std::stoul(argv[2])));
    return wintest::runAll(argc, argv);
}
