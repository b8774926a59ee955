/*
 * Checks only that the path opens through OpenRegularFile; the descriptor is closed again unread.
 */
#include "app/linux/PAVOLINEDoc.h"

#include "platform/linux/RegularFile.h"

#include <unistd.h>

bool CPAVOLINEDoc::OnOpenDocument(const std::string& path, std::string* error)
{
    const int fd = OpenRegularFile(path, error);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
