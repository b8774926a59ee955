// The session's runtime folder is taken only where the base directory
// rules hold: an absolute path to a folder of the user's own that no one
// else may enter.
#include "platform/linux/FilePaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(FilePaths, TheRuntimeFolderIsTakenOnlyWhereItIsTheUsersAlone)
{
    char made[] = "/tmp/runtime-test-XXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const std::string folder = made;
    std::ofstream(folder + "/file") << "x";
    struct Row {
        const char* what;
        std::string variable; // empty: unset
        mode_t mode;
        bool taken;
    };
    const Row rows[] = {
        {"the user's alone", folder, 0700, true},
        {"others may enter", folder, 0755, false},
        {"the group may write", folder, 0770, false},
        {"unset", "", 0700, false},
        {"relative", "tmp", 0700, false},
        {"missing", folder + "/none", 0700, false},
        {"a file", folder + "/file", 0700, false},
    };
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = before != nullptr ? before : "";
    for (const Row& r : rows) {
        ASSERT_EQ(::chmod(made, r.mode), 0);
        if (r.variable.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", r.variable.c_str(), 1);
        EXPECT_EQ(UserRuntimeFolder(), r.taken ? r.variable : std::string()) << r.what;
    }
    if (before != nullptr)
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    ::unlink((folder + "/file").c_str());
    ::rmdir(made);
}

} // namespace
