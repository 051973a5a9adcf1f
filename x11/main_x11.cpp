// Entry point of the native build: the command line (xscreensaver's hack
// options, or the Windows saver's switches), its warnings, the display,
// and the saver. Exit codes: 0 when the saver ended normally (and for
// -help and -version), 1 when it could not run (no display, no such
// window, a mode this host has no dialog for). A bad cosmetic value is
// only a warning: xscreensaver starts a hack that ends again and again.
// The settings file's lines, then the X resources, come under the command
// line.
#include <X11/Xlib.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "posix/clock_posix.h"
#include "posix/settings_file_posix.h"
#include "cairo/cairo_canvas_cairo.h"
#include "core/cli/hack_options.h"
#include "x11/resources_x11.h"
#include "x11/saver_window_x11.h"

namespace {

void printWarnings(const SettingsFile& file, const HackCommand& command) {
    for (const std::string& warning : file.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
    for (const std::string& warning : command.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // The date line follows the user's locale.
    std::setlocale(LC_ALL, "");
    const char* screensaverWindow = std::getenv("XSCREENSAVER_WINDOW");
    const SettingsFile file = loadSettingsFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // The resources come with the display the command line names: it is
    // read once over the settings file, and again over both.
    HackCommand command = parseHackCommandLine(argc, argv, screensaverWindow, file.settings);
    if (!command.runs) {
        printWarnings(file, command);
        if (!command.message.empty())
            std::fprintf(command.messageToStdout ? stdout : stderr, "%s\n", command.message.c_str());
        return command.exitCode;
    }
    installX11ErrorHandlers();
    // The drawing layer's fonts start up while the display is opened and the
    // window made.
    cairoCanvas();
    const std::string asked = command.options.displayName;
    Display* display = XOpenDisplay(asked.empty() ? nullptr : asked.c_str());
    if (!display) {
        printWarnings(file, command);
        const char* name = asked.empty() ? std::getenv("DISPLAY") : asked.c_str();
        std::fprintf(stderr, "orlivane: cannot open the X display '%s'\n", shownValue(name).c_str());
        return 1;
    }
    std::vector<SettingText> underneath = file.settings;
    for (SettingText& resource : x11HackResources(display)) underneath.push_back(std::move(resource));
    command = parseHackCommandLine(argc, argv, screensaverWindow, underneath);
    printWarnings(file, command);
    const std::string font = missingFontWarningFor(command.options);
    if (!font.empty()) std::fprintf(stderr, "%s\n", font.c_str());
    if (command.options.synchronous) XSynchronize(display, True);
    const int exitCode = runX11Saver(display, command.options, systemFrameServices());
    XCloseDisplay(display);
    return exitCode;
}
