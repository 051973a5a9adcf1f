#include "core/cli/hack_options.h"

#include <cstdio>
#include <cstring>

#include "core/cli/color_forms.h"
#include "core/cli/command_line.h"
#include "core/cli/hack_values.h"

namespace {

const char usageText[] =
    "usage: orlivane [-root | -window-id ID | -fullscreen | -window] [-geometry WxH+X+Y]\n"
    "                [-markers-color COLOUR] [-seconds off|normal|fullback]\n"
    "                [-logo off|date|text] [-text TEXT] [-font FAMILY] [-fps]\n"
    "                [-display NAME] [-visual VISUAL] [-install] [-delay N] [-sync]\n"
    "                [-mono] [-pair] [-help] [-version]\n"
    "       orlivane /s | /p ID\n"
    "Options take one dash or two. -window-id takes a decimal or 0x hex window\n"
    "number. XSCREENSAVER_WINDOW names the window for -root, and when no window\n"
    "is asked for: -window-id comes before it, -fullscreen and -window leave it\n"
    "unread unless -root is given too, and /s and /p never read it.\n"
    "COLOUR is #RGB to #RRRRGGGGBBBB, RRGGBB, rgb:R/G/B or\n"
    "an X colour name (gold, light grey). -text takes at most 20 characters\n"
    "(QUARTZ unless given), -font a family (Goodfish unless given). -fps shows\n"
    "the frame rate and load. -visual takes default, best, a visual id or a class\n"
    "such as TrueColor. -delay is accepted, but the clock keeps its own tick,\n"
    "just after each second. -install, -mono and -pair are accepted and change\n"
    "nothing: the clock draws on TrueColor in its own colours, once.\n"
    "The five settings are X resources too (orlivane.markersColor, orlivane.seconds,\n"
    "orlivane.logo, orlivane.text, orlivane.font) and lines of the settings file\n"
    "~/.config/orlivane/orlivane.conf (markers-color = gold; under XDG_CONFIG_HOME\n"
    "when it is set); the command line comes over the resources, and they over\n"
    "the file. A bad value gives a warning and the default; only a missing\n"
    "display or window ends the program.";

const char settingsElsewhere[] =
    "there is no settings dialog here; set the options in xscreensaver's settings (xscreensaver-settings)";
const char passwordElsewhere[] =
    "the screen-saver password belongs to xscreensaver here; see xscreensaver's settings (xscreensaver-settings)";

// The name hackMessage puts first.
const char* programName = "orlivane";

// "-name" or "--name" to "name"; null when the word is no option.
const char* optionName(const char* word) {
    if (word[0] != '-') return nullptr;
    // A lone "-" or "--" gives an empty name, not null, so a caller has to test for both.
    return word[1] == '-' ? word + 2 : word + 1;
}

// A word that reads as the next option rather than a value: a dash and a
// letter, or two dashes. "-5" and "-0-0" stay values.
bool looksLikeOption(const char* word) {
    if (word[0] != '-') return false;
    // For a lone "-" this is the terminating zero, which is neither a dash nor a letter, so that
    // word counts as a value.
    const char c = word[1];
    return c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The Windows saver's switches: a word beginning with '/', or a dash and
// one of its letters alone (or with ":number", as in -c:1234).
bool windowsSwitch(const char* word) {
    if (word[0] == '/') return true;
    if (word[0] != '-') return false;
    const char letter = word[1];
    // strchr also finds the terminating zero of its text, so without the second test a lone "-"
    // would pass as a saver letter, and word[2] would then be read past its end.
    const bool saverLetter = std::strchr("sSpPcCaA", letter) != nullptr && letter != 0;
    // The third character separates "-s" and "-c:1234" from this program's own options: "-seconds"
    // and "-sync" have a letter there and are left to the ordinary parse.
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

HackCommand ending(int exitCode, HackRequest request, std::string message) {
    HackCommand command;
    command.runs = false;
    command.exitCode = exitCode;
    command.request = request;
    command.message = std::move(message);
    return command;
}

HackCommand windowsCommand(int argc, const char* const* argv) {
    const ModeChoice choice = chooseSaverMode(rawCommandLine(argc, argv).c_str());
    switch (choice.mode) {
    case SaverMode::Configure: return ending(1, HackRequest::SettingsDialog, hackMessage(settingsElsewhere));
    case SaverMode::ChangePassword: return ending(1, HackRequest::PasswordChange, hackMessage(passwordElsewhere));
    case SaverMode::Preview:
    case SaverMode::FullScreen: break;
    }
    // Windows ends a preview without its window silently, since only the
    // control panel sends /p; here a person typed it, so every fatal case
    // says why in one line. The words are quoted as given: the number must
    // stand in the word after /p, and the Windows grammar reads it decimal.
    if (!choice.runs)
        return ending(choice.exitCode, HackRequest::NoWindow,
                      hackMessage("'" + shownValue(rawCommandLine(argc - 1, argv + 1).c_str()) +
                                  "' names no window; /p takes the number of the preview's window, "
                                  "decimal, as the next word (/p 1234)"));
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

// The field must have room for text.size() + 1 units, as nothing is checked here; takeText cuts
// the text to its limit first. Units after the zero keep their old contents.
void store(char16_t* field, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) field[i] = text[i];
    field[text.size()] = 0;
}

// The parse's running state: the command being built, its warnings, and
// the words that choose the window, which are weighed once all are read.
struct Parse {
    HackCommand command;
    bool root = false, fullScreen = false, ownWindow = false;
    bool help = false, version = false;
    HackOptions& options() { return command.options; }
    void warn(const std::string& line) { command.warnings.push_back(hackMessage(line)); }
};

// The places in these two lists are the values of secondsMode and logoMode. The warnings in
// takeValue index the lists with the current mode, so the defaults too must lie between 0 and 2.
const char* const secondsNames[3] = {"off", "normal", "fullback"};
const char* const logoNames[3] = {"off", "date", "text"};

std::string colorText(uint32_t colorref) {
    char text[8];
    // Red is taken from the low byte, undoing the swap in sixHexDigits: 0x0080FF prints as
    // "#FF8000". The eight bytes are the '#', six digits and the zero.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colorref & 0xFF, colorref >> 8 & 0xFF, colorref >> 16 & 0xFF);
    return text;
}

std::string notValue(const char* value) { return "not '" + shownValue(value) + "'"; }

// A text option's value into its field: malformed bytes repaired, then cut
// to what the field may hold; a warning says what is drawn instead.
void takeText(Parse& parse, const std::string& label, const char* value, char16_t* field, int limit,
              const char* limitWords) {
    const HackText text = parseText(value, limit);
    store(field, text.kept);
    if (text.wellFormed && !text.cut) return;
    const std::string drawn =
        shownValue(utf8FromUtf16(text.kept.c_str(), static_cast<int>(text.kept.size())).c_str());
    if (!text.wellFormed) {
        parse.warn(label + " is not UTF-8 text: '" + shownValue(value) + "'; using '" + drawn + "'");
    } else {
        parse.warn(label + " takes " + limitWords + ", " + notValue(value) + "; using '" + drawn + "'");
    }
}

// What the options that take a value do with it. label is how a warning
// names the option (the word as it was typed); false when the parse must
// end there.

bool takeWindowId(Parse& parse, const std::string& label, const char* value) {
    HackOptions& o = parse.options();
    // A window that cannot exist leaves nothing to draw on.
    if (!parseWindowNumber(value, &o.windowId)) {
        parse.command.runs = false;
        parse.command.exitCode = 1;
        parse.command.request = HackRequest::NoWindow;
        parse.command.message = hackMessage(label + " takes a window number, decimal or 0x hex, " + notValue(value));
        return false;
    }
    o.preview = true;
    return true;
}

bool takeMarkersColor(Parse& parse, const std::string& label, const char* value) {
    uint32_t& color = parse.options().settings.markersColor;
    if (!parseColor(value, &color))
        parse.warn(label + " takes #RGB to #RRRRGGGGBBBB, RRGGBB, rgb:R/G/B or an X colour name, " +
                   notValue(value) + "; the markers stay " + colorText(color));
    return true;
}

bool takeSeconds(Parse& parse, const std::string& label, const char* value) {
    int32_t& mode = parse.options().settings.secondsMode;
    if (!parseChoice(value, secondsNames, &mode))
        parse.warn(label + " takes off, normal or fullback, " + notValue(value) + "; the second hand stays " +
                   secondsNames[mode]);
    return true;
}

bool takeLogo(Parse& parse, const std::string& label, const char* value) {
    int32_t& mode = parse.options().settings.logoMode;
    if (!parseChoice(value, logoNames, &mode))
        parse.warn(label + " takes off, date or text, " + notValue(value) + "; the line of text stays " +
                   logoNames[mode]);
    return true;
}

bool takeLogoText(Parse& parse, const std::string& label, const char* value) {
    char16_t* field = parse.options().settings.logoText;
    takeText(parse, label, value, field, hackTextLimit, "at most 20 characters");
    // The dial shows them as spaces (dialLineText): a line break or a tab
    // is most likely a slip of a script that wrote the command line.
    for (const char16_t* c = field; *c; ++c) {
        if (controlCharacter(*c)) {
            parse.warn(label + " holds control characters (a line break, a tab or the like), drawn as spaces: '" +
                       shownValue(value) + "'");
            break;
        }
    }
    return true;
}

bool takeFont(Parse& parse, const std::string& label, const char* value) {
    takeText(parse, label, value, parse.options().settings.fontName, textFieldUnits - 1,
             "a family of at most 259 characters");
    parse.options().fontGiven = true;
    return true;
}

bool takeDisplay(Parse& parse, const std::string&, const char* value) {
    parse.options().displayName = value;
    return true;
}

bool takeGeometry(Parse& parse, const std::string& label, const char* value) {
    if (!parseGeometry(value, &parse.options().geometry))
        parse.warn(label + " takes WIDTHxHEIGHT+X+Y, " + notValue(value) + "; ignoring it");
    return true;
}

bool takeVisual(Parse& parse, const std::string& label, const char* value) {
    if (!parseVisual(value, &parse.options().visual))
        parse.warn(label + " takes default, best, a visual id or a class such as TrueColor, " + notValue(value) +
                   "; using the default visual");
    return true;
}

bool takeDelay(Parse& parse, const std::string& label, const char* value) {
    if (!plainInteger(value)) parse.warn(label + " takes a whole number, " + notValue(value) + "; ignoring it");
    return true;
}

// Every option, once: its name without the dashes; what it does with its
// value, or for one that takes none, what it sets; whether its value may
// begin with a dash and a letter (a text or a font may be anything, and
// the display is whatever the user names); whether it is one of the
// clock's settings, which the X resources and the settings file give too;
// whether only an X display has a use for it, so that a host without X
// says it ignores it.
struct OptionEntry {
    const char* name;
    bool (*takeValue)(Parse& parse, const std::string& label, const char* value);  // null: a switch
    void (*takeSwitch)(Parse& parse);
    bool anyWord;
    bool setting;
    bool xOnly = false;
};

const OptionEntry optionTable[] = {
    // How the clock looks: its settings.
    {"markers-color", takeMarkersColor, nullptr, false, true},
    {"seconds", takeSeconds, nullptr, false, true},
    {"logo", takeLogo, nullptr, false, true},
    {"text", takeLogoText, nullptr, true, true},
    {"font", takeFont, nullptr, true, true},
    // Where it is drawn.
    {"window-id", takeWindowId, nullptr, false, false},
    {"root", nullptr, [](Parse& p) { p.root = true; }, false, false},
    {"fullscreen", nullptr, [](Parse& p) { p.fullScreen = true; }, false, false},
    {"window", nullptr, [](Parse& p) { p.ownWindow = true; }, false, false},
    // The options xscreensaver and its users give every hack.
    {"display", takeDisplay, nullptr, true, false, true},
    {"geometry", takeGeometry, nullptr, false, false, true},
    {"visual", takeVisual, nullptr, false, false, true},
    {"delay", takeDelay, nullptr, false, false, true},
    {"fps", nullptr, [](Parse& p) { p.options().showFps = true; }, false, false, true},
    {"no-fps", nullptr, [](Parse& p) { p.options().showFps = false; }, false, false, true},
    {"install", nullptr, [](Parse& p) { p.options().installColormap = true; }, false, false, true},
    {"noinstall", nullptr, [](Parse& p) { p.options().installColormap = false; }, false, false, true},
    {"sync", nullptr, [](Parse& p) { p.options().synchronous = true; }, false, false, true},
    {"synchronous", nullptr, [](Parse& p) { p.options().synchronous = true; }, false, false, true},
    {"mono", nullptr, [](Parse& p) { p.options().mono = true; }, false, false, true},
    // xscreensaver's test of a hack in two windows at once: one clock is
    // all this program draws.
    {"pair", nullptr, [](Parse&) {}, false, false, true},
    {"help", nullptr, [](Parse& p) { p.help = true; }, false, false},
    {"h", nullptr, [](Parse& p) { p.help = true; }, false, false},
    {"version", nullptr, [](Parse& p) { p.version = true; }, false, false},
};

// Each option only X uses, once, as it was typed.
void noteXOption(HackOptions& o, const char* word) {
    for (const std::string& given : o.xOptions)
        if (given == word) return;
    o.xOptions.push_back(word);
}

const OptionEntry* findOption(const char* name) {
    for (const OptionEntry& option : optionTable)
        if (sameLettersIgnoringCase(name, option.name)) return &option;
    return nullptr;
}

// "markers-color, seconds, logo, text and font".
std::string settingList() {
    std::vector<const char*> names;
    for (const OptionEntry& option : optionTable)
        if (option.setting) names.push_back(option.name);
    std::string list;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
        list += names[i];
    }
    return list;
}

// The settings from below the command line, in their order, each read as
// its option is on the command line.
void takeSettings(Parse& parse, const std::vector<SettingText>& settings) {
    for (const SettingText& setting : settings) {
        const OptionEntry* option = findOption(setting.name.c_str());
        if (!option || !option->setting) {
            parse.warn(setting.label + " is no setting (the settings are " + settingList() + "); ignoring it");
            continue;
        }
        option->takeValue(parse, setting.label, setting.value.c_str());
    }
}

// "markers-color" as X resources name it: "markersColor", or as their
// classes do, "MarkersColor".
std::string resourceWord(const char* option, bool asClass) {
    std::string word;
    bool upper = asClass;
    for (const char* c = option; *c; ++c) {
        if (*c == '-') {
            upper = true;
            continue;
        }
        word += upper && *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
        upper = false;
    }
    return word;
}

}  // namespace

std::string shownValue(const char* value, int limit) {
    static const char replacement[] = "\xEF\xBF\xBD";  // U+FFFD
    std::string out;
    const char* text = value ? value : "";
    const size_t n = std::strlen(text);
    int characters = 0;
    for (size_t i = 0; i < n;) {
        if (characters == limit) {
            out += "...";
            break;
        }
        uint32_t c = 0;
        const int length = utf8SequenceAt(text + i, n - i, &c);
        if (length == 0 || controlCharacter(c)) {
            out += replacement;
        } else {
            out.append(text + i, static_cast<size_t>(length));
        }
        i += length == 0 ? 1 : static_cast<size_t>(length);
        ++characters;
    }
    return out;
}

void setHackProgramName(const char* name) { programName = name; }

std::string hackMessage(const std::string& line) { return std::string(programName) + ": " + line; }

std::string missingFontWarning(const char16_t* family, const std::string& drawn) {
    const std::string asked = "the font '" + shownValue(utf8FromUtf16(family).c_str()) + "' is not installed";
    if (drawn.empty()) return hackMessage(asked + ", nor any other: the numerals and the text are not drawn");
    return hackMessage(asked + "; the clock draws with '" + shownValue(drawn.c_str()) + "' instead");
}

std::vector<HackSettingName> hackSettingNames() {
    std::vector<HackSettingName> names;
    for (const OptionEntry& option : optionTable)
        if (option.setting)
            names.push_back({option.name, "orlivane." + resourceWord(option.name, false),
                             "Orlivane." + resourceWord(option.name, true)});
    return names;
}

HackCommand parseHackCommandLine(int argc, const char* const* argv, const char* screensaverWindow,
                                 const std::vector<SettingText>& underneath) {
    if (argc >= 2 && windowsSwitch(argv[1])) {
        Parse parse;
        parse.command = windowsCommand(argc, argv);
        if (parse.command.runs) takeSettings(parse, underneath);
        return parse.command;
    }

    Parse parse;
    HackCommand& command = parse.command;
    command.runs = true;
    HackOptions& o = command.options;
    setDefaultSettings(o.settings);
    takeSettings(parse, underneath);

    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        const char* name = optionName(word);
        if (!name || !*name) {
            parse.warn("ignoring the argument '" + shownValue(word) + "'");
            continue;
        }
        const OptionEntry* option = findOption(name);
        if (!option) {
            // An unknown option's value, if it has one, goes with it.
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                parse.warn("ignoring the unknown option '" + shownValue(word) + "' and its value '" +
                           shownValue(argv[i + 1]) + "'");
                ++i;
            } else {
                parse.warn("ignoring the unknown option '" + shownValue(word) + "'");
            }
            continue;
        }
        if (option->takeSwitch) {
            option->takeSwitch(parse);
            if (option->xOnly) noteXOption(o, word);
            continue;
        }
        const bool valueFollows = i + 1 < argc && (option->anyWord || !looksLikeOption(argv[i + 1]));
        if (!valueFollows) {
            parse.warn("ignoring " + shownValue(word) + ", which needs a value");
            continue;
        }
        if (!option->takeValue(parse, word, argv[++i])) return command;
        if (option->xOnly) noteXOption(o, word);
    }

    if (parse.help || parse.version) {
        command.runs = false;
        command.exitCode = 0;
        command.messageToStdout = true;
        command.request = parse.help ? HackRequest::Usage : HackRequest::Version;
        command.message = parse.help ? usageText : hackVersionLine();
        return command;
    }

    // The window is chosen in this order, whatever the order of the words:
    // -window-id; then, for -root or when nothing else is asked for, the
    // window xscreensaver names; then -root, -fullscreen, a window of its own.
    o.ownWindowAsked = parse.ownWindow;
    uint32_t envWindow = 0;
    const bool envGiven = screensaverWindow && parseWindowNumber(screensaverWindow, &envWindow);
    if (o.preview) {
        o.target = HackTarget::GivenWindow;
    } else if (envGiven && (parse.root || (!parse.fullScreen && !parse.ownWindow))) {
        o.target = HackTarget::GivenWindow;
        o.windowId = envWindow;
    } else if (parse.root) {
        o.target = HackTarget::Root;
    } else if (parse.fullScreen) {
        o.target = HackTarget::FullScreen;
    } else {
        o.target = HackTarget::OwnWindow;
    }
    // A window it is given, or the root, keeps its own visual.
    if ((o.target == HackTarget::Root || o.target == HackTarget::GivenWindow) &&
        o.visual.kind != HackVisualKind::Default)
        parse.warn("ignoring -visual: the clock draws with the visual of the window it is given");
    return command;
}
