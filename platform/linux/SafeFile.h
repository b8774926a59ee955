#pragma once

#include <string>
#include <string_view>

// Replaces the regular file that `path` names (links followed) with `data`,
// or makes it: either the file holds exactly `data` afterwards and true is
// returned, or it holds what it held before, and the reason is one line.
// The copy is written, flushed and synced beside the file, then renamed
// over it, and the folder synced. The file keeps its mode and owner. A file
// with several hard links, or whose owner a copy cannot take, is updated in
// place (UpdateInPlace) so that the links and the owner stay. Refused:
// anything but a regular file, and a file without any write permission
// (made read-only).
bool ReplaceFile(const std::string& path, std::string_view data, std::string* reason);

// Puts `data` at `path` all at once as a new regular file of this user's,
// with the usual permissions (the umask applies), for a file that is the
// program's own: whatever is at the path is replaced, never written
// through (a symbolic link is not followed; a file with other hard links
// leaves them the old contents). What writes cut short left beside it
// (copies, an undo copy) is removed first. The same all-or-nothing holds.
bool WriteOwnFile(const std::string& path, std::string_view data, std::string* reason);
