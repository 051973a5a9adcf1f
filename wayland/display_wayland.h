// Which compositor a start of the Wayland host talks to, read from the
// environment by libwayland's own rules (wl_display_connect with no name),
// so that a failure names what was really tried.
#pragma once

#include <string>

struct WaylandPlace {
    // WAYLAND_SOCKET: a connection its parent made and handed over as a
    // descriptor number. libwayland takes it before WAYLAND_DISPLAY.
    bool handedOver = false;
    std::string descriptor;  // its value
    // Otherwise a socket: WAYLAND_DISPLAY (wayland-0 when it is not set),
    // under XDG_RUNTIME_DIR unless it is a path of its own.
    bool displaySet = false;
    std::string display;
    // The socket's path; empty when the name is relative and
    // XDG_RUNTIME_DIR is unset or no absolute path, where libwayland does
    // not try at all.
    std::string path;
    bool runtimeDirSet = false;
};

// Each argument the variable's value, or null where it is not set.
WaylandPlace waylandPlace(const char* socketVariable, const char* displayVariable, const char* runtimeDir);

// Why no connection could be made, one line without the program's name:
// error is the errno wl_display_connect left, or its first roundtrip's
// (connected: the connection was made, but no compositor answered on it).
std::string connectionFailure(const WaylandPlace& place, int error, bool connected);

// Every line libwayland logs (a protocol error, a socket path too long)
// starts with the program's name, as the program's own lines do.
void prefixWaylandLog();
