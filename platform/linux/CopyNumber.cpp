#include "platform/CopyNumber.h"

#include "platform/linux/FileLock.h"
#include "platform/linux/FilePaths.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

struct CCopyNumber::Held {
    CFileLock lock;
};

namespace {

std::string Absolute(const std::string& path)
{
    char here[PATH_MAX];
    return path.starts_with('/') || ::getcwd(here, sizeof here) == nullptr ? path : std::string(here) + "/" + path;
}

// Where the locks that number the copies storing in `settingsFile` lie: in
// the session's runtime folder, named after the file (its absolute path,
// hashed), so that the settings folder holds only the settings; beside
// the file where there is none.
std::string LockStem(const std::string& settingsFile, std::vector<std::string>* made, std::string* reason)
{
    if (const std::string runtime = UserRuntimeFolder(); !runtime.empty()) {
        std::string target;
        std::string path = Absolute(settingsFile);
        if (ResolveLinks(path, &target, reason))
            path = target;
        // FNV-1a: the same name for every copy, whatever its build.
        std::uint64_t hash = 14695981039346656037ULL;
        for (const unsigned char c : path)
            hash = (hash ^ c) * 1099511628211ULL;
        char name[32];
        std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
        const std::string folder = runtime + "/quorvande";
        if (MakeFolders(folder, made, reason))
            return folder + "/" + BaseName(settingsFile) + "-" + name;
    }
    // The settings folder the first save would make.
    MakeFolders(FolderOf(settingsFile), made, reason);
    return settingsFile;
}

} // namespace

CCopyNumber::CCopyNumber(const std::string& settingsFile)
{
    // A lock that cannot be made (a folder that may not be written) counts
    // as free: this copy is then taken for the first, as before copies
    // were counted.
    std::vector<std::string> made;
    std::string reason;
    const std::string stem = LockStem(settingsFile, &made, &reason);
    for (int n = 0; n < kCounted; ++n) {
        auto held = std::make_unique<Held>();
        const CFileLock::Result result = held->lock.Lock(
            stem + ".copy-" + std::to_string(n), CFileLock::Kind::Exclusive, std::chrono::milliseconds(0), &reason);
        if (result == CFileLock::Result::Busy)
            continue;
        if (result == CFileLock::Result::Held)
            m_held = std::move(held);
        m_number = n;
        return;
    }
    m_number = kCounted;
}

CCopyNumber::~CCopyNumber() = default;
