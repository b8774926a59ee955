#pragma once

#include <string>
#include <vector>

// Names of files and folders: their parts, where links lead, and making
// the folders a file is to go in.

// The XDG base folder for configuration: $XDG_CONFIG_HOME when it is an
// absolute path, else ~/.config.
std::string UserConfigFolder();

// The XDG base folder for this session's runtime files: $XDG_RUNTIME_DIR
// where it is an absolute path to a folder of the user's own that no one
// else may enter; else empty.
std::string UserRuntimeFolder();

// The folder part of a path: "." for a bare name, "/" at the root.
std::string FolderOf(const std::string& path);
// The last part of a path.
std::string BaseName(const std::string& path);

// The path that `path` finally names once symbolic links are followed, even
// when the last one dangles (then the file is yet to be made there).
bool ResolveLinks(const std::string& path, std::string* target, std::string* reason);

// Makes the folder and every missing folder above it (mode 0700). Those it
// made are added to *made, outermost first, also when it fails later on.
bool MakeFolders(const std::string& folder, std::vector<std::string>* made, std::string* reason);
// Takes back the folders MakeFolders made where they are still empty, so
// that what failed leaves nothing behind.
void RemoveFoldersMade(const std::vector<std::string>& made);
