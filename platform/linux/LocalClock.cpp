#include "platform/linux/LocalClock.h"

#include "platform/linux/FileStamp.h"

#include <cstdlib>
#include <ctime>

namespace {

std::optional<SYSTEMTIME> g_frozen;

// The C library reads the zone once and never notices that it changed
// while TZ stays the same string (a zone file replaced or repointed, as
// setting the system's time zone does). So the zone file is looked at here,
// at most once a second, and the library made to read it again.
class CZoneWatch {
public:
    void Check(std::time_t second)
    {
        if (second == m_lastCheck)
            return;
        m_lastCheck = second;
        const char* tz = std::getenv("TZ");
        const Stamp now = StampOf(ZoneFilePath(tz, std::getenv("TZDIR")));
        if (!m_seen) {
            m_seen = now;
            return;
        }
        if (now == *m_seen)
            return;
        m_seen = now;
        Reload(tz);
    }

private:
    // The link and the file it leads to: repointing changes the first,
    // replacing the file the second.
    struct Stamp {
        FileStamp link, file;
        bool operator==(const Stamp&) const = default;
    };

    static Stamp StampOf(const std::string& path)
    {
        if (path.empty())
            return {};
        return {LinkStampOf(path), ::StampOf(path)};
    }

    static void Reload(const char* tz)
    {
        if (tz == nullptr) {
            // Without TZ the library checks /etc/localtime itself on tzset.
            tzset();
            return;
        }
        // With TZ it reads the file again only after another TZ string (a
        // leading ':' does not count): pass through UTC and back.
        const std::string zone = tz;
        ::setenv("TZ", "UTC0", 1);
        tzset();
        ::setenv("TZ", zone.c_str(), 1);
        tzset();
    }

    std::time_t m_lastCheck = -1;
    std::optional<Stamp> m_seen;
};

CZoneWatch g_zone;

// Reads exactly `count` decimal digits from the front of `text`.
std::optional<int> TakeDigits(std::string_view& text, std::size_t count)
{
    if (text.size() < count)
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    text.remove_prefix(count);
    return value;
}

bool TakeChar(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

} // namespace

void GetLocalTime(SYSTEMTIME* time)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    g_zone.Check(now.tv_sec);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    time->wMonth = static_cast<std::uint16_t>(local.tm_mon + 1);
    time->wDay = static_cast<std::uint16_t>(local.tm_mday);
    if (g_frozen) {
        time->wHour = g_frozen->wHour;
        time->wMinute = g_frozen->wMinute;
        time->wSecond = g_frozen->wSecond;
        time->wMilliseconds = g_frozen->wMilliseconds;
        return;
    }
    time->wHour = static_cast<std::uint16_t>(local.tm_hour);
    time->wMinute = static_cast<std::uint16_t>(local.tm_min);
    // A leap second shows as :59 rather than as a 61st bar-gauge state.
    time->wSecond = static_cast<std::uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    time->wMilliseconds = static_cast<std::uint16_t>(now.tv_nsec / 1000000);
}

std::string ZoneFilePath(const char* tz, const char* tzdir)
{
    if (tz == nullptr)
        return "/etc/localtime";
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    if (name.empty())
        return {};
    if (name.front() == '/')
        return name;
    return std::string(tzdir != nullptr && tzdir[0] != '\0' ? tzdir : "/usr/share/zoneinfo") + "/" + name;
}

void FreezeLocalTime(std::optional<SYSTEMTIME> time)
{
    g_frozen = time;
}

std::optional<SYSTEMTIME> ParseTimeOfDay(std::string_view text)
{
    const auto hour = TakeDigits(text, 2);
    if (!hour || !TakeChar(text, ':'))
        return std::nullopt;
    const auto minute = TakeDigits(text, 2);
    if (!minute || !TakeChar(text, ':'))
        return std::nullopt;
    const auto second = TakeDigits(text, 2);
    if (!second)
        return std::nullopt;
    int millis = 0;
    if (TakeChar(text, '.')) {
        if (text.empty() || text.size() > 3)
            return std::nullopt;
        const std::size_t digits = text.size();
        const auto fraction = TakeDigits(text, digits);
        if (!fraction)
            return std::nullopt;
        millis = *fraction * (digits == 1 ? 100 : digits == 2 ? 10 : 1);
    }
    if (!text.empty() || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    return SYSTEMTIME{static_cast<std::uint16_t>(*hour), static_cast<std::uint16_t>(*minute),
                      static_cast<std::uint16_t>(*second), static_cast<std::uint16_t>(millis)};
}
