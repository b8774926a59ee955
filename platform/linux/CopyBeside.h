#pragma once

#include <string>

#include <sys/types.h>

// The copies a save writes beside a file before they take its place
// (<file>.saving-XXXXXX), and those that interrupted saves left behind.

// A new file beside `target`, named after it with a random tail, opened for
// writing with `mode`; its name in *name. -1 with errno otherwise.
int CreateCopyBeside(const std::string& target, mode_t mode, std::string* name);

// Removes the copies that saves of `target` left when they were
// interrupted (killed between writing and renaming). Only for a caller that
// knows no save of `target` is running, e.g. under its lock.
void RemoveLeftoverCopies(const std::string& target);
