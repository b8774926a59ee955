#include "platform/CopyNumber.h"

#include "platform/linux/FileLock.h"
#include "platform/linux/FilePaths.h"

#include <chrono>
#include <vector>

struct CCopyNumber::Held {
    CFileLock lock;
};

CCopyNumber::CCopyNumber(const std::string& settingsFile)
{
    // The settings folder the first save would make; a lock that cannot be
    // made all the same (a folder that may not be written) counts as free:
    // this copy is then taken for the first, as before copies were counted.
    std::vector<std::string> made;
    std::string reason;
    MakeFolders(FolderOf(settingsFile), &made, &reason);
    for (int n = 0; n < kCounted; ++n) {
        auto held = std::make_unique<Held>();
        const CFileLock::Result result =
            held->lock.Lock(settingsFile + ".copy-" + std::to_string(n), CFileLock::Kind::Exclusive,
                            std::chrono::milliseconds(0), &reason);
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
