#pragma once

#include "platform/LocalTime.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// What the command line asks for. Pure: no Qt, no files looked at.
struct CommandLine {
    enum class Action { Run, Snapshot, Help, Version, Error };
    Action action = Action::Run;
    std::string error;    // for Action::Error, one line
    std::string document; // a file named to open (accepted and ignored)
    std::optional<SYSTEMTIME> time; // a frozen clock
    std::string snapshotFile;
    int width = 600;
    int height = 300;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float shiftX = 0.0f;
    float shiftY = 0.0f;
};

// `args` without the program name.
CommandLine ParseCommandLine(std::span<const std::string_view> args);

extern const char* const kUsage;
inline constexpr int kMaxSnapshotSide = 8192;
