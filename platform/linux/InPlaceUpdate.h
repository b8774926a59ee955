#pragma once

#include <string>
#include <string_view>

struct stat;

// For a file whose links or owner a replacement could not keep: writes
// `data` over the file `target` (`expected` describes it) where it is,
// after its old contents are kept in its undo copy. Any failure puts the
// old contents back; where even that fails, or the program is killed
// meanwhile, the undo copy stays, and readers and the next save take the
// old contents from it. True exactly when the file holds `data`.
bool UpdateInPlace(const std::string& target, const struct stat& expected, std::string_view data, std::string* reason);
