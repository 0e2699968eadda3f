// ExternalUrl::isSafe, the check in front of every address handed to the web browser.
#include "fuzz_check.h"
#include "platform/external_url.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Characters no URI may hold unescaped: controls, space, DEL and the ones RFC 3986 excludes.
bool hasForbiddenAscii(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::string_view url = ExternalUrl::trimmed(text);

    // Trimming gives a piece of the text and is done in one go.
    FUZZ_CHECK(url.data() >= text.data() && url.data() + url.size() <= text.data() + text.size());
    FUZZ_CHECK(ExternalUrl::trimmed(url) == url);

    const bool safe = ExternalUrl::isSafe(text);
    FUZZ_CHECK(ExternalUrl::isSafe(url) == safe);
    // White space around the text, ASCII or not, does not change the verdict.
    FUZZ_CHECK(ExternalUrl::isSafe(" \t" + std::string(text) + "\xe3\x80\x80\n") == safe);

    if (safe) {
        FUZZ_CHECK(startsWithIgnoringAsciiCase(url, "http://") || startsWithIgnoringAsciiCase(url, "https://"));
        FUZZ_CHECK(!hasForbiddenAscii(url));
        // The authority names a host: after any user information it neither is empty nor
        // starts with the port.
        const std::string_view afterScheme = url.substr(url.find("//") + 2);
        std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
        if (const std::size_t at = authority.find('@'); at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        FUZZ_CHECK(!authority.empty() && authority.front() != ':');
    }
    return 0;
}
