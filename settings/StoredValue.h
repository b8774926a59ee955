#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Strict reading of a stored setting's text: the whole text must be a
// decimal integer within the range of a 32-bit signed or unsigned number.
// Unsigned values above 2^31 - 1 give the same 32-bit pattern, as a 4-byte
// registry value would, so colours and negative positions survive hand
// edits. Anything else is nullopt, and the caller uses the default.
std::optional<std::int32_t> ParseStoredInt(std::string_view text);
