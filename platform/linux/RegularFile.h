#pragma once

#include "platform/linux/FileStamp.h"

#include <cstddef>
#include <string>

// Reading the program's own small files (settings, a document named on the
// command line) so that nothing blocks on a FIFO or acts on a device,
// nothing is read without bound, and nothing but a regular file is read.
// Reasons are one line, in the system's words where the system gave one.

// Whether a symbolic link at the path is followed, or refused as not a
// regular file (for the names only the program itself makes).
enum class Links { Follow, Refuse };

struct FileRead {
    enum class Status { Ok, Missing, Refused };
    Status status = Status::Missing;
    std::string data;   // for Ok
    std::string reason; // for Refused
    FileStamp stamp;    // for Ok: the file that was read
};

// Opens the regular file at `path` for reading, never in a way that could
// block (a FIFO) or act (a device): the descriptor, or -1 with the reason
// in *reason and errno ENOENT when there is no such file.
int OpenRegularFile(const std::string& path, std::string* reason, Links links = Links::Follow);

// The contents of the regular file at `path` if it holds at most
// `maxBytes`. Anything else is Refused with the reason, and is never opened
// in a way that could block (a FIFO, a device) or read past the limit.
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes, Links links = Links::Follow);
