#pragma once
#include <windows.h>

#include <string>

// The system's one-line text for an error code, in English like the Linux
// build's reasons, without the final full stop.
std::string SystemErrorText(DWORD code);
