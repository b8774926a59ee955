#pragma once
#include <string>
#include <string_view>

// The program keeps its texts in UTF-8; the Win32 API takes UTF-16.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
