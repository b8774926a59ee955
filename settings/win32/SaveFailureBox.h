#pragma once
#include <windows.h>

#include <string>

// Tells the user that settings could not be saved, where, and why.
void ShowSaveFailure(HWND owner, const std::string& reason);
