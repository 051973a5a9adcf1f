// Entry point of the native build: the command line (xscreensaver's hack
// options, or the Windows saver's switches), the display, and the saver.
// Exit codes: 0 when the saver ended normally, 1 when it could not run
// (no display, no such window, a mode this host has no dialog for), 2 for
// a bad option.
#include <X11/Xlib.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "x11/clock_x11.h"
#include "core/cli/hack_options.h"
#include "x11/saver_window_x11.h"

int main(int argc, char** argv) {
    // The date line follows the user's locale.
    std::setlocale(LC_ALL, "");
    const HackCommand command = parseHackCommandLine(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
    if (!command.runs) {
        if (!command.message.empty())
            std::fprintf(command.messageToStdout ? stdout : stderr, "%s\n", command.message.c_str());
        return command.exitCode;
    }
    installX11ErrorHandlers();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "orlivane: cannot open the X display '%s'\n", name ? name : "");
        return 1;
    }
    const int exitCode = runX11Saver(display, command.options, systemFrameServices());
    XCloseDisplay(display);
    return exitCode;
}
