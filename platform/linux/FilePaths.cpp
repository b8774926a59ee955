/*
 * Works out folder names from the environment and from path strings, follows a file's symbolic
 * links one hop at a time, and makes or takes back folders. MakeFolders lists what it made, and
 * RemoveFoldersMade walks that list backwards. The functions share no state.
 */
#include "platform/linux/FilePaths.h"

#include "platform/linux/FileIo.h"

#include <cerrno>
#include <cstdlib>
#include <climits>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

std::string UserConfigFolder()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the password database, and to the root where the user
    // has no entry there.
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : "/";
    }
    return std::string(home) + "/.config";
}

std::string UserRuntimeFolder()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    // The tests below run left to right, so stat gets only an absolute path and the mode is read
    // only once stat has filled it in. Mode 0700 passes, 0750 does not.
    struct stat folder {};
    // The base directory rules: the user's own, which no one else may use.
    if (xdg == nullptr || xdg[0] != '/' || ::stat(xdg, &folder) != 0 || !S_ISDIR(folder.st_mode) ||
        folder.st_uid != ::getuid() || (folder.st_mode & 0077) != 0)
        return {};
    return xdg;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    // "name" gives ".", "/name" gives "/" and "/etc/name" gives "/etc".
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ResolveLinks(const std::string& path, std::string* target, std::string* reason)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        // Any lstat failure ends the walk as success, which is how a dangling link yields the name
        // still to be made.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *target = current;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), link, sizeof link);
        // readlink cuts a long target short without an error, so a full buffer counts as too long.
        if (n < 0 || static_cast<std::size_t>(n) == sizeof link) {
            *reason = SystemReason(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        std::string next(link, static_cast<std::size_t>(n));
        // A relative link counts from the folder that holds it: "/a/link" to "../b" becomes
        // "/a/../b".
        current = next.starts_with('/') ? next : FolderOf(current) + "/" + next;
    }
    *reason = SystemReason(ELOOP);
    return false;
}

bool MakeFolders(const std::string& folder, std::vector<std::string>* made, std::string* reason)
{
    // The search starts at 1 to pass over a leading slash: "/a/b" tries "/a", then "/a/b".
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) == 0)
            made->push_back(std::move(prefix));
        else if (errno != EEXIST) {
            *reason = SystemReason(errno);
            return false;
        }
        if (slash == std::string::npos)
            break;
    }
    // EEXIST above is also what a plain file or a dangling link at the last name gives, so the
    // result is checked to be a folder.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        *reason = SystemReason(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *reason = SystemReason(ENOTDIR);
        return false;
    }
    return true;
}

void RemoveFoldersMade(const std::vector<std::string>& made)
{
    // Innermost first; one that holds something now is someone's and stays.
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
        ::rmdir(folder->c_str());
}
