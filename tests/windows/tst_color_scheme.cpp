// The Windows halves of the look: the system's colour scheme read from the per-user registry
// value the host's title bar follows, read again when the window hears it changed, and the
// title bar's dark mode set on the top-level window that holds the program's view.
#include "platform/system_color_scheme.h"
#include "platform/windows_title_bar.h"

#include "win_test.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace {

const wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Sets AppsUseLightTheme (a DWORD), or removes it for nullopt.
void setLightTheme(std::optional<DWORD> value)
{
    if (value)
        RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD, &*value, sizeof(DWORD));
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
}

struct AttributeCall
{
    HWND window;
    std::uint32_t attribute;
    BOOL value;
};

std::vector<AttributeCall> g_calls;

long TIDEWELL_WINAPI recordAttribute(void *window, std::uint32_t attribute, const void *value, std::uint32_t size)
{
    g_calls.push_back(
        {static_cast<HWND>(window), attribute, size == sizeof(BOOL) ? *static_cast<const BOOL *>(value) : -1});
    return S_OK;
}

// A top-level window with a child in it, as the host holds the program's view.
struct HostAndView
{
    HWND host = nullptr;
    HWND view = nullptr;

    HostAndView()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TidewellColorSchemeTest";
        RegisterClassW(&windowClass);
        host = CreateWindowExW(0, L"TidewellColorSchemeTest", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        view = CreateWindowExW(0, L"TidewellColorSchemeTest", L"view", WS_CHILD, 0, 0, 400, 300, host, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }
    ~HostAndView() { DestroyWindow(host); }
};

} // namespace

TEST_CASE(theFirstAnswerComesBeforeTheConstructorReturns)
{
    setLightTheme(0);
    std::vector<bool> heard;
    SystemColorScheme scheme([&heard](bool dark) { heard.push_back(dark); });
    CHECK_EQ(heard.size(), std::size_t(1));
    CHECK(heard.at(0));
    CHECK(scheme.prefersDark());

    setLightTheme(1);
    SystemColorScheme light([&heard](bool dark) { heard.push_back(dark); });
    CHECK_EQ(heard.size(), std::size_t(2));
    CHECK(!heard.at(1));
}

TEST_CASE(aMissingOrUnreadableValueIsLight)
{
    setLightTheme(std::nullopt);
    std::vector<bool> heard;
    SystemColorScheme scheme([&heard](bool dark) { heard.push_back(dark); });
    REQUIRE(heard.size() == 1);
    CHECK(!heard.at(0));
    // Another type than a DWORD is not read.
    RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_SZ, L"0", 4);
    SystemColorScheme text([&heard](bool dark) { heard.push_back(dark); });
    REQUIRE(heard.size() == 2);
    CHECK(!heard.at(1));
    setLightTheme(1);
}

TEST_CASE(aChangeIsReadWhenTheWindowHearsOfIt)
{
    setLightTheme(1);
    std::vector<bool> heard;
    auto first = std::make_unique<SystemColorScheme>([&heard](bool dark) { heard.push_back(dark); });
    std::vector<bool> other;
    SystemColorScheme second([&other](bool dark) { other.push_back(dark); });

    setLightTheme(0);
    CHECK_EQ(heard.size(), std::size_t(1)); // nothing until told
    SystemColorScheme::systemSettingChanged();
    CHECK_EQ(heard.size(), std::size_t(2));
    CHECK(heard.back());
    CHECK_EQ(other.size(), std::size_t(2));

    // Told again without a change: nothing new.
    SystemColorScheme::systemSettingChanged();
    CHECK_EQ(heard.size(), std::size_t(2));

    // A watcher that is gone hears nothing.
    first.reset();
    setLightTheme(1);
    SystemColorScheme::systemSettingChanged();
    CHECK_EQ(heard.size(), std::size_t(2));
    CHECK_EQ(other.size(), std::size_t(3));
    CHECK(!other.back());
}

TEST_CASE(theTitleBarOfTheTopLevelWindowTakesTheLook)
{
    HostAndView windows;
    REQUIRE(windows.view != nullptr);
    g_calls.clear();
    WindowsTitleBar::setDark(reinterpret_cast<std::uintptr_t>(windows.view), true, recordAttribute);
    WindowsTitleBar::setDark(reinterpret_cast<std::uintptr_t>(windows.view), false, recordAttribute);
    REQUIRE(g_calls.size() == 2);
    CHECK(g_calls.at(0).window == windows.host); // the host's window, not the view
    CHECK_EQ(g_calls.at(0).attribute, std::uint32_t(20));
    CHECK_EQ(g_calls.at(0).value, TRUE);
    CHECK_EQ(g_calls.at(1).value, FALSE);

    // No window, no call; the system's own call does not fail either.
    WindowsTitleBar::setDark(0, true, recordAttribute);
    CHECK_EQ(g_calls.size(), std::size_t(2));
    WindowsTitleBar::setDark(reinterpret_cast<std::uintptr_t>(windows.view), true);
}

WINTEST_MAIN()
