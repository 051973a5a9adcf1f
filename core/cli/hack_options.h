// The native host's command line, platform-free: xscreensaver's hack
// conventions (-root, -window-id, the XSCREENSAVER_WINDOW variable, the
// settings as options, each with one dash or two), and the Windows saver's
// own switches (/s, /p N, /c, /a), read by the same tokenizer and mode
// choice as on Windows.
#pragma once

#include <cstdint>
#include <string>

#include "core/settings/saver_settings.h"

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
    // -window was given. A host whose default is no window of its own (the
    // Wayland one, a screen saver by default) opens one only then.
    bool ownWindowAsked = false;
};

struct HackCommand {
    bool runs = false;  // false: print message (if any) and end with exitCode
    int exitCode = 0;
    std::string message;  // one line, without its line break
    bool messageToStdout = false;  // the usage asked for by -help
    HackOptions options;
};

constexpr int hackTextLimit = 20;  // characters (UTF-16 units) of -text, as the settings dialog allows

// argv as the process got it (argv[0] the program); screensaverWindow is the
// value of XSCREENSAVER_WINDOW, or null when it is not set.
HackCommand parseHackCommandLine(int argc, const char* const* argv, const char* screensaverWindow);

// A window number as hacks take it: decimal, or hexadecimal after 0x; 0 and
// anything that is not such a number, or does not fit in 32 bits, give false.
bool parseWindowNumber(const char* text, uint32_t* id);

// UTF-8 into a zero-terminated UTF-16 field of capacity units. False, with
// the field untouched, for malformed UTF-8 or a text that does not fit.
// units receives the length in UTF-16 units.
bool utf16FromUtf8(const char* text, char16_t* field, int capacity, int* units);

// The usage text, several lines.
const char* hackUsage();
