#pragma once

#include <string>
#include <string_view>

// Starting the clock at login on Linux: the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/com.utorvel.quorvande.desktop, which desktops
// read as a session starts. The clock's own entry is the one it wrote, or
// one the user copied there; either way its existence is the option.
class CAutostart {
public:
    static std::string EntryPath();
    static bool Exists();
    // Writes the entry all-or-nothing, starting `program`.
    static bool Enable(const std::string& program, std::string* reason);
    static bool Disable(std::string* reason);

    // The entry's text, starting `program` (a name found on PATH, or an
    // absolute path), quoted as desktop entries want it.
    static std::string EntryText(std::string_view program);
    // What the entry starts: "quorvande" when that name on PATH is this
    // very program (`self`; `onPath` is where that name leads, empty if
    // nowhere), else this program's own path.
    static std::string ProgramToStart(const std::string& self, const std::string& onPath);
    // The same for this process: its own file, and the name's on PATH.
    static std::string ThisProgram();
};
