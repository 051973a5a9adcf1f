// Which compositor a start of the Wayland host talks to, read from the
// environment by libwayland's own rules (wl_display_connect with no name),
// so that a failure names what was really tried; and the lock that keeps
// one clock on each display.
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

// The lock file of the clock on the place's display: beside the socket,
// named after it ($XDG_RUNTIME_DIR/orlivane-wayland.wayland-1.lock), so
// that every name of one socket finds the same file. Empty for a
// connection handed over: nothing tells which display it leads to (the
// WAYLAND_DISPLAY it inherited may name another one), and refusing to run
// there on a wrong guess would leave that display without its clock.
std::string displayLockPath(const WaylandPlace& place);

// The lock, held with flock for as long as the holder lives: the lock goes
// with the process, however it ends, so a file a crash left behind holds
// no one back. The holder writes its pid in the file for the message of
// the start it turns away.
class DisplayLock {
public:
    enum class Outcome {
        Held,      // this process holds it
        Taken,     // another process does: holder()
        Failed,    // no file could be opened or locked: error()
    };
    DisplayLock() = default;
    ~DisplayLock();
    DisplayLock(const DisplayLock&) = delete;
    DisplayLock& operator=(const DisplayLock&) = delete;

    Outcome take(const std::string& path);
    // The pid the holder wrote; 0 when it has not (yet).
    long holder() const { return holder_; }
    int error() const { return error_; }

private:
    int fd_ = -1;
    long holder_ = 0;
    int error_ = 0;
};

// Every line libwayland logs (a protocol error, a socket path too long)
// starts with the program's name, as the program's own lines do.
void prefixWaylandLog();
