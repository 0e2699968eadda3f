// Windows build only: the real per-user data protection through crypt32.dll.
#include "core/windows_dpapi.h"

#include "core/system_library_win.h"
#include "core/windows_dpapi_calls.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstddef>
#include <optional>

namespace {

// DATA_BLOB is handed to the system through our own mirror of it.
static_assert(sizeof(WindowsDataBlob) == sizeof(DATA_BLOB));
static_assert(offsetof(WindowsDataBlob, cbData) == offsetof(DATA_BLOB, cbData));
static_assert(offsetof(WindowsDataBlob, pbData) == offsetof(DATA_BLOB, pbData));

// Opened on first use from the system folder only, so that a crypt32.dll beside the
// executable or in the current folder is never the one handed the token; kept for the life
// of the process, the libraries are never freed. None when a library or function is missing.
std::optional<WindowsDpapiFunctions> resolveSystemFunctions()
{
    using SystemLibrary::function;
    WindowsDpapiFunctions functions{
        function<WindowsDpapiFunctions::LocalAllocFunction>(L"kernel32.dll", "LocalAlloc"),
        function<WindowsDpapiFunctions::LocalFreeFunction>(L"kernel32.dll", "LocalFree"),
        function<WindowsDpapiFunctions::CryptProtectDataFunction>(L"crypt32.dll", "CryptProtectData"),
        function<WindowsDpapiFunctions::CryptUnprotectDataFunction>(L"crypt32.dll", "CryptUnprotectData"),
    };
    if (functions.localAlloc == nullptr || functions.localFree == nullptr || functions.cryptProtectData == nullptr
        || functions.cryptUnprotectData == nullptr)
        return std::nullopt;
    return functions;
}

const std::optional<WindowsDpapiCalls> &systemCalls()
{
    static const std::optional<WindowsDpapiCalls> calls = []() -> std::optional<WindowsDpapiCalls> {
        const std::optional<WindowsDpapiFunctions> functions = resolveSystemFunctions();
        if (!functions)
            return std::nullopt;
        return WindowsDpapiCalls(*functions);
    }();
    return calls;
}

} // namespace

std::optional<std::string> WindowsDpapi::protect(std::string_view utf8Text) noexcept
{
    const std::optional<WindowsDpapiCalls> &calls = systemCalls();
    return calls ? calls->protect(utf8Text) : std::nullopt;
}

std::optional<std::string> WindowsDpapi::unprotect(std::string_view base64Text) noexcept
{
    const std::optional<WindowsDpapiCalls> &calls = systemCalls();
    return calls ? calls->unprotect(base64Text) : std::nullopt;
}
