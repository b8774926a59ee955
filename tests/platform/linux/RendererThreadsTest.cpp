// The software renderer's threads: none for frames one thread draws
// quickly, Mesa's own for larger ones, and the user's choice always.
#include "platform/linux/RendererThreads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// An unset variable gives nullopt and one set to nothing gives an empty string, so a row can
// demand that the variable is absent.
std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

TEST(RendererThreads, NoneWhereOneThreadDrawsInTimeMesasBeyondTheUsersAlways)
{
    struct Row {
        const char* what;
        int width, height;
        const char* userSets; // NAME=value, or nullptr
        std::optional<std::string> threads;
    };
    // The limit counts pixels: 2560 x 1600 is 4096000 and still gets "0", while 2561 x 1600 is
    // 4097600 and must leave LP_NUM_THREADS unset.
    const Row rows[] = {
        {"the default window", 600, 300, nullptr, "0"},
        {"the default at scale 2", 1200, 600, nullptr, "0"},
        {"a screen-sized window", 1920, 1200, nullptr, "0"},
        {"2560 x 1600 pixels", 2560, 1600, nullptr, "0"},
        {"a pixel more", 2561, 1600, nullptr, std::nullopt},
        {"a 4K screen's", 3840, 2160, nullptr, std::nullopt},
        {"a snapshot of the largest size", 8192, 8192, nullptr, std::nullopt},
        {"the user's thread count", 600, 300, "LP_NUM_THREADS=3", "3"},
        {"the user's renderer", 600, 300, "GALLIUM_DRIVER=softpipe", std::nullopt},
        {"the user's software rendering", 600, 300, "LIBGL_ALWAYS_SOFTWARE=1", std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The environment belongs to the whole process, so a "0" left by one row would look like
        // the user's own choice to the next and fail the rows that expect nullopt.
        for (const char* name : {"LP_NUM_THREADS", "GALLIUM_DRIVER", "LIBGL_ALWAYS_SOFTWARE"})
            ::unsetenv(name);
        if (r.userSets != nullptr) {
            // Split at the first equals sign: "LP_NUM_THREADS=3" sets LP_NUM_THREADS to "3".
            const std::string set = r.userSets;
            ::setenv(set.substr(0, set.find('=')).c_str(), set.substr(set.find('=') + 1).c_str(), 1);
        }
        ChooseRendererThreads(r.width, r.height);
        EXPECT_EQ(Variable("LP_NUM_THREADS"), r.threads);
    }
    ::unsetenv("LP_NUM_THREADS");
    ::unsetenv("LIBGL_ALWAYS_SOFTWARE");
}

} // namespace
