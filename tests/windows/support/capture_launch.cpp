// Stands in for a program that the product starts (rundll32.exe, powershell.exe): copied
// under those names into the system folder, where the product starts them, and planted in
// the places a search would look first. Writes what it received to
// %TIDEWELL_CAPTURE_DIR%\<pid>.txt: the full path it was started from, whether it got a
// standard output handle, then each argument (without the program name), each as a line.
#include "win_helpers.h"

#include <shellapi.h>

int main()
{
    wchar_t folder[MAX_PATH];
    if (GetEnvironmentVariableW(L"TIDEWELL_CAPTURE_DIR", folder, MAX_PATH) == 0)
        return 2;

    wchar_t image[MAX_PATH];
    const DWORD imageLength = GetModuleFileNameW(nullptr, image, MAX_PATH);
    std::string record = wintest::toHex(wintest::narrow(std::wstring(image, imageLength))) + "\n";
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    record += std::string("stdout=") + (out != nullptr && out != INVALID_HANDLE_VALUE ? "1" : "0") + "\n";
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; i < argc; ++i)
        record += wintest::toHex(wintest::narrow(argv[i])) + "\n";
    LocalFree(argv);

    // Written under another name first, so that a reader never sees half a record.
    const std::wstring base = std::wstring(folder) + L"\\" + std::to_wstring(GetCurrentProcessId());
    HANDLE file = CreateFileW((base + L".part").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    DWORD written = 0;
    WriteFile(file, record.data(), DWORD(record.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileW((base + L".part").c_str(), (base + L".txt").c_str());
    return 0;
}
