#pragma once

#include "platform/linux/RegularFile.h"

#include <cstddef>
#include <string>

struct stat;

// An update in place (of a file with several hard links, or another
// user's) cannot change the file all at once. Before its first byte
// changes, the file's old contents are kept beside it, complete and
// synced, in its undo copy (<file>.undo): an update cut short (killed, or
// its own undoing failed) is undone from there, and readers take the old
// contents from it meanwhile.

std::string UndoName(const std::string& target);

// Copies the contents of the open file `fd` (described by `info`) beside it
// as the undo copy of `target`: complete and synced under its final name
// before a byte of the file changes.
bool SaveUndoCopy(const std::string& target, int fd, const struct stat& info, std::string* reason);

// Puts back the contents an update in place of `target` had before, where
// one was cut short (killed, or its own undoing failed), and removes the
// undo copy. True when there is nothing left to undo. Only for a caller
// that knows no replacement of `target` is running, e.g. under its lock.
bool RestoreInterruptedUpdate(const std::string& target, std::string* reason);

// As ReadRegularFile, but the contents the file had before an update in
// place that was cut short, where there is one: what readers see while no
// update runs is always a whole version of the file.
FileRead ReadSettledFile(const std::string& path, std::size_t maxBytes);
