/*
 * Creates the temporary files that a save writes beside its target, and clears away those left
 * over. Both sides share the infix and the tail length below, so a change to either also changes
 * which leftovers are recognised.
 */
#include "platform/linux/CopyBeside.h"

#include "platform/linux/FilePaths.h"

#include <cerrno>
#include <random>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kCopyInfix = ".saving-";
constexpr std::size_t kCopySuffixLength = 6;

} // namespace

int CreateCopyBeside(const std::string& target, mode_t mode, std::string* name)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    // Both bounds are inclusive: 62 characters and the terminator make a size of 63, so the last
    // index is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target;
        *name += kCopyInfix;
        for (std::size_t i = 0; i < kCopySuffixLength; ++i)
            *name += kAlphabet[pick(random)];
        const int fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        // O_EXCL refuses a name that exists, even a link. Only that failure is worth another
        // random tail; others return at once with errno intact.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool OursBeside(const FileStamp& beside, const FileStamp* file)
{
    // Without the file only this user's own count, as there is no owner or mode to compare.
    return beside.owner == ::geteuid() ||
           (file != nullptr && file->exists && (beside.owner == file->owner || (file->mode & S_IWOTH) != 0));
}

void RemoveLeftoverCopies(const std::string& target)
{
    const FileStamp file = StampOf(target);
    const std::string prefix = BaseName(target) + std::string(kCopyInfix);
    const std::string folder = FolderOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // The exact length keeps longer names that merely share the prefix from being removed.
        if (!name.starts_with(prefix) || name.size() != prefix.size() + kCopySuffixLength)
            continue;
        const std::string path = folder + "/" + std::string(name);
        struct stat info {};
        // lstat looks at a link itself, so links and folders fail the test for a regular file and
        // stay.
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && OursBeside(StampFrom(info), &file))
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}
