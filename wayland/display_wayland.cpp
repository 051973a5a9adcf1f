/*
 * Works out which Wayland socket a start would connect to, words the message when that connection
 * fails, and keeps a second clock off the same display. waylandPlace turns the environment values
 * into a WaylandPlace, and connectionFailure and displayLockPath both read that record instead of
 * the environment. The path from displayLockPath is meant for DisplayLock::take, whose open
 * descriptor then carries the lock until the object is destroyed. An empty lock path means there
 * is no file to lock.
 */
#include "wayland/display_wayland.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cli/hack_options.h"

namespace {

// Digits only: "12" passes, while "", "-1" and "3a" do not.
bool descriptorNumber(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The variable as a message shows it: its value quoted, or that it is not set.
std::string displayVariable(const WaylandPlace& place) {
    return place.displaySet ? "WAYLAND_DISPLAY='" + shownValue(place.display.c_str()) + "'"
                            : "WAYLAND_DISPLAY is not set";
}

void logWithName(const char* format, va_list arguments) {
    // vsnprintf cuts a longer message to 1023 characters and still ends it with a zero.
    char line[1024];
    std::vsnprintf(line, sizeof line, format, arguments);
    // libwayland's lines end with their line break; one cut short gets one.
    std::string text = hackMessage(line);
    if (text.empty() || text.back() != '\n') text += '\n';
    std::fputs(text.c_str(), stderr);
}

}  // namespace

WaylandPlace waylandPlace(const char* socketVariable, const char* displayVariable, const char* runtimeDir) {
    WaylandPlace place;
    // Tests for null, not for empty: a variable set to "" still counts as handed over, and the
    // path then stays empty.
    if (socketVariable) {
        place.handedOver = true;
        place.descriptor = socketVariable;
        return place;
    }
    place.displaySet = displayVariable != nullptr;
    place.runtimeDirSet = runtimeDir != nullptr;
    place.display = displayVariable ? displayVariable : "wayland-0";
    if (!place.display.empty() && place.display[0] == '/') {
        place.path = place.display;
    } else if (runtimeDir && runtimeDir[0] == '/') {
        // For example, "/run/user/1000" and "wayland-1" give "/run/user/1000/wayland-1".
        place.path = std::string(runtimeDir) + "/" + place.display;
    }
    return place;
}

std::string connectionFailure(const WaylandPlace& place, int error, bool connected) {
    // Must come before the empty-path test, since a handed-over place has no path either.
    if (place.handedOver) {
        const std::string given = "WAYLAND_SOCKET='" + shownValue(place.descriptor.c_str()) + "'";
        if (!descriptorNumber(place.descriptor))
            return "cannot connect to a Wayland compositor: " + given + " is no descriptor number";
        return std::string(connected ? "no Wayland compositor answers on the connection in "
                                    : "cannot take the connection in ") +
               given + ": " + std::strerror(error);
    }
    if (place.path.empty())
        return "cannot connect to a Wayland compositor: " + displayVariable(place) +
               " names a socket in XDG_RUNTIME_DIR, which is " +
               (place.runtimeDirSet ? "no absolute path" : "not set");
    return std::string(connected ? "no Wayland compositor answers at " : "cannot connect to a Wayland compositor at ") +
           shownValue(place.path.c_str(), 200) + " (" + displayVariable(place) + "): " + std::strerror(error);
}

std::string displayLockPath(const WaylandPlace& place) {
    if (place.handedOver || place.path.empty()) return "";
    const size_t slash = place.path.rfind('/');
    // "/run/user/1000/wayland-1" becomes "/run/user/1000/orlivane-wayland.wayland-1.lock".
    return place.path.substr(0, slash + 1) + "orlivane-wayland." + place.path.substr(slash + 1) + ".lock";
}

DisplayLock::~DisplayLock() {
    // Closing gives up the flock; the file itself stays for the next start to open.
    if (fd_ >= 0) close(fd_);
}

DisplayLock::Outcome DisplayLock::take(const std::string& path) {
    // No link is followed: the lock is a file of the socket's folder itself.
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        error_ = errno;
        return Outcome::Failed;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because the calls below may overwrite errno.
        error_ = errno;
        if (error_ != EWOULDBLOCK) return Outcome::Failed;
        char text[32] = {};
        // Reading one byte less than the zeroed array holds leaves a terminator for strtol.
        if (pread(fd_, text, sizeof text - 1, 0) > 0) holder_ = std::strtol(text, nullptr, 10);
        if (holder_ < 0) holder_ = 0;
        close(fd_);
        // Keeps the destructor from closing the same number again.
        fd_ = -1;
        return Outcome::Taken;
    }
    // What a holder before this one wrote goes: the pid is this process's.
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%ld\n", static_cast<long>(getpid()));
    // Without the pid the lock holds all the same; a start turned away then
    // names no process.
    const bool written = ftruncate(fd_, 0) == 0 && pwrite(fd_, text, static_cast<size_t>(length), 0) == length;
    static_cast<void>(written);
    return Outcome::Held;
}

void prefixWaylandLog() { wl_log_set_handler_client(logWithName); }
