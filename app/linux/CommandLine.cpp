/*
 * Turns the program's arguments into a CommandLine and decides which display platform to use.
 * ParseCommandLine walks the arguments once from left to right and stops at the first error,
 * --help or --version; rules that span several options are checked after the loop, since options
 * may come in any order. Qt's own options are recognised only so that they and their values are
 * not taken for files or unknown options. ChooseDisplay and PlatformShowsWindowsToAUser work on
 * platform names and on facts their caller has found out.
 */
#include "app/linux/CommandLine.h"

#include "platform/linux/LocalClock.h"

#include "platform/MessageText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

// The default size and the 8192 limit are written out here, and the limit again in the range error
// below, so a change of kMaxSnapshotSide has to be carried into both texts.
const char* const kUsage =
    "Usage: quorvande [FILE] [--time HH:MM:SS[.mmm]]\n"
    "       quorvande --snapshot FILE.png [--time HH:MM:SS[.mmm]] [--size WxH] [--date]\n"
    "                 [--yaw DEG] [--pitch DEG] [--shift-x UNITS] [--shift-y UNITS]\n"
    "       quorvande --help | --version\n"
    "\n"
    "Shows the local time as a 3-D seven-segment clock in a small window.\n"
    "Drag it to move it, drag its bottom-right corner to size it; Ctrl-drag turns\n"
    "and Shift-drag shifts the clock; a tap (a click without a drag) shows the date\n"
    "for three seconds. Right-click (or the Menu key) for the menu;\n"
    "with Shift held, for the options too: on top or below the other windows,\n"
    "24-hour time, a locked place and size, the opacity, start at login and the\n"
    "starting view. Every text of the program's own windows is Japanese.\n"
    "\n"
    "  --snapshot FILE.png  render one frame to a PNG image, without any display\n"
    "  --time T             show the time T instead of the running clock\n"
    "  --size WxH           snapshot size in pixels (default 600x300, at most 8192x8192)\n"
    "  --date               the snapshot shows today's date, as a tap on the clock does\n"
    "  --yaw, --pitch DEG   turn the clock (limited as in the window)\n"
    "  --shift-x, --shift-y shift the clock (limited as in the window)\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "Qt's own options (-platform, -display, -style, ...) work as in any Qt program.\n";

namespace {

// Every finite number strtod takes (decimal or hexadecimal, with exponent;
// one too small for a float is near enough zero, one too large for a float
// meets the camera limits anyway). The command line is parsed before the
// toolkit switches to the user's locale, so the decimal point is '.'.
std::optional<float> ParseFloat(std::string_view text)
{
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // The end test refuses trailing text such as "30deg". "inf", "nan" and numbers too large for a
    // double, which strtod returns as infinity, fail the isfinite test.
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value))
        return std::nullopt;
    // Converting a double beyond float's range is undefined, so it is clamped first: 1e39 becomes
    // FLT_MAX.
    return static_cast<float>(std::clamp(value, -double{FLT_MAX}, double{FLT_MAX}));
}

std::optional<int> ParseSide(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "600px" stops early and is refused, as is a number too large
    // for an int. The test for '-' also catches "-0", which would otherwise read as 0.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || text.front() == '-')
        return std::nullopt;
    return value;
}

CommandLine Only(CommandLine::Action action)
{
    CommandLine result;
    result.action = action;
    return result;
}

// Qt's own command-line options, which Qt takes out of the arguments
// itself: with a value, or alone.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",
                                                    "platformpluginpath",
                                                    "platformtheme",
                                                    "plugin",
                                                    "qwindowgeometry",
                                                    "qwindowicon",
                                                    "qwindowtitle",
                                                    "session",
                                                    "display",
                                                    "geometry",
                                                    "style",
                                                    "stylesheet",
                                                    "name",
                                                    "title",
                                                    "visual",
                                                    "ncols",
                                                    "fn",
                                                    "font",
                                                    "bg",
                                                    "background",
                                                    "fg",
                                                    "foreground",
                                                    "btn",
                                                    "button",
                                                    "im",
                                                    "inputstyle"};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "cmap"};

// The name of a Qt option (one dash or two), or empty.
std::string_view QtOptionName(std::string_view arg)
{
    if (!arg.starts_with('-'))
        return {};
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    // Without a '=' find gives npos and substr keeps the whole name, so "-platform" and
    // "--platform=xcb" both yield "platform".
    return arg.substr(0, arg.find('='));
}

template <std::size_t N>
bool Among(std::string_view name, const std::string_view (&names)[N])
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

