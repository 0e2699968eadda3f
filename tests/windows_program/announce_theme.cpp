// Switches this Windows user's app theme the way the Settings app does: writes
// AppsUseLightTheme and tells every top-level window (WM_SETTINGCHANGE "ImmersiveColorSet").
//
//   tw_announce_theme.exe dark|light
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2 || (std::wcscmp(argv[1], L"dark") != 0 && std::wcscmp(argv[1], L"light") != 0)) {
        std::fputs("usage: tw_announce_theme dark|light\n", stderr);
        return 2;
    }
    const DWORD light = std::wcscmp(argv[1], L"light") == 0 ? 1 : 0;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                        nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return 1;
    const LSTATUS written = RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD,
                                           reinterpret_cast<const BYTE *>(&light), sizeof light);
    RegCloseKey(key);
    if (written != ERROR_SUCCESS)
        return 1;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                        SMTO_ABORTIFHUNG, 5000, &result);
    return 0;
}
