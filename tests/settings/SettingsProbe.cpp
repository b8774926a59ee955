// A second process on the settings store, for the tests:
//   settings_probe [--as-nobody] read NAME
//   settings_probe [--as-nobody] write NAME VALUE
//   settings_probe [--as-nobody] hammer NAME COUNT   (writes 1..COUNT, checking each)
#include "settings/linux/ProfileStore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

std::optional<Setting> Find(const char* name)
{
    for (const SettingDef& def : kSettings)
        if (std::strcmp(def.name, name) == 0)
            return def.setting;
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    int arg = 1;
    if (arg < argc && std::strcmp(argv[arg], "--as-nobody") == 0) {
        ++arg;
        // Root may write anywhere; a plain user shows what permissions do.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            std::perror("settings_probe: dropping privileges");
            return 4;
        }
    }
    if (argc - arg < 2)
        return 2;
    const std::string command = argv[arg];
    const auto setting = Find(argv[arg + 1]);
    if (!setting)
        return 2;
    SetRegistryKey("uTorvel");
    if (command == "read") {
        std::printf("%d\n", ReadSetting(*setting));
        return 0;
    }
    if (command == "write" && argc - arg == 3)
        return SaveSettings({{*setting, std::atoi(argv[arg + 2])}}) ? 0 : 1;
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
