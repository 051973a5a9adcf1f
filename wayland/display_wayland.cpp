#include "wayland/display_wayland.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cli/hack_options.h"

namespace {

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
        place.path = std::string(runtimeDir) + "/" + place.display;
    }
    return place;
}

std::string connectionFailure(const WaylandPlace& place, int error, bool connected) {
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

void prefixWaylandLog() { wl_log_set_handler_client(logWithName); }
