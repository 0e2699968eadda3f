#include "core/windows_dpapi_calls.h"

#include "core/base64.h"
#include "core/secure_wipe.h"
#include "core/strict_utf8.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

constexpr unsigned int localAllocZeroInit = 0x40; // LPTR: fixed and zero-filled
constexpr unsigned long cryptProtectUiForbidden = 0x1;

// The three blocks of one call. They are released in one fixed order on every path: the
// system's output bytes, the output blob, the input blob, the input buffer. The two that hold
// data (the plain text on one side of the call or the other) are wiped before they go.
class DpapiAllocations final
{
public:
    explicit DpapiAllocations(const WindowsDpapiFunctions &functions)
        : m_functions(functions)
    {}
    DpapiAllocations(const DpapiAllocations &) = delete;
    DpapiAllocations &operator=(const DpapiAllocations &) = delete;

    ~DpapiAllocations()
    {
        if (output != nullptr && output->pbData != nullptr) {
            secureWipe(output->pbData, output->cbData);
            m_functions.localFree(output->pbData);
        }
        if (output != nullptr)
            m_functions.localFree(output);
        if (input != nullptr)
            m_functions.localFree(input);
        if (buffer != nullptr) {
            secureWipe(buffer, bufferSize);
            m_functions.localFree(buffer);
        }
    }

    void *allocate(std::size_t bytes) const
    {
        void *memory = m_functions.localAlloc(localAllocZeroInit, bytes);
        if (memory == nullptr)
            throw std::runtime_error("LocalAlloc failed");
        return memory;
    }

    unsigned char *buffer = nullptr;
    std::size_t bufferSize = 0;
    WindowsDataBlob *input = nullptr;
    WindowsDataBlob *output = nullptr;

private:
    const WindowsDpapiFunctions &m_functions;
};

} // namespace

std::optional<std::string> WindowsDpapiCalls::protect(std::string_view utf8Text) const noexcept
{
    if (utf8Text.empty())
        return std::nullopt;
    try {
        const std::optional<std::string> protectedBytes = transform(Direction::Protect, utf8Text);
        if (!protectedBytes)
            return std::nullopt;
        return Base64::encode(*protectedBytes);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::string> WindowsDpapiCalls::unprotect(std::string_view base64Text) const noexcept
{
    if (base64Text.empty())
        return std::nullopt;
    try {
        const std::optional<std::string> protectedBytes = Base64::decode(base64Text);
        if (!protectedBytes || protectedBytes->empty())
            return std::nullopt;
        std::optional<std::string> text = transform(Direction::Unprotect, *protectedBytes);
        if (!text)
            return std::nullopt;
        if (!StrictUtf8::isValid(*text)) {
            secureWipe(*text);
            return std::nullopt;
        }
        return text;
    } catch (...) {
        return std::nullopt;
    }
}

// Throws on an allocation failure; the callers turn that into none like any other failure.
std::optional<std::string> WindowsDpapiCalls::transform(Direction direction, std::string_view bytes) const
{
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;

    DpapiAllocations blocks(m_functions);
    blocks.buffer = static_cast<unsigned char *>(blocks.allocate(bytes.size()));
    blocks.bufferSize = bytes.size();
    std::memcpy(blocks.buffer, bytes.data(), bytes.size());
    blocks.input = static_cast<WindowsDataBlob *>(blocks.allocate(sizeof(WindowsDataBlob)));
    blocks.input->cbData = static_cast<std::uint32_t>(bytes.size());
    blocks.input->pbData = blocks.buffer;
    blocks.output = static_cast<WindowsDataBlob *>(blocks.allocate(sizeof(WindowsDataBlob)));

    const int succeeded = direction == Direction::Protect
                              ? m_functions.cryptProtectData(blocks.input, nullptr, nullptr, nullptr, nullptr,
                                                             cryptProtectUiForbidden, blocks.output)
                              : m_functions.cryptUnprotectData(blocks.input, nullptr, nullptr, nullptr, nullptr,
                                                               cryptProtectUiForbidden, blocks.output);
    if (succeeded == 0 || blocks.output->pbData == nullptr || blocks.output->cbData == 0)
        return std::nullopt;
    return std::string(reinterpret_cast<const char *>(blocks.output->pbData), blocks.output->cbData);
}
