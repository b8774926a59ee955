/*
 * Checks the local clock: reading a time of day from text, freezing and releasing the time,
 * finding the zone file, and noticing when that file is repointed. The last check runs in a forked
 * child, because it changes TZ, or the mounts, for the whole process. The child sends its verdict
 * back through a pipe, where an empty text means success.
 */
#include "platform/linux/LocalClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(LocalTime, ParsesTimesOfDayStrictly)
{
    struct Row {
        const char* text;
        bool ok;
        int h, m, s, ms;
    };
    // The digits after the point are a decimal fraction, not a count of milliseconds: .5 is 500
    // and .05 is 50. One to three digits pass; a bare point or a fourth digit fails.
    const Row rows[] = {
        {"00:00:00", true, 0, 0, 0, 0},
        {"23:59:59.999", true, 23, 59, 59, 999},
        {"12:34:56.5", true, 12, 34, 56, 500},
        {"12:34:56.05", true, 12, 34, 56, 50},
        {"24:00:00", false, 0, 0, 0, 0},
        {"12:60:00", false, 0, 0, 0, 0},
        {"12:00:60", false, 0, 0, 0, 0},
        {"1:00:00", false, 0, 0, 0, 0},
        {"12:00", false, 0, 0, 0, 0},
        {"12:00:00.", false, 0, 0, 0, 0},
        {"12:00:00.1234", false, 0, 0, 0, 0},
        {"12:00:00x", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        const auto t = ParseTimeOfDay(r.text);
        ASSERT_EQ(t.has_value(), r.ok) << r.text;
        // A refused text holds no value to compare.
        if (!t)
            continue;
        EXPECT_EQ(t->wHour, r.h) << r.text;
        EXPECT_EQ(t->wMinute, r.m) << r.text;
        EXPECT_EQ(t->wSecond, r.s) << r.text;
        EXPECT_EQ(t->wMilliseconds, r.ms) << r.text;
    }
}

TEST(LocalTime, FrozenClockHoldsUntilReleased)
{
    FreezeLocalTime(SYSTEMTIME{13, 5, 7, 600});
    SYSTEMTIME t{};
    GetLocalTime(&t);
    EXPECT_EQ(t.wHour, 13);
    EXPECT_EQ(t.wMinute, 5);
    EXPECT_EQ(t.wSecond, 7);
    EXPECT_EQ(t.wMilliseconds, 600);
    // Released, it is the wall clock again: the C library's local time of
    // this very moment (within the second it takes).
    FreezeLocalTime(std::nullopt);
    const auto secondsOfDay = [](int h, int m, int s) { return (h * 60 + m) * 60 + s; };
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    GetLocalTime(&t);
    // A leap second can make tm_sec 60, so it is held at 59.
    const int expected = secondsOfDay(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59));
    const int seen = secondsOfDay(t.wHour, t.wMinute, t.wSecond);
    // The second may turn between the two readings. The remainder covers midnight, where 86399 is
    // followed by 0.
    EXPECT_TRUE(seen == expected || seen == (expected + 1) % 86400) << seen << " against " << expected;
    EXPECT_LT(t.wMilliseconds, 1000);
}

