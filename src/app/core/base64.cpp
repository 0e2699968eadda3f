#include "core/base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int notInAlphabet = -1;

constexpr std::array<int, 256> makeDecodeTable()
{
    std::array<int, 256> table{};
    table.fill(notInAlphabet);
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    return table;
}

constexpr std::array<int, 256> decodeTable = makeDecodeTable();

} // namespace

std::string Base64::encode(std::string_view bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (static_cast<unsigned char>(bytes[i]) << 16)
                                    | (static_cast<unsigned char>(bytes[i + 1]) << 8)
                                    | static_cast<unsigned char>(bytes[i + 2]);
        text += alphabet[(group >> 18) & 0x3f];
        text += alphabet[(group >> 12) & 0x3f];
        text += alphabet[(group >> 6) & 0x3f];
        text += alphabet[group & 0x3f];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        text += alphabet[(group >> 18) & 0x3f];
        text += alphabet[(group >> 12) & 0x3f];
        text += "==";
    } else if (rest == 2) {
        const std::uint32_t group = (static_cast<unsigned char>(bytes[i]) << 16)
                                    | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        text += alphabet[(group >> 18) & 0x3f];
        text += alphabet[(group >> 12) & 0x3f];
        text += alphabet[(group >> 6) & 0x3f];
        text += '=';
    }
    return text;
}

std::optional<std::string> Base64::decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        if (last && text[i + 3] == '=')
            padding = text[i + 2] == '=' ? 2 : 1;
        std::uint32_t group = 0;
        for (int k = 0; k < 4 - padding; ++k) {
            const int value = decodeTable[static_cast<unsigned char>(text[i + k])];
            if (value == notInAlphabet)
                return std::nullopt;
            group |= static_cast<std::uint32_t>(value) << (18 - 6 * k);
        }
        bytes += static_cast<char>((group >> 16) & 0xff);
        if (padding == 2) {
            if ((group & 0xffff) != 0)
                return std::nullopt;
            break;
        }
        bytes += static_cast<char>((group >> 8) & 0xff);
        if (padding == 1) {
            if ((group & 0xff) != 0)
                return std::nullopt;
            break;
        }
        bytes += static_cast<char>(group & 0xff);
    }
    return bytes;
}
