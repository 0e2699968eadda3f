#include "platform/windows_system_folder.h"

#include <windows.h>

std::string WindowsSystemFolder::program(std::string_view relativePath) noexcept
{
    try {
        wchar_t wide[MAX_PATH];
        const UINT length = GetSystemDirectoryW(wide, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return {};
        const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, static_cast<int>(length), nullptr, 0,
                                             nullptr, nullptr);
        if (size <= 0)
            return {};
        std::string folder(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, static_cast<int>(length), folder.data(), size, nullptr,
                            nullptr);
        return folder + '\\' + std::string(relativePath);
    } catch (...) {
        return {};
    }
}
