#include "command_line.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>

namespace {

constexpr std::size_t kMaxLength = 32767;

} // namespace

std::vector<std::string> CommandLineArguments()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr)
        return {};

    std::vector<std::string> arguments;
    // The first element is the program name.
    for (int i = 1; i < argc; ++i)
        arguments.push_back(ToUtf8(argv[i]));

    LocalFree(argv);
    return arguments;
}

std::string ToUtf8(const wchar_t *utf16)
{
    if (utf16 == nullptr)
        return {};
    const int input_length = static_cast<int>(wcsnlen(utf16, kMaxLength));
    const int target_length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, input_length, nullptr, 0,
                                                  nullptr, nullptr);
    if (target_length == 0)
        return {};
    std::string utf8(static_cast<std::size_t>(target_length), '\0');
    const int converted = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16, input_length, utf8.data(),
                                              target_length, nullptr, nullptr);
    if (converted == 0)
        return {};
    return utf8;
}