CommandLine Fail(std::string message)
{
    CommandLine result = Only(CommandLine::Action::Error);
    result.error = std::move(message);
    return result;
}

} // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args)
{
    CommandLine result;
    bool snapshot = false;
    bool snapshotOnly = false; // an option that means nothing without --snapshot
    bool optionsEnded = false; // after "--", every argument is a file name
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Only the first "--" ends the options; a second one is taken as a file name.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" counts as a file name, not as an option.
        if (optionsEnded || !arg.starts_with("-") || arg == "-") {
            if (!result.document.empty())
                return Fail("more than one file named: " + Quoted(result.document) + " and " + Quoted(arg));
            result.document = arg;
            continue;
        }
        // Returns at once, dropping what was gathered so far. Arguments after it are not looked
        // at, but an error before it wins: "--bogus --help" reports the unknown option.
        if (arg == "--help" || arg == "-h")
            return Only(CommandLine::Action::Help);
        if (arg == "--version")
            return Only(CommandLine::Action::Version);
        if (arg == "--date") {
            snapshotOnly = true;
            result.date = true;
            continue;
        }
        // Qt's names are tested before our own, with one dash or two. "qmljsdebugger" stands in
        // neither table, so the argument after it is not consumed as its value.
        if (const std::string_view qt = QtOptionName(arg);
            Among(qt, kQtFlags) || Among(qt, kQtOptionsWithValue) || qt == "qmljsdebugger") {
            if (Among(qt, kQtOptionsWithValue)) {
                std::string_view value;
                // The value follows '=' or is the next argument, which is skipped here so that the
                // "xcb" of "-platform xcb" is not read as a file name.
                if (const auto eq = arg.find('='); eq != std::string_view::npos)
                    value = arg.substr(eq + 1);
                else if (i + 1 < args.size())
                    value = args[++i];
                else
                    return Fail("option " + Quoted(arg) + " needs a value");
                if (qt == "platform" && value.empty())
                    return Fail("option " + Quoted(arg) + " needs the name of one of Qt's platforms");
                // Only the platform and the display are kept; the other values are just stepped
                // over. If one is repeated, the last counts.
                if (qt == "platform")
                    result.platform = value;
                else if (qt == "display")
                    result.display = value;
            }
            continue;
        }
        // Every other option takes a value: "--opt value" or "--opt=value".
        std::string_view name = arg;
        // An optional tells "--snapshot=", whose value is empty, from "--snapshot", whose value is
        // still to come from the next argument.
        std::optional<std::string_view> value;
        // Split at the first '=', so a value may hold more of them: "--snapshot=a=b.png" names the
        // file "a=b.png".
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const bool known = name == "--snapshot" || name == "--time" || name == "--size" || name == "--yaw" ||
                           name == "--pitch" || name == "--shift-x" || name == "--shift-y";
        if (!known)
            return Fail("unknown option " + Quoted(arg));
        if (!value) {
            if (i + 1 >= args.size())
                return Fail("option " + Quoted(name) + " needs a value");
            // The next argument is taken even if it starts with a dash, as "--yaw -30" needs.
            value = args[++i];
        }
        const std::string shown = Quoted(*value);
        if (name == "--snapshot") {
            if (value->empty())
                return Fail("--snapshot needs a file name");
            // --time does not set snapshotOnly, unlike --size and the camera options, so it is
            // also accepted without --snapshot.
            snapshot = true;
            result.snapshotFile = *value;
        } else if (name == "--time") {
            result.time = ParseTimeOfDay(*value);
            if (!result.time)
                return Fail("invalid time " + shown + " (expected HH:MM:SS or HH:MM:SS.mmm)");
        } else if (name == "--size") {
            snapshotOnly = true;
            // Split at the first 'x': "600x300" gives 600 and 300, while "600x300x2" leaves
            // "300x2" for the height, which ParseSide refuses.
            const auto x = value->find('x');
            const auto w = x == std::string_view::npos ? std::nullopt : ParseSide(value->substr(0, x));
            const auto h = x == std::string_view::npos ? std::nullopt : ParseSide(value->substr(x + 1));
            if (!w || !h)
                return Fail("invalid size " + shown + " (expected WxH, e.g. 600x300)");
            // ParseSide lets 0 through, so "0x300" is reported here as out of range and not as
            // malformed.
            if (*w < 1 || *h < 1 || *w > kMaxSnapshotSide || *h > kMaxSnapshotSide)
                return Fail("size " + shown + " out of range (1x1 to 8192x8192)");
            result.width = *w;
            result.height = *h;
        } else {
            snapshotOnly = true;
            const auto number = ParseFloat(*value);
            if (!number)
                return Fail("invalid number " + shown + " for " + std::string(name));
            // The known test above leaves only four names for this branch, so the last case can
            // only be --shift-y. The number is stored as given, without applying the camera
            // limits.
            Camera& c = result.camera;
            (name == "--yaw"       ? c.yaw
             : name == "--pitch"   ? c.pitch
             : name == "--shift-x" ? c.shiftX
                                   : c.shiftY) = *number;
        }
    }
    // Checked after the loop because --snapshot may follow the options that depend on it, as in
    // "--size 800x400 --snapshot a.png".
    if (snapshotOnly && !snapshot)
        return Fail("--size, --date, --yaw, --pitch, --shift-x and --shift-y only go with --snapshot");
    if (snapshot) {
        if (!result.document.empty())
            return Fail("--snapshot takes no document file");
        result.action = CommandLine::Action::Snapshot;
    }
    return result;
}

DisplayChoice ChooseDisplay(std::string_view requested, bool xReachable, bool waylandReachable, bool xPoor)
{
    // A platform asked for by name is not replaced by the other one: the answer only says whether
    // its server can be reached. The prefix test also accepts names with a suffix, such as
    // "wayland-egl".
    if (requested.starts_with("xcb"))
        return {"", xReachable};
    if (requested.starts_with("wayland"))
        return {"", waylandReachable};
    if (!requested.empty())
        return {}; // a platform of Qt's that needs no display server
    // X comes first unless it is poor and Wayland can take its place. With xPoor true and Wayland
    // out of reach, "xcb" is still chosen.
    if (xReachable && !(xPoor && waylandReachable))
        return {"xcb"};
    if (waylandReachable)
        return {"wayland"};
    return {"", false};
}

bool PlatformShowsWindowsToAUser(std::string_view qtPlatform)
{
    constexpr std::string_view kOnScreen[] = {"xcb", "wayland", "eglfs", "linuxfb", "directfb"};
    // Qt lets parameters follow the name after a colon, so "linuxfb:fb=/dev/fb0" is compared as
    // "linuxfb".
    const std::string_view name = qtPlatform.substr(0, qtPlatform.find(':'));
    // Wayland variants such as "wayland-egl" match by prefix, the others only by their full name;
    // "offscreen" gives false.
    return Among(name, kOnScreen) || name.starts_with("wayland");
}
