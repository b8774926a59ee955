#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

// The settings file's text: "[Section]" lines opening sections and
// "Key=Value" lines in them, as Qt and most programs write INI files.
// Reading trims blanks around keys and values, skips a UTF-8 byte-order
// mark, blank lines, comment lines (";" or "#") and lines it cannot read
// (no "=", stray bytes), cuts a ";" comment after a value, unquotes a
// "quoted" value, and takes the last of repeated keys. Line ends may be
// LF, CR LF or CR.
using IniSection = std::map<std::string, std::string, std::less<>>;
using IniSections = std::map<std::string, IniSection, std::less<>>;

IniSections ParseIni(std::string_view text);

struct IniValue {
    std::string_view key;
    std::string value;
};

// `text` with each value (keys distinct) set in `section`: every line of
// that key there is rewritten (a ";" comment after its value stays), a
// missing key is added after the section's last line, a missing section is
// added at the end. Every other line, and a byte-order mark, is kept byte
// for byte, whatever it holds.
std::string SetIniValues(std::string_view text, std::string_view section, std::span<const IniValue> values);
