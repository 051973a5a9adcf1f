// Entry point of the Wayland host: the X11 hack's options through the same
// parser, the connection to the compositor, the signals that end a screen
// saver cleanly, and the saver. Exit codes: 0 when the saver ended
// normally (input, SIGTERM, SIGINT, the window's close) or printed its
// usage or version, 1 when it had nothing to draw on (no compositor, one
// without a shell it can use, an X window asked for) or lost the
// compositor. A bad value of how the clock looks is only a warning.
// The settings file's lines come under the command line, as in the X11 hack.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cairo/cairo_canvas_cairo.h"
#include "core/cli/hack_options.h"
#include "wayland/saver_wayland.h"
#include "posix/clock_posix.h"
#include "posix/settings_file_posix.h"

namespace {

const char usageText[] =
    "usage: orlivane-wayland [-window] [-markers-color COLOUR] [-seconds off|normal|fullback]\n"
    "                        [-logo off|date|text] [-text TEXT] [-font FAMILY] [-version]\n"
    "COLOUR is #RGB to #RRRRGGGGBBBB, RRGGBB, rgb:R/G/B or an X colour name (gold).\n"
    "A clock on every output of the compositor (its layer shell's overlay, else a\n"
    "full-screen window on each) until a key, a mouse button or a pointer move of\n"
    "more than 10 pixels, SIGTERM or SIGINT; -window: one resizable window, which\n"
    "q and Escape close. Options take one dash or two; -text takes at most 20\n"
    "characters; a bad value is warned about and the default drawn. The settings\n"
    "may also be lines of ~/.config/orlivane/orlivane.conf (markers-color = gold).\n"
    "Start it from swayidle: timeout 300 'orlivane-wayland'.";

}  // namespace

int main(int argc, char** argv) {
    // The date line follows the user's locale.
    std::setlocale(LC_ALL, "");
    // XSCREENSAVER_WINDOW names an X window: nothing this host can draw into.
    const SettingsFile file = loadSettingsFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    const HackCommand command = parseHackCommandLine(argc, argv, nullptr, file.settings);
    if (!command.runs) {
        // The usage is this program's own; every other message is the
        // parser's.
        const bool usage = command.messageToStdout && command.message == hackUsage();
        const std::string& message = usage ? std::string(usageText) : command.message;
        if (!message.empty()) std::fprintf(command.messageToStdout ? stdout : stderr, "%s\n", message.c_str());
        return command.exitCode;
    }
    for (const std::string& warning : file.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    for (const std::string& warning : command.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    if (command.options.target == HackTarget::GivenWindow) {
        std::fputs("orlivane-wayland: -window-id and /p name an X window, which Wayland has not (try -help)\n", stderr);
        return 1;
    }
    const std::string font = missingFontWarningFor(command.options);
    if (!font.empty()) std::fprintf(stderr, "%s\n", font.c_str());
    // -fullscreen and -root mean the saver too, which is the default; a
    // window only when -window asks for one.
    const WaylandTarget target =
        command.options.ownWindowAsked ? WaylandTarget::Window : WaylandTarget::EveryOutput;

    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        std::fprintf(stderr, "orlivane-wayland: cannot connect to a Wayland compositor (WAYLAND_DISPLAY='%s')\n",
                     name ? name : "");
        return 1;
    }
    // swayidle's resume ends the saver with SIGTERM: read through a
    // descriptor in the poll loop, so that it ends cleanly.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    const int signalFd = signalfd(-1, &ending, SFD_CLOEXEC | SFD_NONBLOCK);
    // Without the descriptor the signals end it the default way rather
    // than not at all.
    if (signalFd < 0) sigprocmask(SIG_UNBLOCK, &ending, nullptr);

    const int exitCode =
        runWaylandSaver(display, target, command.options.settings, systemFrameServices(), signalFd);
    wl_display_disconnect(display);
    if (signalFd >= 0) close(signalFd);
    return exitCode;
}
