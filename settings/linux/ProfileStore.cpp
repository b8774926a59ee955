#include "settings/linux/ProfileStore.h"

#include "settings/SettingsStore.h"

#include "platform/linux/CopyBeside.h"
#include "platform/linux/FileLock.h"
#include "platform/linux/FilePaths.h"
#include "platform/linux/SafeFile.h"
#include "platform/linux/UndoCopy.h"
#include "platform/MessageText.h"
#include "platform/ProductName.h"
#include "settings/linux/SavingThread.h"
#include "settings/StoredValue.h"

#include <chrono>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* kApplication = PRODUCT_NAME;

// A live copy of the program holds the lock only for the moment of its own
// save, but on a busy machine that moment can stretch, and several copies
// may be queued for it. Saves wait away from the window.
constexpr std::chrono::milliseconds kLockWait{5000};

std::unique_ptr<CProfileStore>& TheStore()
{
    static std::unique_ptr<CProfileStore> store;
    return store;
}

} // namespace

CProfileStore::CProfileStore(std::string file) : m_file(std::move(file))
{}

std::optional<int> CProfileStore::FindProfileInt(const char* section, const char* entry)
{
    return FindProfileInts(section, std::span(&entry, 1)).front();
}

std::vector<std::optional<int>> CProfileStore::FindProfileInts(const char* section,
                                                               std::span<const char* const> entries)
{
    const std::lock_guard guard(m_readMutex);
    Refresh();
    std::vector<std::optional<int>> found(entries.size());
    const auto s = m_values.find(std::string_view(section));
    for (std::size_t i = 0; s != m_values.end() && i < entries.size(); ++i) {
        const auto v = s->second.find(std::string_view(entries[i]));
        if (v != s->second.end())
            found[i] = ParseStoredInt(v->second);
    }
    return found;
}

void CProfileStore::Refresh()
{
    // Picks up another process's write: every save replaces the file or
    // moves its change time, so one stat tells whether to read it again.
    const FileStamp now = StampOf(m_file);
    if (m_seen == now)
        return;
    std::string target, unresolved;
    if (!ResolveLinks(m_file, &target, &unresolved))
        target = m_file;
    // Read under the savers' lock, shared: a file updated in place is
    // never seen half written. While a save holds it, what was read last
    // stands until the next read; only the first read waits.
    for (;;) {
        CFileLock lock;
        std::string why;
        const CFileLock::Result locked = lock.Lock(target + ".lock", CFileLock::Kind::Shared,
                                                   m_seen ? std::chrono::milliseconds(0) : kLockWait, &why);
        if (locked == CFileLock::Result::Busy && m_seen)
            return;
        const FileRead read = ReadSettledFile(target, kMaxFileBytes);
        // A first save may have made the lock file and begun while this
        // read ran unlocked: then read again, under it.
        if (locked == CFileLock::Result::NoLockFile && StampOf(target + ".lock").exists)
            continue;
        m_values = read.status == FileRead::Status::Ok ? ParseIni(read.data) : IniSections{};
        m_seen = now;
        return;
    }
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
    // A save that fails leaves no folder it made behind.
    std::vector<std::string> made;
    if (MakeFolders(FolderOf(m_file), &made, reason) && SaveLocked(section, entries, !made.empty(), reason))
        return true;
    RemoveFoldersMade(made);
    return false;
}

bool CProfileStore::SaveLocked(const char* section, std::span<const Entry> entries, bool newFolder, std::string* reason)
{
    // A linked settings file is updated where it lives.
    std::string target;
    if (!ResolveLinks(m_file, &target, reason))
        return false;
    CFileLock lock;
    if (lock.Lock(target + ".lock", CFileLock::Kind::Exclusive, kLockWait, reason) != CFileLock::Result::Held)
        return false;
    if (Write(target, section, entries, reason))
        return true;
    // The lock file goes with the folder: one who waits for it meanwhile
    // finds it gone once this lock is let go, and looks again.
    if (newFolder)
        ::unlink((target + ".lock").c_str());
    return false;
}

bool CProfileStore::Write(const std::string& target, const char* section, std::span<const Entry> entries,
                          std::string* reason)
{
    if (!RestoreInterruptedUpdate(target, kMaxFileBytes, reason))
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
    const std::string updated = SetIniValues(current.data, section, values);
    // Written, it could not be read again.
    if (updated.size() > kMaxFileBytes) {
        *reason = "the settings would grow larger than 1 MiB; left as they are";
        return false;
    }
    if (!ReplaceFile(target, updated, reason))
        return false;
    // Reads see this save at once, even while another copy's holds the
    // lock they would read under.
    const std::lock_guard guard(m_readMutex);
    m_values = ParseIni(updated);
    m_seen = StampOf(m_file);
    return true;
}

void SetRegistryKey(const char* company)
{
    // The store first: made before the saving thread, it outlives it.
    std::unique_ptr<CProfileStore>& store = TheStore();
    FinishSaves();
    store = std::make_unique<CProfileStore>(UserConfigFolder() + "/" + company + "/" + kApplication + ".conf");
}

std::optional<int> ReadStoredSetting(Setting setting)
{
    if (!TheStore())
        return std::nullopt;
    return TheStore()->FindProfileInt(kSection, DefOf(setting).name);
}

std::vector<std::optional<int>> ReadStoredSettings(std::span<const Setting> settings)
{
    if (!TheStore())
        return std::vector<std::optional<int>>(settings.size());
    std::vector<const char*> names;
    for (const Setting setting : settings)
        names.push_back(DefOf(setting).name);
    return TheStore()->FindProfileInts(kSection, names);
}

std::string SettingsFileName()
{
    return TheStore() ? TheStore()->FileName() : std::string();
}

std::string QuotedSettingsName()
{
    return Quoted(SettingsFileName());
}

bool WriteStoredSettings(std::span<const SettingValue> values, std::string* reason)
{
    if (!TheStore()) {
        *reason = "no settings store is set up";
        return false;
    }
    std::vector<CProfileStore::Entry> entries;
    for (const SettingValue& v : values)
        entries.push_back({DefOf(v.setting).name, v.value});
    return TheStore()->WriteProfileInts(kSection, entries, reason);
}
