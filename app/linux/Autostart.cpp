#include "app/linux/Autostart.h"

#include "app/AppText.h"
#include "platform/linux/FileIo.h"
#include "platform/linux/FilePaths.h"
#include "platform/linux/SafeFile.h"
#include "platform/MessageText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kEntryName = "com.utorvel.quorvande.desktop";
constexpr const char* kCommand = "quorvande";

// An argument of the Exec key: quoted where it holds anything but plain
// characters, with ", `, $ and \ escaped inside the quotes, then every
// backslash doubled again for the key's own string escapes, and % doubled
// so that it is no field code.
std::string ExecArgument(std::string_view argument)
{
    bool plain = !argument.empty();
    for (const char c : argument)
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) != 0 ||
                          std::string_view("/._-+,:@").find(c) != std::string_view::npos);
    std::string quoted;
    if (!plain)
        quoted += '"';
    for (const char c : argument) {
        if (!plain && (c == '"' || c == '`' || c == '$' || c == '\\'))
            quoted += '\\';
        quoted += c;
    }
    if (!plain)
        quoted += '"';
    std::string escaped;
    for (const char c : quoted) {
        if (c == '\\')
            escaped += '\\';
        if (c == '%')
            escaped += '%';
        escaped += c;
    }
    return escaped;
}

} // namespace

std::string CAutostart::EntryPath()
{
    return UserConfigFolder() + "/autostart/" + kEntryName;
}

bool CAutostart::Exists()
{
    struct stat info {};
    // Links are followed, so a link to a regular file counts as an entry; a dangling link or a
    // folder does not.
    return ::stat(EntryPath().c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CAutostart::Enable(const std::string& program, std::string* reason)
{
    if (!CanStart(program)) {
        *reason = "cannot start " + Quoted(program) +
                  " at login: a desktop entry holds no control character and nothing that is not UTF-8";
        return false;
    }
    const std::string path = EntryPath();
    std::vector<std::string> made;
    if (MakeFolders(FolderOf(path), &made, reason) && WriteOwnFile(path, EntryText(program), reason))
        return true;
    RemoveFoldersMade(made);
    *reason = Quoted(path) + ": " + *reason;
    return false;
}

bool CAutostart::Disable(std::string* reason)
{
    // The entry itself, a link included, never what it leads to.
    const std::string path = EntryPath();
    // An entry that is already gone is what was asked for, hence a success.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    *reason = Quoted(path) + ": " + SystemReason(errno);
    return false;
}

std::string CAutostart::EntryText(std::string_view program)
{
    // TryExec: a session skips the entry once the program is gone (the
    // package removed with the entry left checked). A string key: only
    // the backslash is escaped, control characters are refused before.
    std::string tryExec;
    for (const char c : program)
        tryExec += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" APP_TITLE
           "\n"
           "TryExec=" +
           tryExec +
           "\n"
           "Exec=" +
           ExecArgument(program) +
           "\n"
           "Icon=quorvande\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool CAutostart::CanStart(std::string_view program)
{
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    return IsUtf8(program) && std::none_of(program.begin(), program.end(), control);
}

std::string CAutostart::ThisProgram(std::string_view path)
{
    const auto real = [](const std::string& file) {
        char resolved[PATH_MAX];
        return ::realpath(file.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
    };
    const std::string self = real("/proc/self/exe");
    std::string onPath;
    for (std::string_view rest = path; onPath.empty() && !rest.empty();) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        const std::string candidate = folder + "/" + kCommand;
        if (folder.starts_with('/') && ::access(candidate.c_str(), X_OK) == 0)
            onPath = real(candidate);
    }
    return ProgramToStart(self, onPath);
}

std::string CAutostart::ProgramToStart(const std::string& self, const std::string& onPath)
{
    // The bare name goes on working if the program moves to another folder on PATH, but is used
    // only when it leads here: with self /opt/a/quorvande and onPath /usr/bin/quorvande, the entry
    // gets /opt/a/quorvande.
    return !onPath.empty() && onPath == self ? kCommand : self;
}
