// Base64::decode on arbitrary text, and Base64::encode on arbitrary bytes.
#include "core/base64.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);

    // Decoding is strict, so every accepted text is the one encoding of its bytes.
    if (const std::optional<std::string> decoded = Base64::decode(input)) {
        FUZZ_CHECK(input.size() % 4 == 0);
        FUZZ_CHECK(decoded->size()
                   == input.size() / 4 * 3
                          - (input.ends_with("==")  ? 2
                             : input.ends_with('=') ? 1
                                                    : 0));
        FUZZ_CHECK(Base64::encode(*decoded) == input);
    }

    // Any bytes encode to canonical text that decodes back to them.
    const std::string encoded = Base64::encode(input);
    FUZZ_CHECK(encoded.size() == (input.size() + 2) / 3 * 4);
    // Alphabet characters, then nothing but padding.
    const std::size_t padding = std::min(encoded.find('='), encoded.size());
    FUZZ_CHECK(std::min(encoded.find_first_not_of(kAlphabet), encoded.size()) == padding);
    FUZZ_CHECK(encoded.find_first_not_of('=', padding) == std::string::npos && encoded.size() - padding <= 2);
    const std::optional<std::string> roundTrip = Base64::decode(encoded);
    FUZZ_CHECK(roundTrip && *roundTrip == input);
    return 0;
}
