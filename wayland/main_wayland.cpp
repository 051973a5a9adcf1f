// Entry point of the Wayland host: the X11 hack's options through the same
// parser, the connection to the compositor, the one clock on each display,
// the signals that end a screen saver cleanly, and the saver. Exit codes:
// 0 when the saver ended normally (input, SIGTERM, SIGINT, SIGHUP, the
// window's close), printed its usage or version, or found a clock of
// another start on the display already; 1 when it had nothing to draw on
// (no compositor, one without a shell it can use, an X window asked for)
// or lost the compositor. A bad value of how the clock looks is only a
// warning. Every line it prints starts with its name. The settings file's
// lines come under the command line, as in the X11 hack.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cairo/cairo_canvas_cairo.h"
#include "core/cli/hack_options.h"
#include "wayland/display_wayland.h"
#include "wayland/saver_wayland.h"
#include "posix/clock_posix.h"
#include "posix/settings_file_posix.h"

namespace {

// The example runs the clock in the background: swayidle -w waits for a
// timeout's command to end, and a clock in the foreground would hold back
// every later timeout, the locker's too, until the user came back.
const char usageText[] =
    "usage: orlivane-wayland [-window] [-markers-color COLOUR] [-seconds off|normal|fullback]\n"
    "                        [-logo off|date|text] [-text TEXT] [-font FAMILY] [-version]\n"
    "COLOUR is #RGB to #RRRRGGGGBBBB, RRGGBB, rgb:R/G/B or an X colour name (gold).\n"
    "A clock on every output of the compositor (its layer shell's overlay, else a\n"
    "full-screen window on each) until a key, a mouse button or a pointer move of\n"
    "more than 10 pixels, SIGTERM, SIGINT or SIGHUP; -window: one resizable window,\n"
    "which q and Escape close. One clock a display: a second start leaves the\n"
    "first one be and ends. Options take one dash or two; -text takes at most 20\n"
    "characters; a bad value is warned about and the default drawn. The settings\n"
    "may also be lines of ~/.config/orlivane/orlivane.conf (markers-color = gold).\n"
    "Start it from swayidle in the background, since swayidle -w waits for a\n"
    "command to end and would hold back every later timeout, the locker's too:\n"
    "  swayidle -w \\\n"
    "    timeout 300 'orlivane-wayland & echo $! >\"$XDG_RUNTIME_DIR/orlivane.pid\"' \\\n"
    "    resume 'kill $(cat \"$XDG_RUNTIME_DIR/orlivane.pid\")' \\\n"
    "    timeout 600 'swaylock -f'";

const char xWindowLine[] = "-window-id and /p name an X window, which Wayland has not (try -help)";

void printLine(const std::string& line) { std::fprintf(stderr, "%s\n", hackMessage(line).c_str()); }

// A command that does not run: the parser's answer, in this host's words
// where the parser's are the X11 hack's.
int answer(const HackCommand& command) {
    switch (command.request) {
    case HackRequest::Usage: std::printf("%s\n", usageText); break;
    case HackRequest::NoWindow: printLine(xWindowLine); break;
    case HackRequest::SettingsDialog:
        printLine("there is no settings dialog here: the settings are the options of the command line (see "
                  "-help), or lines of the settings file $XDG_CONFIG_HOME/orlivane/orlivane.conf "
                  "(~/.config/orlivane/orlivane.conf)");
        break;
    case HackRequest::PasswordChange:
        printLine("there is no screen-saver password here: the clock locks nothing; swaylock locks the screen "
                  "(swayidle's timeout 600 'swaylock -f' beside the clock; see man 6 orlivane-wayland)");
        break;
    case HackRequest::Version:
    case HackRequest::Nothing:
        if (!command.message.empty())
            std::fprintf(command.messageToStdout ? stdout : stderr, "%s\n", command.message.c_str());
        break;
    }
    return command.exitCode;
}

// The options only X has a use for, in one line.
void warnAboutXOptions(const std::vector<std::string>& given) {
    if (given.empty()) return;
    std::string list;
    for (const std::string& word : given) list += (list.empty() ? "" : ", ") + word;
    printLine("ignoring " + list + (given.size() == 1 ? ", which is" : ", which are") +
              " for X displays and mean" + (given.size() == 1 ? "s" : "") + " nothing on Wayland");
}

}  // namespace

int main(int argc, char** argv) {
    // The date line follows the user's locale.
    std::setlocale(LC_ALL, "");
    setHackProgramName("orlivane-wayland");
    prefixWaylandLog();
    // swayidle's resume ends the saver with SIGTERM, a closed terminal with
    // SIGHUP: held from the start and read through a descriptor in the poll
    // loop, so that each ends it cleanly, also while it connects.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGHUP);
    sigprocmask(SIG_BLOCK, &ending, nullptr);

    // XSCREENSAVER_WINDOW names an X window: nothing this host can draw into.
    const SettingsFile file = loadSettingsFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    const HackCommand command = parseHackCommandLine(argc, argv, nullptr, file.settings);
    if (!command.runs) return answer(command);
    for (const std::string& warning : file.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    for (const std::string& warning : command.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    warnAboutXOptions(command.options.xOptions);
    if (command.options.target == HackTarget::GivenWindow) {
        printLine(xWindowLine);
        return 1;
    }
    const std::string font = missingFontWarningFor(command.options);
    if (!font.empty()) std::fprintf(stderr, "%s\n", font.c_str());
    // -fullscreen and -root mean the saver too, which is the default; a
    // window only when -window asks for one.
    const WaylandTarget target =
        command.options.ownWindowAsked ? WaylandTarget::Window : WaylandTarget::EveryOutput;

    // Read before connecting: libwayland unsets WAYLAND_SOCKET once it took it.
    const WaylandPlace place =
        waylandPlace(std::getenv("WAYLAND_SOCKET"), std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"));
    if (!place.handedOver && place.path.empty()) {
        // libwayland would not try, and would say so in words of its own.
        printLine(connectionFailure(place, 0, false));
        return 1;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        printLine(connectionFailure(place, errno, false));
        return 1;
    }
    if (wl_display_roundtrip(display) < 0) {
        printLine(connectionFailure(place, wl_display_get_error(display), true));
        wl_display_disconnect(display);
        return 1;
    }
    // Taken once the compositor answered: a start that finds none leaves
    // no lock file behind.
    DisplayLock lock;
    const std::string lockPath = displayLockPath(place);
    if (!lockPath.empty()) {
        switch (lock.take(lockPath)) {
        case DisplayLock::Outcome::Held: break;
        case DisplayLock::Outcome::Taken:
            printLine("a clock is on " + shownValue(place.display.c_str()) + " already" +
                      (lock.holder() > 0 ? " (process " + std::to_string(lock.holder()) + ")" : std::string()) +
                      "; this start leaves it be");
            wl_display_disconnect(display);
            return 0;
        case DisplayLock::Outcome::Failed:
            printLine("cannot lock " + shownValue(lockPath.c_str(), 200) + " (" + std::strerror(lock.error()) +
                      "): another start on this display will not see this clock");
            break;
        }
    }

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
