/*
 * Makes arbitrary bytes fit to show in a one-line message, and tells whether they are UTF-8. Both
 * public functions walk the text with DecodeUtf8, whose length of 0 marks a malformed start:
 * IsUtf8 stops there, while Quoted escapes that one byte and goes on with the next.
 */
#include "platform/MessageText.h"

#include <cstdint>
#include <cstdio>

namespace {

// The code point of the well-formed UTF-8 sequence at the start of `s` and
// its length, or length 0 when the bytes there are not one.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view s)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    // Reads the first byte unchecked, so callers pass only text that is not empty.
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    // C0 and C1 are left out as leads, since they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07u, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (s.size() < length)
        return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u)
            return {0, 0};
        // Each continuation byte adds six bits: E3 81 82 goes from 3 to 0xC1 to 0x3042.
        cp = (cp << 6) | (byte(i) & 0x3Fu);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800), values beyond Unicode's last and
    // surrogates.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {0, 0};
    return {cp, length};
}

bool MustEscape(char32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

std::string Hex(const char* format, unsigned value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

bool IsUtf8(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = DecodeUtf8(text).second;
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string Quoted(std::string_view text, std::size_t maxChars, Backslash backslash)
{
    std::string out = "'";
    std::size_t chars = 0;
    while (!text.empty()) {
        // Counts characters of the source, not of the output, and tests before decoding: with a
        // limit of 3, "abc" stays whole and "abcd" becomes 'abc...'.
        if (chars == maxChars) {
            out += "...";
            break;
        }
        const auto [cp, length] = DecodeUtf8(text);
        if (length == 0) {
            out += Hex("\\x%02X", static_cast<std::uint8_t>(text.front()));
            text.remove_prefix(1);
        } else {
            switch (cp) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += backslash == Backslash::Keep ? "\\" : "\\\\";
                break;
            case '\'':
                out += "\\'";
                break;
            default:
                if (!MustEscape(cp))
                    out.append(text.substr(0, length));
                else
                    out += Hex(cp < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(cp));
            }
            text.remove_prefix(length);
        }
        ++chars;
    }
    return out + "'";
}
