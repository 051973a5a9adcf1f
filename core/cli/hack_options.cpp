#include "core/cli/hack_options.h"

#include <cstring>

#include "core/cli/command_line.h"

namespace {

const char usageText[] =
    "usage: orlivane [-root | -window-id ID | -fullscreen | -window]\n"
    "                [-markers-color #RRGGBB] [-seconds off|normal|fullback]\n"
    "                [-logo off|date|text] [-text TEXT] [-font FAMILY]\n"
    "       orlivane /s | /p ID\n"
    "Options take one dash or two. -window-id takes a decimal or 0x hex window\n"
    "number; XSCREENSAVER_WINDOW names the window when neither -window-id nor\n"
    "-fullscreen is given. -text takes at most 20 characters.";

const char settingsElsewhere[] =
    "orlivane: there is no settings dialog here; set the options in xscreensaver's settings (xscreensaver-settings)";
const char passwordElsewhere[] =
    "orlivane: the screen-saver password belongs to xscreensaver here; see xscreensaver's settings "
    "(xscreensaver-settings)";

bool sameLetters(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return *a == *b;
}

// "-name" or "--name" to "name"; null when the word is no option.
const char* optionName(const char* word) {
    if (word[0] != '-') return nullptr;
    return word[1] == '-' ? word + 2 : word + 1;
}

// The Windows saver's switches: a word beginning with '/', or a dash and
// one of its letters alone (or with ":number", as in -c:1234).
bool windowsSwitch(const char* word) {
    if (word[0] == '/') return true;
    if (word[0] != '-') return false;
    const char letter = word[1];
    const bool saverLetter = std::strchr("sSpPcCaA", letter) != nullptr && letter != 0;
    return saverLetter && (word[2] == 0 || word[2] == ':');
}

// The raw command line the Windows grammar reads, each word quoted where it
// holds a space.
std::string rawCommandLine(int argc, const char* const* argv) {
    std::string raw;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) raw += ' ';
        const bool quote = std::strchr(argv[i], ' ') != nullptr;
        if (quote) raw += '"';
        raw += argv[i];
        if (quote) raw += '"';
    }
    return raw;
}

HackCommand ending(int exitCode, std::string message) {
    HackCommand command;
    command.runs = false;
    command.exitCode = exitCode;
    command.message = std::move(message);
    return command;
}

HackCommand badUsage(const std::string& message) { return ending(2, "orlivane: " + message + " (try -help)"); }

HackCommand windowsCommand(int argc, const char* const* argv) {
    const ModeChoice choice = chooseSaverMode(rawCommandLine(argc, argv).c_str());
    switch (choice.mode) {
    case SaverMode::Configure: return ending(1, settingsElsewhere);
    case SaverMode::ChangePassword: return ending(1, passwordElsewhere);
    case SaverMode::Preview:
    case SaverMode::FullScreen: break;
    }
    // A preview without a window number ends silently, as on Windows.
    if (!choice.runs) return ending(choice.exitCode, "");
    HackCommand command;
    command.runs = true;
    setDefaultSettings(command.options.settings);
    if (choice.mode == SaverMode::Preview) {
        command.options.target = HackTarget::GivenWindow;
        command.options.windowId = choice.parentWindow;
        command.options.preview = true;
    } else {
        command.options.target = HackTarget::FullScreen;
    }
    return command;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseColor(const char* text, uint32_t* colorref) {
    if (text[0] != '#' || std::strlen(text) != 7) return false;
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        digits[i] = hexDigit(text[i + 1]);
        if (digits[i] < 0) return false;
    }
    const uint32_t red = uint32_t(digits[0] * 16 + digits[1]);
    const uint32_t green = uint32_t(digits[2] * 16 + digits[3]);
    const uint32_t blue = uint32_t(digits[4] * 16 + digits[5]);
    *colorref = red | green << 8 | blue << 16;  // COLORREF 0x00BBGGRR
    return true;
}

bool parseChoice(const char* text, const char* const names[3], int32_t* mode) {
    for (int i = 0; i < 3; ++i) {
        if (sameLetters(text, names[i])) {
            *mode = i;
            return true;
        }
    }
    return false;
}

}  // namespace

bool parseWindowNumber(const char* text, uint32_t* id) {
    if (!text || !*text) return false;
    uint64_t value = 0;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const char* digits = text + 2;
        if (!*digits) return false;
        for (; *digits; ++digits) {
            const int d = hexDigit(*digits);
            if (d < 0) return false;
            value = value * 16 + uint64_t(d);
            if (value > 0xFFFFFFFFu) return false;
        }
    } else {
        for (const char* c = text; *c; ++c) {
            if (*c < '0' || *c > '9') return false;
            value = value * 10 + uint64_t(*c - '0');
            if (value > 0xFFFFFFFFu) return false;
        }
    }
    if (value == 0) return false;
    *id = static_cast<uint32_t>(value);
    return true;
}

