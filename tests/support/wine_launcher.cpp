// Starts one test program under Wine with the environment CTest gave it (scripts/wine-test.sh).
//
// Wine does not pass every variable of the Unix side on: it fills APPDATA and LOCALAPPDATA
// from its own profile whatever the caller set, and drops those that start with QT_. The script
// hands each of them over as TIDEWELL_WINE_SET_<NAME>=<value> (an empty value leaves NAME
// unset); here they become the program's own.
//
// The program runs in a job that ends with this launcher, so that a test which CTest stops
// at its time limit takes the programs it started with it.
//
//   tidewell_wine_launcher.exe PROGRAM.exe [ARGUMENTS...]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::wstring_view carrierPrefix = L"TIDEWELL_WINE_SET_";

struct HandedOver
{
    std::wstring carrier;
    std::wstring name;
    std::wstring value;
};

void applyHandedOverVariables()
{
    std::vector<HandedOver> found;
    wchar_t *block = GetEnvironmentStringsW();
    for (const wchar_t *entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::wstring_view text(entry);
        const std::size_t equals = text.find(L'=', carrierPrefix.size());
        if (text.substr(0, carrierPrefix.size()) != carrierPrefix || equals == std::wstring_view::npos)
            continue;
        found.push_back({std::wstring(text.substr(0, equals)),
                         std::wstring(text.substr(carrierPrefix.size(), equals - carrierPrefix.size())),
                         std::wstring(text.substr(equals + 1))});
    }
    FreeEnvironmentStringsW(block);
    for (const HandedOver &variable : found) {
        SetEnvironmentVariableW(variable.carrier.c_str(), nullptr);
        SetEnvironmentVariableW(variable.name.c_str(), variable.value.empty() ? nullptr : variable.value.c_str());
    }
}

// The command line after the launcher's own name, exactly as Wine quoted the arguments.
std::wstring commandLineAfterTheLauncher()
{
    const wchar_t *rest = GetCommandLineW();
    bool quoted = false;
    for (; *rest != L'\0' && (quoted || (*rest != L' ' && *rest != L'\t')); ++rest) {
        if (*rest == L'"')
            quoted = !quoted;
    }
    while (*rest == L' ' || *rest == L'\t')
        ++rest;
    return rest;
}

} // namespace

int main()
{
    applyHandedOverVariables();
    std::wstring command = commandLineAfterTheLauncher();
    if (command.empty()) {
        std::fputs("usage: tidewell_wine_launcher.exe PROGRAM.exe [ARGUMENTS...]\n", stderr);
        return 2;
    }

    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job == nullptr || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        std::fprintf(stderr, "wine launcher: cannot make a job (error %lu)\n", GetLastError());
        return 2;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "wine launcher: cannot start %ls (error %lu)\n", command.c_str(), GetLastError());
        return 2;
    }
    if (!AssignProcessToJobObject(job, process.hProcess)) {
        std::fprintf(stderr, "wine launcher: cannot put the program in its job (error %lu)\n", GetLastError());
        TerminateProcess(process.hProcess, 2);
        return 2;
    }
    ResumeThread(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}
