#pragma once

#include <windows.h>

// A function of a system library that older Windows versions lack, looked
// up as the program runs (nullptr where there is none), so that the program
// still starts there and does without it.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name)
{
    const HMODULE module = LoadLibraryW(library);
    return module != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                             : nullptr;
}
