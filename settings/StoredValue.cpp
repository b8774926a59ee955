/*
 * Turns decimal text into 32 bits, rejecting what does not fit instead of clamping it.
 */
#include "settings/StoredValue.h"

std::optional<std::int32_t> ParseStoredInt(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign fails here. Ten digits are enough for 4294967295 and cannot overflow the 64-bit
    // sum.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
    }
    if (negative) {
        if (magnitude > 2147483648LL)
            return std::nullopt;
        return static_cast<std::int32_t>(-magnitude);
    }
    if (magnitude > 4294967295LL)
        return std::nullopt;
    // Wraps above 2147483647: 4294967295 becomes -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
}
