#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <sys/types.h>

struct stat;

// The small steps the file services share: one-line reasons, whole reads
// and writes at an offset, and a folder's sync.

// The system's words for an error number.
std::string SystemReason(int error);
// Why something that is not a regular file is refused.
std::string NotRegular(const struct stat& info);
// Why a file over `maxBytes` is refused ("larger than 1 MiB").
std::string TooLarge(std::size_t maxBytes);

// Writes all of `data` at `offset`; false with errno otherwise.
bool WriteAll(int fd, std::string_view data, off_t offset);
// Reads up to `size` bytes at `offset`, fewer only at the file's end;
// false with errno on an error.
bool ReadAllAt(int fd, char* buffer, std::size_t size, off_t offset, std::size_t* got);

// After a rename the new name is only durable once the folder is synced.
// There is nothing better to do if that fails: the rename has happened.
void SyncFolder(const std::string& folder);
