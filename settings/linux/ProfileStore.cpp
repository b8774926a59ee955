#include "settings/linux/ProfileStore.h"

#include "platform/linux/FileLock.h"
#include "platform/MessageText.h"
#include "settings/StoredValue.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr const char* kApplication = "QUORVANDE";

// A live copy of the program holds the lock only for the moment of its own
// save; waiting longer would freeze the window.
constexpr std::chrono::milliseconds kLockWait{1000};

// The XDG base folder for configuration: $XDG_CONFIG_HOME when it is an
// absolute path, else ~/.config.
std::string UserConfigFolder()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : "/";
    }
    return std::string(home) + "/.config";
}

std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

std::unique_ptr<CProfileStore>& TheStore()
{
    static std::unique_ptr<CProfileStore> store;
    return store;
}

} // namespace

CProfileStore::CProfileStore(std::string file) : m_file(std::move(file)) {}

int CProfileStore::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    return FindProfileInt(section, entry).value_or(defaultValue);
}

std::optional<int> CProfileStore::FindProfileInt(const char* section, const char* entry)
{
    // Picks up another process's write: every save replaces the file or
    // moves its change time, so one stat tells whether to read it again.
    if (const FileStamp now = StampOf(m_file); m_seen != now) {
        FileRead read = ReadRegularFile(m_file, kMaxFileBytes);
        m_values = read.status == FileRead::Status::Ok ? ParseIni(read.data) : IniSections{};
        m_seen = now;
    }
    const auto s = m_values.find(std::string_view(section));
    if (s == m_values.end())
        return std::nullopt;
    const auto v = s->second.find(std::string_view(entry));
    if (v == s->second.end())
        return std::nullopt;
    return ParseStoredInt(v->second);
}

bool CProfileStore::WriteProfileInt(const char* section, const char* entry, int value, std::string* reason)
{
    const Entry one{entry, value};
    return WriteProfileInts(section, {&one, 1}, reason);
}

bool CProfileStore::WriteProfileInts(const char* section, std::span<const Entry> entries, std::string* reason)
{
    std::string why;
    if (Save(section, entries, &why))
        return true;
    if (reason != nullptr)
        *reason = why;
    return false;
}

bool CProfileStore::Save(const char* section, std::span<const Entry> entries, std::string* reason)
{
    if (!MakeFolders(FolderOf(m_file), reason))
        return false;
    // A linked settings file is updated where it lives.
    std::string target;
    if (!ResolveLinks(m_file, &target, reason))
        return false;
    CFileLock lock;
    if (!lock.Lock(target + ".lock", kLockWait, reason))
        return false;
    RemoveLeftoverCopies(target);
    // A file that is there but cannot be read is not replaced: its other
    // values would be lost.
    const FileRead current = ReadRegularFile(target, kMaxFileBytes);
    if (current.status == FileRead::Status::Refused) {
        *reason = current.reason + "; left as it is";
        return false;
    }
    std::vector<IniValue> values;
    values.reserve(entries.size());
    for (const Entry& e : entries)
        values.push_back({e.name, std::to_string(e.value)}); // decimal text of the plain 32-bit value
    return ReplaceFile(target, SetIniValues(current.data, section, values), reason);
}

void SetRegistryKey(const char* company)
{
    TheStore() = std::make_unique<CProfileStore>(UserConfigFolder() + "/" + company + "/" + kApplication + ".conf");
}

int ReadSetting(Setting setting)
{
    return ReadStoredSetting(setting).value_or(DefOf(setting).defaultValue);
}

std::optional<int> ReadStoredSetting(Setting setting)
{
    if (!TheStore())
        return std::nullopt;
    return TheStore()->FindProfileInt(kSection, DefOf(setting).name);
}

bool WriteSetting(Setting setting, int value, std::string* reason)
{
    if (TheStore())
        return TheStore()->WriteProfileInt(kSection, DefOf(setting).name, value, reason);
    if (reason != nullptr)
        *reason = "no settings store is set up";
    return false;
}

std::string SettingsFileName()
{
    return TheStore() ? TheStore()->FileName() : std::string();
}

bool SaveSettings(std::initializer_list<SettingValue> values, std::string* reason)
{
    std::string why = "no settings store is set up";
    if (TheStore()) {
        std::vector<CProfileStore::Entry> entries;
        for (const SettingValue& v : values)
            entries.push_back({DefOf(v.setting).name, v.value});
        if (TheStore()->WriteProfileInts(kSection, entries, &why))
            return true;
    }
    std::fprintf(stderr, "quorvande: could not save settings to %s: %s\n", Quoted(SettingsFileName()).c_str(),
                 why.c_str());
    if (reason != nullptr)
        *reason = why;
    return false;
}
