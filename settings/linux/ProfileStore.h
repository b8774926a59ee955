#pragma once

#include "platform/linux/FileStamp.h"
#include "settings/IniText.h"
#include "settings/Setting.h"
#include "settings/Settings.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The per-user store of integer settings: the user's configuration file
// $XDG_CONFIG_HOME/<company>/<application>.conf (else ~/.config/...), an
// INI file. What a read finds is kept, but never goes stale: every read
// looks whether the file changed (one stat) and sees the latest stored
// value, including one another running copy wrote. Reads come from one
// thread; saves may come from another.
class CProfileStore {
public:
    explicit CProfileStore(std::string file);

    // The stored value: nullopt when there is none or it is not a 32-bit
    // integer. Reading never writes. Only a regular file of at most
    // kMaxFileBytes is read; anything else reads as no values.
    std::optional<int> FindProfileInt(const char* section, const char* entry);
    // Several, as that gives each, all from one version of the file.
    std::vector<std::optional<int>> FindProfileInts(const char* section, std::span<const char* const> entries);

    struct Entry {
        const char* name;
        int value;
    };
    // Values of one section in one replacement of the file, under the lock
    // every writer of it takes, leaving every other line in place:
    // concurrent writers lose nothing, and a failed save leaves the file as
    // it was. A save that would make the file too large to read is refused.
    // On failure returns false with the reason, one line, in *reason.
    bool WriteProfileInts(const char* section, std::span<const Entry> entries, std::string* reason);

    const std::string& FileName() const { return m_file; }

    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

private:
    void Refresh();
    bool Save(const char* section, std::span<const Entry> entries, std::string* reason);
    bool SaveLocked(const char* section, std::span<const Entry> entries, bool newFolder, std::string* reason);
    bool Write(const std::string& target, const char* section, std::span<const Entry> entries, std::string* reason);

    std::string m_file;
    std::mutex m_readMutex;          // for the two below: a save sets them too
    std::optional<FileStamp> m_seen; // the file as last read or saved
    IniSections m_values;            // what it held then
};
