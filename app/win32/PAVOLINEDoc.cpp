#include "app/win32/PAVOLINEDoc.h"

#include "platform/win32/SystemError.h"

bool CPAVOLINEDoc::OnOpenDocument(const std::wstring& path, std::string* error)
{
    // Only a file on a disk is opened: a pipe or a device (COM1, CON) could
    // wait for a writer or act on the device.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        *error = SystemErrorText(GetLastError());
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        *error = "Is a directory";
        return false;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = SystemErrorText(GetLastError());
        return false;
    }
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    if (!disk) {
        *error = "not a regular file";
        return false;
    }
    return true;
}
