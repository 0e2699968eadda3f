#pragma once

#include "core/winapi_calling_convention.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The DPAPI call sequence of the Windows build, written against a table of the four system
// functions so that a test can hand in its own table and watch allocations and releases.
// Standard C++ only: the types below mirror the Win32 ones without including <windows.h>.

// Same layout as the Win32 DATA_BLOB: a 32-bit byte count followed by a pointer to the bytes.
struct WindowsDataBlob
{
    std::uint32_t cbData;
    unsigned char *pbData;
};

struct WindowsDpapiFunctions
{
    using LocalAllocFunction = void *(TIDEWELL_WINAPI *)(unsigned int flags, std::size_t bytes);
    using LocalFreeFunction = void *(TIDEWELL_WINAPI *)(void *memory);
    using CryptProtectDataFunction = int(TIDEWELL_WINAPI *)(WindowsDataBlob *dataIn, const wchar_t *description,
                                                            WindowsDataBlob *optionalEntropy, void *reserved,
                                                            void *promptStruct, unsigned long flags,
                                                            WindowsDataBlob *dataOut);
    using CryptUnprotectDataFunction = int(TIDEWELL_WINAPI *)(WindowsDataBlob *dataIn, wchar_t **description,
                                                              WindowsDataBlob *optionalEntropy, void *reserved,
                                                              void *promptStruct, unsigned long flags,
                                                              WindowsDataBlob *dataOut);

    LocalAllocFunction localAlloc;
    LocalFreeFunction localFree;
    CryptProtectDataFunction cryptProtectData;
    CryptUnprotectDataFunction cryptUnprotectData;
};

class WindowsDpapiCalls final
{
public:
    explicit WindowsDpapiCalls(const WindowsDpapiFunctions &functions)
        : m_functions(functions)
    {}

    std::optional<std::string> protect(std::string_view utf8Text) const noexcept;
    std::optional<std::string> unprotect(std::string_view base64Text) const noexcept;

private:
    enum class Direction { Protect, Unprotect };
    std::optional<std::string> transform(Direction direction, std::string_view bytes) const;

    WindowsDpapiFunctions m_functions;
};
