#pragma once

#include <cstddef>
#include <string>

// Zeroes bytes that are about to be released, through a volatile pointer so that the stores
// are not dropped as dead (what SecureZeroMemory does). For copies of secrets the code owns.
inline void secureWipe(void *memory, std::size_t bytes) noexcept
{
    volatile unsigned char *byte = static_cast<volatile unsigned char *>(memory);
    while (bytes-- > 0)
        *byte++ = 0;
}

inline void secureWipe(std::string &text) noexcept
{
    secureWipe(text.data(), text.size());
}
