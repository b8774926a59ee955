#pragma once

#include <string>
#include <string_view>

// Starting the clock at login on Linux: the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/com.utorvel.quorvande.desktop, which desktops
// read as a session starts. The clock's own entry is the one it wrote, or
// one the user copied there; either way its existence is the option. It is
// written as the clock's own regular file in that folder: whatever is at
// its name (a link, which is never followed) is replaced.
class CAutostart {
public:
    static std::string EntryPath();
    static bool Exists();
    // Writes the entry all-or-nothing, starting `program`; a program whose
    // path no entry can hold is refused, the reason naming it.
    static bool Enable(const std::string& program, std::string* reason);
    static bool Disable(std::string* reason);

    // The entry's text, starting `program` (a name found on PATH, or an
    // absolute path), quoted as desktop entries want it.
    static std::string EntryText(std::string_view program);
    // Whether an entry can start `program`: an entry is UTF-8 text of
    // lines, whose values hold no control character.
    static bool CanStart(std::string_view program);
    // What the entry starts: "quorvande" when that name on PATH is this
    // very program (`self`; `onPath` is where that name leads, empty if
    // nowhere), else this program's own path.
    static std::string ProgramToStart(const std::string& self, const std::string& onPath);
    // The same for this process: its own file, and the name's in the
    // absolute folders of `path` (a login session starts elsewhere than
    // here, where a relative one would lead).
    static std::string ThisProgram(std::string_view path);
};
