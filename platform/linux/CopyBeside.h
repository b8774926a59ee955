#pragma once

#include "platform/linux/FileStamp.h"

#include <string>

#include <sys/types.h>

// The copies a save writes beside a file before they take its place
// (<file>.saving-XXXXXX), and those that interrupted saves left behind.

// A new file beside `target`, named after it with a random tail, opened for
// writing with `mode`; its name in *name. -1 with errno otherwise.
int CreateCopyBeside(const std::string& target, mode_t mode, std::string* name);

// Whether what lies beside a file under one of the program's names
// (`beside`, its own stamp: a link's, not its target's) is the program's to
// remove or replace: this user's, the file's owner's (`file`; nullptr where
// there is no file), or anyone's beside a file everyone may write. In a
// folder others share, another user's file is left alone, whatever it is.
bool OursBeside(const FileStamp& beside, const FileStamp* file);

// Removes the copies that saves of `target` left when they were
// interrupted (killed between writing and renaming), where they are the
// program's (OursBeside). Only for a caller that knows no save of `target`
// is running, e.g. under its lock.
void RemoveLeftoverCopies(const std::string& target);
