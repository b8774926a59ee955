#pragma once

#include "platform/linux/RegularFile.h"

#include <cstddef>
#include <string>
#include <string_view>

struct stat;

// An update in place (of a file with several hard links, or another
// user's) cannot change the file all at once. Before its first byte
// changes, the file's old contents and the new ones are kept beside it,
// complete and synced, in its undo copy (<file>.undo): an update cut short
// (killed, or its own undoing failed) is undone from there, and readers
// take the old contents from it meanwhile.
//
// An undo copy names the file it was made for (device and inode) and holds
// both versions, so that it applies only while the file is the new
// contents' start followed by the old contents' tail, as an update and its
// undoing leave it wherever they stop. After any other change (an edit,
// another program's save) it no longer applies. Only a complete regular
// file, reached without following a link, whose versions are no larger
// than the file may be, is ever taken for one; and only one made by this
// user or the file's owner (anyone, for a file everyone may write), which
// no one else may write. In a folder others share, anything of another
// user's by that name is left alone: never read, believed, removed or
// replaced.

std::string UndoName(const std::string& target);

// The first line of the undo copy of the file `device`/`inode` for an
// update from `oldSize` bytes to `newSize`; the old contents, then the new
// ones, follow it.
std::string UndoHeader(unsigned long long device, unsigned long long inode, std::size_t oldSize, std::size_t newSize);

// Keeps the contents of the open file `fd` (described by `info`), and
// `newData`, as the undo copy of `target`: complete and synced under its
// final name before a byte of the file changes. Refused where another
// user's file has that name. The reason names the copy.
bool SaveUndoCopy(const std::string& target, int fd, const struct stat& info, std::string_view newData,
                  std::string* reason);

// Where an update in place of `target` was cut short, puts back the
// contents the file had before and removes the undo copy; removes an undo
// copy of the program's that does not apply (or a link of its by that
// name), and leaves anything else there (a folder, another user's file)
// alone. False only where it cannot read the copy or
// write the file back, with a reason naming the path. Nothing over
// `maxBytes` is ever written back. Only for a caller that knows no update
// of `target` is running, e.g. under its lock.
bool RestoreInterruptedUpdate(const std::string& target, std::size_t maxBytes, std::string* reason);

// As ReadRegularFile, but the contents the file had before an update in
// place that was cut short, where there is one: what readers see while no
// update runs is always a whole version of the file.
FileRead ReadSettledFile(const std::string& path, std::size_t maxBytes);
