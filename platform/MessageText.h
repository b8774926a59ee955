#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `text` in single quotes, fit for a one-line message on a terminal or in a
// dialog: control characters (C0, DEL, C1, line and paragraph separators,
// direction overrides), quotes, backslashes and bytes that are not UTF-8
// are written as escapes, so a name can neither break the line nor send a
// terminal commands; a text longer than `maxChars` characters is cut there
// and ends in "...". Windows paths and registry keys keep their backslashes
// (Backslash::Keep): there a backslash is the separator, and the characters
// escapes stand for cannot occur in a name.
enum class Backslash { Escape, Keep };
std::string Quoted(std::string_view text, std::size_t maxChars = 160, Backslash backslash = Backslash::Escape);

// Whether `text` is well-formed UTF-8 throughout.
bool IsUtf8(std::string_view text);
