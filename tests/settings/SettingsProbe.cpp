// A second process on the settings store, for the tests. Each command acts
// as the user running it, or (run by the superuser) as the user that
// --as-nobody or --as UID names:
//   settings_probe [USER] read NAME
//   settings_probe [USER] write NAME VALUE [NAME VALUE ...]  (one save)
//   settings_probe [USER] hammer NAME COUNT   (writes 1..COUNT, checking each)
//   settings_probe pairs COUNT    (saves WndX = WndY = a number of changing length, COUNT times)
//   settings_probe watch COUNT    (reads the window's rectangle COUNT times, as the clock does at
//                                  start; exit 5 when its WndX and WndY differ)
//   settings_probe hold           (takes the store's lock, says "held", keeps it until its input ends)
#include "frame/FrameSettings.h"
#include "platform/linux/FileLock.h"
#include "platform/linux/FilePaths.h"
#include "settings/linux/ProfileStore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

std::optional<Setting> Find(const char* name)
{
    for (const SettingDef& def : kSettings)
        if (std::strcmp(def.name, name) == 0)
            return def.setting;
    return std::nullopt;
}

int Write(int argc, char** argv)
{
    std::vector<SettingValue> values;
    for (int i = 0; i + 1 < argc; i += 2) {
        const auto setting = Find(argv[i]);
        if (!setting)
            return 2;
        values.push_back({*setting, std::atoi(argv[i + 1])});
    }
    return !values.empty() && argc % 2 == 0 && SaveSettings(values) ? 0 : 1;
}

int Pairs(int count)
{
    for (int i = 1; i <= count; ++i) {
        // From one digit to ten and back: every save moves the file's end.
        const int value = i % 2 == 0 ? i : -2000000000 + i;
        if (!SaveSettings({{Setting::WndX, value}, {Setting::WndY, value}}))
            return 1;
    }
    return 0;
}

int Watch(int count)
{
    for (int i = 0; i < count; ++i) {
        const StoredFrameRect r = ReadStoredFrameRect();
        if (r.x != r.y) {
            std::printf("WndX=%d WndY=%d\n", r.x.value_or(-1), r.y.value_or(-1));
            return 5;
        }
    }
    return 0;
}

int Hold()
{
    const std::string file = SettingsFileName();
    CFileLock lock;
    std::string reason;
    std::vector<std::string> made;
    if (!MakeFolders(FolderOf(file), &made, &reason) ||
        lock.Lock(file + ".lock", CFileLock::Kind::Exclusive, std::chrono::seconds(30), &reason) !=
            CFileLock::Result::Held) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int arg = 1;
    std::optional<unsigned> user;
    if (arg < argc && std::strcmp(argv[arg], "--as-nobody") == 0) {
        ++arg;
        user = 65534;
    } else if (arg + 1 < argc && std::strcmp(argv[arg], "--as") == 0) {
        user = static_cast<unsigned>(std::atoi(argv[arg + 1]));
        arg += 2;
    }
    // Root may write anywhere; a plain user shows what permissions do.
    if (user && geteuid() == 0 && (setgid(*user) != 0 || setuid(*user) != 0)) {
        std::perror("settings_probe: dropping privileges");
        return 4;
    }
    if (argc - arg < 1)
        return 2;
    const std::string command = argv[arg];
    SetRegistryKey("uTorvel");
    if (command == "hold")
        return Hold();
    if (argc - arg < 2)
        return 2;
    if (command == "pairs")
        return Pairs(std::atoi(argv[arg + 1]));
    if (command == "watch")
        return Watch(std::atoi(argv[arg + 1]));
    if (command == "write")
        return Write(argc - arg - 1, argv + arg + 1);
    const auto setting = Find(argv[arg + 1]);
    if (!setting)
        return 2;
    if (command == "read") {
        std::printf("%d\n", ReadSetting(*setting));
        return 0;
    }
    if (command == "hammer" && argc - arg == 3) {
        const int count = std::atoi(argv[arg + 2]);
        for (int i = 1; i <= count; ++i) {
            if (!SaveSettings({{*setting, i}}))
                return 1;
            if (ReadSetting(*setting) != i)
                return 3;
        }
        return 0;
    }
    return 2;
}
