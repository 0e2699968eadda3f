#include "core/content_checksum.h"

#include <cstring>

namespace {

constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ull;

std::uint64_t mix(std::uint64_t lane, std::uint64_t word)
{
    lane ^= word;
    lane *= kPrime;
    return lane ^ (lane >> 29);
}

} // namespace

std::uint64_t ContentChecksum::of(QByteArrayView bytes)
{
    // Four independent lanes keep the multiplier busy; the tail and the length go in last.
    std::uint64_t lanes[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                              0x082EFA98EC4E6C89ull};
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    for (; at + 32 <= size; at += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t word;
            std::memcpy(&word, data + at + lane * 8, 8);
            lanes[lane] = mix(lanes[lane], word);
        }
    }
    std::uint64_t tail = 0;
    int shift = 0;
    std::uint64_t result = mix(lanes[0], std::uint64_t(size));
    for (; at < size; ++at) {
        tail |= std::uint64_t(static_cast<unsigned char>(data[at])) << shift;
        shift += 8;
        if (shift == 64) {
            result = mix(result, tail);
            tail = 0;
            shift = 0;
        }
    }
    result = mix(result, tail);
    for (int lane = 1; lane < 4; ++lane)
        result = mix(result, lanes[lane]);
    return result;
}
