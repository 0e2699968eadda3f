#include "platform/external_url.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

// Decodes the UTF-8 sequence at text[pos]; nullopt when it is malformed.
std::optional<char32_t> decodeAt(std::string_view text, std::size_t &pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (pos + length > text.size())
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    pos += length;
    return cp;
}

bool isUnicodeSpace(char32_t c)
{
    static constexpr std::array<char32_t, 11> others = {0x85,   0xA0,   0x1680, 0x2028, 0x2029, 0x202F,
                                                        0x205F, 0x3000, 0xFEFF, 0x180E, 0x0B};
    if (c == ' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x2000 && c <= 0x200A))
        return true;
    for (const char32_t other : others) {
        if (c == other)
            return true;
    }
    return false;
}

// Non-ASCII characters that an internationalised address may carry (ucschar of RFC 3987).
bool isUcsChar(char32_t c)
{
    if ((c >= 0xA0 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFEF))
        return true;
    if (c < 0x10000 || c > 0xEFFFD)
        return false;
    return (c & 0xFFFF) <= 0xFFFD; // the last two code points of each plane are non-characters
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isUnreserved(char c)
{
    return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelim(char c)
{
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

// True when every character of part is unreserved, a sub-delimiter, one of extra, a
// well-formed percent escape or an internationalised character.
bool consistsOf(std::string_view part, std::string_view extra)
{
    std::size_t pos = 0;
    while (pos < part.size()) {
        const char c = part[pos];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const std::optional<char32_t> cp = decodeAt(part, pos);
            if (!cp || !isUcsChar(*cp))
                return false;
            continue;
        }
        if (c == '%') {
            if (pos + 2 >= part.size() || !isHexDigit(part[pos + 1]) || !isHexDigit(part[pos + 2]))
                return false;
            pos += 3;
            continue;
        }
        if (!isUnreserved(c) && !isSubDelim(c) && extra.find(c) == std::string_view::npos)
            return false;
        ++pos;
    }
    return true;
}

bool isScheme(std::string_view scheme)
{
    if (scheme.empty() || !isAlpha(scheme.front()))
        return false;
    for (const char c : scheme) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

bool isIpv4Part(std::string_view part)
{
    if (part.empty() || part.size() > 3 || (part.size() > 1 && part.front() == '0'))
        return false;
    int value = 0;
    for (const char c : part) {
        if (!isDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

bool isIpv4(std::string_view text)
{
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = text.find('.');
        if ((i < 3) == (dot == std::string_view::npos))
            return false;
        if (!isIpv4Part(text.substr(0, dot)))
            return false;
        text = i < 3 ? text.substr(dot + 1) : std::string_view();
    }
    return true;
}

bool isIpv6(std::string_view text)
{
    // Up to eight groups of 1 to 4 hex digits, at most one "::", and an IPv4 tail in
    // place of the last two groups.
    int groups = 0;
    bool compressed = false;
    std::size_t pos = 0;
    if (text.substr(0, 2) == "::") {
        compressed = true;
        pos = 2;
    } else if (!text.empty() && text.front() == ':') {
        return false;
    }
    while (pos < text.size()) {
        const std::size_t end = text.find(':', pos);
        const std::string_view group = text.substr(pos,
                                                   end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (end == std::string_view::npos && group.find('.') != std::string_view::npos) {
            if (!isIpv4(group))
                return false;
            groups += 2;
            pos = text.size();
            break;
        }
        if (group.empty() || group.size() > 4)
            return false;
        for (const char c : group) {
            if (!isHexDigit(c))
                return false;
        }
        ++groups;
        if (end == std::string_view::npos) {
            pos = text.size();
            break;
        }
        pos = end + 1;
        if (pos < text.size() && text[pos] == ':') {
            if (compressed)
                return false;
            compressed = true;
            ++pos;
        } else if (pos == text.size()) {
            return false; // a single trailing colon
        }
    }
    return compressed ? groups <= 7 : groups == 8;
}

bool isIpLiteral(std::string_view inner)
{
    if (!inner.empty() && (inner.front() == 'v' || inner.front() == 'V')) {
        const std::size_t dot = inner.find('.');
        if (dot == std::string_view::npos || dot == 1 || dot + 1 == inner.size())
            return false;
        for (const char c : inner.substr(1, dot - 1)) {
            if (!isHexDigit(c))
                return false;
        }
        const std::string_view rest = inner.substr(dot + 1);
        return rest.find('%') == std::string_view::npos && consistsOf(rest, ":");
    }
    return isIpv6(inner);
}

// Checks an authority; gives the host (possibly empty) when it is well-formed.
std::optional<std::string_view> parseAuthority(std::string_view authority)
{
    std::string_view hostAndPort = authority;
    if (const std::size_t at = authority.find('@'); at != std::string_view::npos) {
        if (!consistsOf(authority.substr(0, at), ":"))
            return std::nullopt;
        hostAndPort = authority.substr(at + 1);
    }
    std::string_view host;
    std::string_view port;
    if (!hostAndPort.empty() && hostAndPort.front() == '[') {
        const std::size_t close = hostAndPort.find(']');
        if (close == std::string_view::npos || !isIpLiteral(hostAndPort.substr(1, close - 1)))
            return std::nullopt;
        host = hostAndPort.substr(0, close + 1);
        const std::string_view rest = hostAndPort.substr(close + 1);
        if (!rest.empty() && rest.front() != ':')
            return std::nullopt;
        port = rest.empty() ? rest : rest.substr(1);
    } else {
        const std::size_t colon = hostAndPort.find(':');
        host = hostAndPort.substr(0, colon);
        port = colon == std::string_view::npos ? std::string_view() : hostAndPort.substr(colon + 1);
        if (!consistsOf(host, ""))
            return std::nullopt;
    }
    for (const char c : port) {
        if (!isDigit(c))
            return std::nullopt;
    }
    return host;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

std::string_view ExternalUrl::trimmed(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        const std::optional<char32_t> cp = decodeAt(text, next);
        if (!cp || !isUnicodeSpace(*cp))
            break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Step back to the start of the last character.
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        std::size_t next = start;
        const std::optional<char32_t> cp = decodeAt(text, next);
        if (!cp || next != end || !isUnicodeSpace(*cp))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

bool ExternalUrl::isSafe(std::string_view text)
{
    const std::string_view url = trimmed(text);

    // Only "scheme://authority..." can name a host; every other form of reference is unsafe,
    // whether it parses or not.
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || url.find_first_of("/?#") < colon)
        return false;
    const std::string_view scheme = url.substr(0, colon);
    if (!isScheme(scheme))
        return false;
    if (!equalsIgnoringAsciiCase(scheme, "http") && !equalsIgnoringAsciiCase(scheme, "https"))
        return false;
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//")
        return false;
    rest.remove_prefix(2);

    const std::size_t authorityEnd = rest.find_first_of("/?#");
    const std::optional<std::string_view> host = parseAuthority(rest.substr(0, authorityEnd));
    if (!host || host->empty())
        return false;
    if (authorityEnd == std::string_view::npos)
        return true;
    rest.remove_prefix(authorityEnd);

    const std::size_t fragmentStart = rest.find('#');
    const std::string_view beforeFragment = rest.substr(0, fragmentStart);
    const std::size_t queryStart = beforeFragment.find('?');
    if (!consistsOf(beforeFragment.substr(0, queryStart), ":@/"))
        return false;
    if (queryStart != std::string_view::npos && !consistsOf(beforeFragment.substr(queryStart + 1), ":@/?"))
        return false;
    if (fragmentStart != std::string_view::npos && !consistsOf(rest.substr(fragmentStart + 1), ":@/?"))
        return false;
    return true;
}
