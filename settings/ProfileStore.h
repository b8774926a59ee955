#pragma once

#include "settings/Setting.h"

#include <QSettings>
#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>

// The per-user store of integer settings: the user's configuration file
// ($XDG_CONFIG_HOME/<company>/<application>.conf) on Linux, the user's
// registry key on Windows. No cache: every read sees the latest stored
// value, including one another running copy wrote.
class CProfileStore {
public:
    CProfileStore(const QString& company, const QString& application);

    // The stored value, or `defaultValue` when there is none or it is not a
    // 32-bit integer. Reading never writes.
    int GetProfileInt(const char* section, const char* entry, int defaultValue);

    // Stores one value, leaving every other value, section and unknown key
    // in place; the file is replaced atomically under the lock that every
    // writer of it takes, so concurrent writers lose nothing.
    // On failure returns false with the file and the reason in *error.
    bool WriteProfileInt(const char* section, const char* entry, int value, std::string* error);

    struct Entry {
        const char* name;
        int value;
    };
    // Several values of one section in one replacement of the file.
    bool WriteProfileInts(const char* section, std::span<const Entry> entries, std::string* error);

    QString FileName() const;

private:
    bool WriteEntries(const char* section, std::span<const Entry> entries);
    bool FileChanged();

    // The file as last seen: a read re-reads it only when one of these moved
    // (every save replaces the file, so a new inode at the least).
    struct FileStamp {
        bool exists = false;
        unsigned long long inode = 0;
        long long size = 0;
        long long mtimeNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    std::optional<FileStamp> m_seen;

    std::unique_ptr<QSettings> m_settings; // reads only, on Unix
};

// The one store of the process, set up at start-up with the company key.
void SetRegistryKey(const char* company);
// Reads and writes through it (defaults only, and no write, before set-up).
int ReadSetting(Setting setting);
bool WriteSetting(Setting setting, int value, std::string* error);

struct SettingValue {
    Setting setting;
    int value;
};
// Writes the values, in order, in one replacement of the file; on failure
// prints one line naming the file and the reason on standard error. For the
// saves made on the user's behalf, which go on either way.
bool SaveSettings(std::initializer_list<SettingValue> values);