bool utf16FromUtf8(const char* text, char16_t* field, int capacity, int* units) {
    std::u16string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t c = *p;
        int extra = 0;
        uint32_t least = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            c &= 0x1F;
            extra = 1;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            c &= 0x0F;
            extra = 2;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            c &= 0x07;
            extra = 3;
            least = 0x10000;
        } else {
            return false;
        }
        ++p;
        for (int k = 0; k < extra; ++k, ++p) {
            if ((*p & 0xC0) != 0x80) return false;
            c = (c << 6) | (*p & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    if (static_cast<int>(out.size()) + 1 > capacity) return false;
    for (size_t i = 0; i < out.size(); ++i) field[i] = out[i];
    field[out.size()] = 0;
    if (units) *units = static_cast<int>(out.size());
    return true;
}

const char* hackUsage() { return usageText; }

HackCommand parseHackCommandLine(int argc, const char* const* argv, const char* screensaverWindow) {
    if (argc >= 2 && windowsSwitch(argv[1])) return windowsCommand(argc, argv);

    static const char* const secondsNames[3] = {"off", "normal", "fullback"};
    static const char* const logoNames[3] = {"off", "date", "text"};
    HackCommand command;
    command.runs = true;
    HackOptions& o = command.options;
    setDefaultSettings(o.settings);
    bool root = false, fullScreen = false, ownWindow = false, windowGiven = false;

    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        const char* name = optionName(word);
        if (!name || !*name) return badUsage(std::string("unexpected argument '") + word + "'");
        if (sameLetters(name, "help") || sameLetters(name, "h")) {
            HackCommand help = ending(0, usageText);
            help.messageToStdout = true;
            return help;
        }
        if (sameLetters(name, "root")) {
            root = true;
            continue;
        }
        if (sameLetters(name, "fullscreen")) {
            fullScreen = true;
            continue;
        }
        if (sameLetters(name, "window")) {
            ownWindow = true;
            continue;
        }
        const bool takesValue = sameLetters(name, "window-id") || sameLetters(name, "markers-color") ||
                                sameLetters(name, "seconds") || sameLetters(name, "logo") ||
                                sameLetters(name, "text") || sameLetters(name, "font");
        if (!takesValue) return badUsage(std::string("unknown option '") + word + "'");
        if (i + 1 >= argc) return badUsage(std::string(word) + " needs a value");
        const char* value = argv[++i];
        const std::string got = std::string(" (got '") + value + "')";
        if (sameLetters(name, "window-id")) {
            if (!parseWindowNumber(value, &o.windowId))
                return badUsage(std::string(word) + " takes a window number, decimal or 0x hex" + got);
            windowGiven = true;
        } else if (sameLetters(name, "markers-color")) {
            if (!parseColor(value, &o.settings.markersColor))
                return badUsage(std::string(word) + " takes a colour as #RRGGBB" + got);
        } else if (sameLetters(name, "seconds")) {
            if (!parseChoice(value, secondsNames, &o.settings.secondsMode))
                return badUsage(std::string(word) + " takes off, normal or fullback" + got);
        } else if (sameLetters(name, "logo")) {
            if (!parseChoice(value, logoNames, &o.settings.logoMode))
                return badUsage(std::string(word) + " takes off, date or text" + got);
        } else if (sameLetters(name, "text")) {
            int units = 0;
            char16_t text[settingsTextUnits];
            if (!utf16FromUtf8(value, text, settingsTextUnits, &units) || units > hackTextLimit)
                return badUsage(std::string(word) + " takes at most 20 characters of UTF-8 text" + got);
            std::memcpy(o.settings.logoText, text, sizeof text);
        } else {
            int units = 0;
            if (!utf16FromUtf8(value, o.settings.fontName, settingsTextUnits, &units))
                return badUsage(std::string(word) + " takes a family name of at most 259 characters of UTF-8" + got);
        }
    }

    // The window is chosen in this order, whatever the order of the words:
    // -window-id; then, for -root or when nothing else is asked for, the
    // window xscreensaver names; then -root, -fullscreen, a window of its own.
    o.ownWindowAsked = ownWindow;
    uint32_t envWindow = 0;
    const bool envGiven = screensaverWindow && parseWindowNumber(screensaverWindow, &envWindow);
    if (windowGiven) {
        o.target = HackTarget::GivenWindow;
        o.preview = true;
    } else if (envGiven && (root || (!fullScreen && !ownWindow))) {
        o.target = HackTarget::GivenWindow;
        o.windowId = envWindow;
    } else if (root) {
        o.target = HackTarget::Root;
    } else if (fullScreen) {
        o.target = HackTarget::FullScreen;
    } else {
        o.target = HackTarget::OwnWindow;
    }
    return command;
}
