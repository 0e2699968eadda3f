// The application module for the stand-in engine, built as data\app.so. Its entry writes
// what it received to the file named by TIDEWELL_STANDIN_RECORD (when set): the processes on
// its console (none without one), then each argument as a hex line.
#include "win_helpers.h"

extern "C" __declspec(dllexport) int tidewell_stand_in_main(int argc, const char *const *argv)
{
    wchar_t path[MAX_PATH];
    if (GetEnvironmentVariableW(L"TIDEWELL_STANDIN_RECORD", path, MAX_PATH) == 0)
        return 0;
    DWORD processes[16];
    const DWORD count = GetConsoleProcessList(processes, 16);
    std::string record = "console=";
    for (DWORD i = 0; i < count && i < 16; ++i)
        record += std::to_string(processes[i]) + ",";
    record += "\n";
    for (int i = 0; i < argc; ++i)
        record += wintest::toHex(argv[i]) + "\n";
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, record.data(), DWORD(record.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}