TEST(LocalTime, ZoneFileIsWhereTheLibraryLooks)
{
    struct Row {
        const char* tz;
        const char* tzdir;
        const char* path;
    };
    // A leading colon is dropped, an empty TZDIR counts as unset, and an absolute path ignores
    // TZDIR. An empty TZ, unlike an unset one, names no file at all.
    const Row rows[] = {
        {nullptr, nullptr, "/etc/localtime"},
        {"Asia/Tokyo", nullptr, "/usr/share/zoneinfo/Asia/Tokyo"},
        {":Asia/Tokyo", nullptr, "/usr/share/zoneinfo/Asia/Tokyo"},
        {"Asia/Tokyo", "/opt/zones", "/opt/zones/Asia/Tokyo"},
        {"Asia/Tokyo", "", "/usr/share/zoneinfo/Asia/Tokyo"},
        {"/home/me/zone", nullptr, "/home/me/zone"},
        {":/home/me/zone", "/opt/zones", "/home/me/zone"},
        {"", nullptr, ""},
        {":", nullptr, ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ZoneFilePath(r.tz, r.tzdir), r.path) << (r.tz != nullptr ? r.tz : "(unset)");
}

// In a child process of its own: TZ and the zone files are the process's.
// Returns what failed, or an empty text.
std::string FollowsZoneChange(bool systemZone)
{
    char folder[] = "/tmp/quorvande-zone-XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        return "no temporary folder";
    const std::string link = std::string(folder) + "/localtime";
    // symlink() fails where the name already exists, so the new link is made beside the old one
    // and renamed over it. The rename is atomic: a reader finds the old link or the new one, never
    // none.
    const auto pointAt = [&](const char* zone) {
        const std::string next = link + ".new";
        return ::symlink((std::string("/usr/share/zoneinfo/") + zone).c_str(), next.c_str()) == 0 &&
               ::rename(next.c_str(), link.c_str()) == 0; // as the system's tools repoint it
    };
    // Zone names under Etc carry the reversed sign, so GMT-5 is five hours ahead of UTC.
    if (!pointAt("Etc/GMT-5")) // UTC+5
        return "cannot make the zone link";
    // The mounts are made private first, so that the bind over /etc doesn't spread to the rest of
    // the system. The folder stays reachable by its first path, so pointAt still changes what /etc
    // shows.
    if (systemZone) {
        // /etc of this process only: a folder with just the link.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(folder, "/etc", nullptr, MS_BIND, nullptr) != 0)
            return "skip";
        ::unsetenv("TZ");
    } else {
        ::setenv("TZ", link.c_str(), 1);
    }
    tzset(); // as the start of a process would
    // Worked out from UTC, so the expected hour doesn't depend on the zone handling under test.
    // Adding 24 keeps it from going negative: 3 - 7 + 24 = 20.
    const auto hourIn = [](int offset) {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        ::gmtime_r(&now, &utc);
        return (utc.tm_hour + offset + 24) % 24;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        SYSTEMTIME t{};
        // The hour is taken before and after the call; only if both agree is it certain which hour
        // the call should show.
        const int before = hourIn(5);
        GetLocalTime(&t);
        if (before != hourIn(5))
            continue; // the hour turned meanwhile
        if (t.wHour != before)
            return "the first zone is not shown";
        // Twelve hours apart, the two zones can't show the same hour on a 24-hour clock, so a
        // stale zone can't pass for the new one.
        if (!pointAt("Etc/GMT+7")) // UTC-7: twelve hours away
            return "cannot repoint the zone link";
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        const int after = hourIn(-7);
        GetLocalTime(&t);
        if (after != hourIn(-7))
            continue;
        return t.wHour == after ? "" : "the new zone is not shown after a second";
    }
    return "the hour kept turning";
}

TEST(LocalTime, AChangedZoneShowsWithinASecond)
{
    for (const bool systemZone : {false, true}) {
        SCOPED_TRACE(systemZone ? "/etc/localtime repointed" : "the file TZ names repointed");
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        // The child leaves by _exit, so it doesn't run the exit handlers or flush the output
        // buffers it inherited from the test program.
        if (child == 0) {
            const std::string failure = FollowsZoneChange(systemZone);
            ::write(pipe[1], failure.data(), failure.size());
            ::_exit(0);
        }
        ::close(pipe[1]);
        // The parent's own write end has to be closed by now: a successful child writes nothing,
        // and read() returns only once no writer is left.
        char buffer[200] = {};
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer - 1);
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string failure(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
        if (failure == "skip") {
            std::printf("skipped: no private mount namespace here\n");
            continue;
        }
        // A child that crashed also leaves the pipe empty, so a normal exit is required as well.
        EXPECT_TRUE(WIFEXITED(status) && failure.empty()) << failure;
    }
}

} // namespace
