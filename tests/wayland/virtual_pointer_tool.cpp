// A virtual pointer for the Wayland tests (wlr-virtual-pointer), since a
// headless sway has no input devices: puts the pointer at places of the
// layout, presses buttons and turns the wheel, step by step.
//   virtual-pointer [-last-seat] [at X Y WIDTH HEIGHT | button CODE | wheel | sleep MS | until FILE |
//                    touch FILE]...
// The pointer is the first seat's, or with -last-seat the seat the
// compositor announced last (a second seat, where there are two).
// "at" places the pointer at (X, Y) of a layout WIDTH x HEIGHT; "button"
// presses and releases the evdev button CODE (272 left, 275 side); "until"
// waits (10 s at most) for the file to exist, so that a test can look in
// between while the pointer stays the same device; "touch" makes the file,
// so that a test knows the steps before it have reached the compositor.
// Exit code 0 when every step was sent, 1 without the protocol, 2 on bad
// usage.
#include <linux/input-event-codes.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

zwlr_virtual_pointer_manager_v1* manager = nullptr;
bool lastSeat = false;
wl_seat* seat = nullptr;

void onGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && (!seat || lastSeat)) {
        if (seat) wl_seat_destroy(seat);
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

uint32_t nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "-last-seat") == 0) {
        lastSeat = true;
        first = 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("virtual-pointer: no Wayland compositor\n", stderr);
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!manager) {
        std::fputs("virtual-pointer: the compositor has no virtual pointers\n", stderr);
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
    wl_display_roundtrip(display);
    for (int i = first; i < argc; ++i) {
        const std::string step = argv[i];
        if (step == "at" && i + 4 < argc) {
            const auto value = [&](int k) { return static_cast<uint32_t>(std::strtoul(argv[i + k], nullptr, 10)); };
            zwlr_virtual_pointer_v1_motion_absolute(pointer, nowMs(), value(1), value(2), value(3), value(4));
            zwlr_virtual_pointer_v1_frame(pointer);
            i += 4;
        } else if (step == "button" && i + 1 < argc) {
            const uint32_t code = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
            zwlr_virtual_pointer_v1_button(pointer, nowMs(), code, WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(pointer);
            zwlr_virtual_pointer_v1_button(pointer, nowMs(), code, WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (step == "wheel") {
            zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
            zwlr_virtual_pointer_v1_axis_discrete(pointer, nowMs(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                                  wl_fixed_from_int(15), 1);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (step == "until" && i + 1 < argc) {
            const char* file = argv[++i];
            for (int waited = 0; waited < 10000 && access(file, F_OK) != 0; waited += 10) {
                timespec pause{0, 10 * 1000000L};
                nanosleep(&pause, nullptr);
            }
        } else if (step == "touch" && i + 1 < argc) {
            // Each step before was answered by a roundtrip.
            std::FILE* file = std::fopen(argv[++i], "w");
            if (file) std::fclose(file);
        } else if (step == "sleep" && i + 1 < argc) {
            const long ms = std::strtol(argv[++i], nullptr, 10);
            wl_display_roundtrip(display);
            timespec pause{ms / 1000, (ms % 1000) * 1000000L};
            nanosleep(&pause, nullptr);
        } else {
            std::fprintf(stderr, "virtual-pointer: bad step '%s'\n", argv[i]);
            return 2;
        }
        wl_display_roundtrip(display);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
