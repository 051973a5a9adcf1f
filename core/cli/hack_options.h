// The native hosts' command line, platform-free: xscreensaver's hack
// conventions (-root, -window-id, the XSCREENSAVER_WINDOW variable, the
// options every hack takes, the settings as options, each with one dash or
// two), and the Windows saver's own switches (/s, /p N, /c, /a), read by
// the same tokenizer and mode choice as on Windows. The settings also come
// from below the command line (the settings file, the X resources), read
// through the same table of options. Here are that table, the walk of the
// command line and the messages; each value is read by color_forms (the
// colours) or hack_values (everything else).
//
// As xscreensaver expects of a hack, no cosmetic value stops the program:
// a bad or oversize value gives one warning line and the default or the
// nearest sound value, and the clock draws. The warnings come back as data;
// the host prints them. Only a window that cannot exist (a -window-id that
// is no window number) ends the parse, and the host ends when there is no
// display or no such window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/cli/hack_values.h"
#include "core/settings/saver_settings.h"
#include "core/text/utf.h"

enum class HackTarget {
    OwnWindow,   // a resizable window of its own
    FullScreen,  // its own window over every monitor, ended by input
    Root,        // the root window, a clock per monitor
    GivenWindow, // a window someone else made (windowId)
};

struct HackOptions {
    HackTarget target = HackTarget::OwnWindow;
    uint32_t windowId = 0;
    // Drawn enlarged and reduced, without the caption, as the Windows
    // preview is: the settings' preview (-window-id, /p N).
    bool preview = false;
    SaverSettings settings{};  // the defaults, then the options
    std::string displayName;   // -display; empty: the environment's
    HackGeometry geometry;
    HackVisual visual;
    bool installColormap = false;  // -install: a colormap of its own where the visual has one to give
    bool synchronous = false;      // -sync: every request waits for the server's answer
    bool mono = false;             // -mono: accepted; the clock keeps its colours
    bool showFps = false;          // -fps: the frame rate and load in the bottom-left corner
    // -window was given. A host whose default is no window of its own (the
    // Wayland one, a screen saver by default) opens one only then.
    bool ownWindowAsked = false;
    // A font was named (-font, its resource or its line in the settings
    // file): one that is not installed is warned about. The default is not
    // installed on most systems, and only a family the user asked for is
    // worth a word.
    bool fontGiven = false;
    // The options given that only an X display has a use for (-display,
    // -geometry, -visual, -install, -sync, -mono, -pair, -fps, -delay and
    // their opposites), each once, as typed: a host without X says it
    // ignores them.
    std::vector<std::string> xOptions;
};

// What a command that does not run asked for, so that a host can answer
// in words of its own where the parser's are another host's.
enum class HackRequest {
    Nothing,         // it runs, or a message of the parser's own ends it
    Usage,           // -help
    Version,         // -version
    NoWindow,        // -window-id or /p named no window that can exist
    SettingsDialog,  // /c: the Windows settings dialog
    PasswordChange,  // /a: the Windows password change
};

struct HackCommand {
    bool runs = false;  // false: print message (if any) and end with exitCode
    int exitCode = 0;
    std::string message;  // one line or, for -help, the usage; without the last line break
    bool messageToStdout = false;  // the usage and the version, asked for
    HackRequest request = HackRequest::Nothing;
    // One line each, without its line break, starting with the program's
    // name (hackMessage); printed before anything else, whether the
    // program runs or not.
    std::vector<std::string> warnings;
    HackOptions options;
};

// The program every message names first: "orlivane", the X11 hack, unless
// a host names itself before it parses its command line. A name that
// lives as long as the program (a literal).
void setHackProgramName(const char* name);
// A line as the program prints it: its name, ": " and the line.
std::string hackMessage(const std::string& line);

constexpr int hackTextLimit = 20;  // characters (UTF-16 units) of -text, as the settings dialog allows
constexpr int hackShownValueLimit = 40;  // characters of a bad value quoted in a warning

// A setting given below the command line: a line of the settings file or
// an X resource. name is the option's name without its dash
// ("markers-color"); label is how a warning names it, in the place of the
// option as typed ("/home/ann/.config/orlivane/orlivane.conf:3: seconds",
// "the resource orlivane.seconds").
struct SettingText {
    std::string label;
    std::string name;
    std::string value;
};

// The options that are settings of the clock (-markers-color, -seconds,
// -logo, -text, -font), in the order of the option table: the names the
// settings file takes, and each one's X resource and class
// ("orlivane.markersColor", "Orlivane.MarkersColor").
struct HackSettingName {
    const char* option;
    std::string resource;
    std::string resourceClass;
};
std::vector<HackSettingName> hackSettingNames();

// argv as the process got it (argv[0] the program); screensaverWindow is the
// value of XSCREENSAVER_WINDOW, or null when it is not set. underneath: the
// settings the command line overrides, in the order they apply (the
// settings file's lines, then the resources), each read as its option is
// on the command line, bad values warned about in the same words and
// leaving the value it had; a name that is no setting is warned about and
// ignored.
HackCommand parseHackCommandLine(int argc, const char* const* argv, const char* screensaverWindow,
                                 const std::vector<SettingText>& underneath = {});

// The warning for a font the user named that no installed font has the
// name of: drawn is the family drawn in its place, empty when there is none.
std::string missingFontWarning(const char16_t* family, const std::string& drawn);

// A value as a warning quotes it: at most limit characters, "..." after a
// cut, never inside a UTF-8 sequence; control characters and bytes that
// are no UTF-8 become U+FFFD, so the warning stays one line of UTF-8.
std::string shownValue(const char* value, int limit = hackShownValueLimit);

// "Orlivane" and the program's version, one line.
const char* hackVersionLine();
