/*
 * Asks Windows for the message of an error code and trims it to a bare phrase.
 */
#include "platform/win32/SystemError.h"

#include "platform/win32/WideText.h"

std::string SystemErrorText(DWORD code)
{
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Where the system has no message, `text` stays null, which LocalFree accepts, and the number
    // is given instead.
    std::string reason = text != nullptr ? Narrow(text) : "error " + std::to_string(code);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}
