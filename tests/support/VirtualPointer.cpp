// Drives a wlroots compositor's pointer (sway's, headless, has none) for the
// tests, through its virtual-pointer protocol:
//   virtual_pointer WIDTH HEIGHT
// reads steps from its standard input, one a line: "X,Y" (the pointer
// there, in the layout of WIDTH x HEIGHT), "down" or "up" (the left
// button). It answers "done" on its standard output once the compositor
// has taken a step, so that the caller can wait for the compositor's
// clients before it sends the next.
// Exit code 1 when the compositor cannot be reached or offers no virtual
// pointer.
#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// The protocol's interfaces (wlr-virtual-pointer-unstable-v1, version 1),
// as its description gives them (wl_message takes its types unqualified).
extern const wl_interface kVirtualPointer;
const wl_interface* kTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr, &wl_seat_interface, &kVirtualPointer};
const wl_message kPointerRequests[] = {
    {"motion", "uff", kTypes},   {"motion_absolute", "uuuuu", kTypes},
    {"button", "uuu", kTypes},   {"axis", "uuf", kTypes},
    {"frame", "", kTypes},       {"axis_source", "u", kTypes},
    {"axis_stop", "uu", kTypes}, {"axis_discrete", "uufi", kTypes},
    {"destroy", "", kTypes},
};
const wl_interface kVirtualPointer = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};
const wl_message kManagerRequests[] = {{"create_virtual_pointer", "?on", kTypes + 5}, {"destroy", "", kTypes}};
const wl_interface kManager = {"zwlr_virtual_pointer_manager_v1", 1, 2, kManagerRequests, 0, nullptr};

enum Opcode : std::uint32_t { kCreate = 0, kMotionAbsolute = 1, kButton = 2, kFrame = 4 };
constexpr std::uint32_t kLeftButton = 0x110; // BTN_LEFT

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t /*version*/)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, kManager.name) == 0)
        globals->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManager, 1));
}

void OnGlobalRemoved(void*, wl_registry*, std::uint32_t)
{}

std::uint32_t Now()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const auto width = static_cast<std::uint32_t>(std::stoul(argv[1]));
    const auto height = static_cast<std::uint32_t>(std::stoul(argv[2]));
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "virtual_pointer: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    const wl_registry_listener listener{OnGlobal, OnGlobalRemoved};
    wl_registry_add_listener(registry, &listener, &globals);
    wl_display_roundtrip(display);
    if (globals.manager == nullptr) {
        std::fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    wl_proxy* pointer = wl_proxy_marshal_flags(globals.manager, kCreate, &kVirtualPointer, 1, 0,
                                               reinterpret_cast<wl_proxy*>(globals.seat), nullptr);
    for (std::string step; std::getline(std::cin, step);) {
        if (step == "down" || step == "up") {
            wl_proxy_marshal_flags(pointer, kButton, nullptr, 1, 0, Now(), kLeftButton, step == "down" ? 1U : 0U);
        } else {
            const auto comma = step.find(',');
            const auto x = static_cast<std::uint32_t>(std::stoul(step.substr(0, comma)));
            const auto y = static_cast<std::uint32_t>(std::stoul(step.substr(comma + 1)));
            wl_proxy_marshal_flags(pointer, kMotionAbsolute, nullptr, 1, 0, Now(), x, y, width, height);
        }
        wl_proxy_marshal_flags(pointer, kFrame, nullptr, 1, 0);
        wl_display_roundtrip(display);
        std::cout << "done" << std::endl;
    }
    wl_display_disconnect(display);
    return 0;
}
