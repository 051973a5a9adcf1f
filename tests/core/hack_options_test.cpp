/*
 * Checks how the command line, the XSCREENSAVER_WINDOW value and settings from lower sources
 * become a HackCommand, together with the helpers that read colours, geometry, window numbers and
 * UTF-8. Most tests are tables: each row is turned into an argument list, handed to
 * parseHackCommandLine, and the resulting options, warnings or closing message are compared with
 * the row. The environment value is passed in as an argument, so no test here reads the real
 * environment. The one piece of state shared between tests is the program name at the front of the
 * messages, which the test that changes it must put back.
 */
#include "core/cli/hack_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The words come by value so that the program name can be put in front without touching the
// caller's table row. The insertion has to come before the c_str() calls, since it may move the
// strings, and the pointers in argv are good only until this function returns. No null pointer is
// added after the last word, so the parser has to go by the count.
HackCommand parse(std::vector<std::string> words, const char* environmentWindow = nullptr) {
    words.insert(words.begin(), "orlivane");
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    return parseHackCommandLine(static_cast<int>(argv.size()), argv.data(), environmentWindow);
}

// Copies a fixed UTF-16 field up to its first zero unit into a string. Without the copy, EXPECT_EQ
// on two char16_t pointers would compare addresses instead of letters.
std::u16string text(const char16_t* field) { return field; }

// Whether -window itself was given, which the parser's target alone does
// not tell apart from no choice at all: a host that is a screen saver by
// default opens a window only for it.
TEST(HackOptions, OnlyTheWindowOptionCountsAsAskingForAWindow) {
    // Each row is one command line and whether -window was found in option position. In {"-text",
    // "-window"} the second word has already been taken as the text, so the flag has to stay
    // false, while a later -seconds off does not take back a -window given before it.
    struct Case {
        std::vector<std::string> words;
        bool asked;
    } cases[] = {
        {{}, false},
        {{"-window"}, true},
        {{"--WINDOW"}, true},
        {{"-fullscreen"}, false},
        {{"-root"}, false},
        {{"-window", "-seconds", "off"}, true},
        // A value that reads like the option is a value.
        {{"-text", "-window"}, false},
        {{"-window-id", "0x2a"}, false},
    };
    for (const Case& c : cases) {
        // Every row fails on the same source line, so the words are joined and attached to any
        // failure. The trace lasts until the end of this pass of the loop.
        std::string trace;
        for (const std::string& w : c.words) trace += w + " ";
        SCOPED_TRACE(trace);
        const HackCommand command = parse(c.words, nullptr);
        // An ASSERT leaves the whole test at once and the remaining rows are not run, while an
        // EXPECT records its failure and goes on. The options are worth comparing only for a
        // command that runs.
        ASSERT_TRUE(command.runs) << command.message;
        EXPECT_EQ(command.options.ownWindowAsked, c.asked);
    }
}

// Which window the saver draws into, for every way of naming one.
TEST(HackOptions, TheWindowFollowsWindowIdThenTheVariableThenRootFullscreenOrItsOwn) {
    // The rows spell out an order of precedence. With the variable at 0x2a00007, "--root
    // --window-id 0x3c0000a" gives 0x3c0000a, "--root" alone gives 0x2a00007, and "-window" alone
    // gives the saver's own window with id 0. The preview flag is true only in the rows with
    // -window-id: a window that comes from the variable is not a preview. 0x2a00007 and 44040199
    // are the same number in two notations.
    struct Case {
        std::vector<std::string> words;
        const char* variable;
        HackTarget target;
        uint32_t windowId;
        bool preview;
    } cases[] = {
        {{}, nullptr, HackTarget::OwnWindow, 0, false},
        {{"-window"}, nullptr, HackTarget::OwnWindow, 0, false},
        {{"-fullscreen"}, nullptr, HackTarget::FullScreen, 0, false},
        {{"--fullscreen"}, nullptr, HackTarget::FullScreen, 0, false},
        {{"-root"}, nullptr, HackTarget::Root, 0, false},
        {{"--root"}, nullptr, HackTarget::Root, 0, false},
        // xscreensaver runs a hack with --root and the window in the variable.
        {{"--root"}, "0x2a00007", HackTarget::GivenWindow, 0x2a00007, false},
        {{}, "0x2a00007", HackTarget::GivenWindow, 0x2a00007, false},
        {{}, "44040199", HackTarget::GivenWindow, 44040199, false},
        // A variable that is no window number is not looked at.
        {{}, "junk", HackTarget::OwnWindow, 0, false},
        {{"-root"}, "", HackTarget::Root, 0, false},
        // Its settings preview adds --window-id, which wins in any order.
        {{"--root", "--window-id", "0x3c0000a"}, "0x2a00007", HackTarget::GivenWindow, 0x3c0000a, true},
        {{"-window-id", "1234", "-root"}, nullptr, HackTarget::GivenWindow, 1234, true},
        {{"-window-id", "0X1F"}, nullptr, HackTarget::GivenWindow, 31, true},
        // Asking for a window of its own wins over the variable.
        {{"-fullscreen"}, "0x2a00007", HackTarget::FullScreen, 0, false},
        {{"-window"}, "0x2a00007", HackTarget::OwnWindow, 0, false},
        // ...but not over -root beside it, in any order: the variable is
        // where the daemon wants the clock.
        {{"-root", "-fullscreen"}, "0x2a00007", HackTarget::GivenWindow, 0x2a00007, false},
        {{"--fullscreen", "--root"}, "0x2a00007", HackTarget::GivenWindow, 0x2a00007, false},
        {{"-root", "-window"}, "0x2a00007", HackTarget::GivenWindow, 0x2a00007, false},
        {{"-window", "-root"}, "0x2a00007", HackTarget::GivenWindow, 0x2a00007, false},
        // Without it, -root wins over both.
        {{"-fullscreen", "-root"}, nullptr, HackTarget::Root, 0, false},
        {{"-root", "-window"}, nullptr, HackTarget::Root, 0, false},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& w : c.words) trace += w + " ";
        // The variable is part of the case, so it goes into the trace too. The test for null is
        // needed because building a std::string from a null pointer is not allowed.
        SCOPED_TRACE(trace + (c.variable ? std::string("XSCREENSAVER_WINDOW=") + c.variable : ""));
        const HackCommand command = parse(c.words, c.variable);
        ASSERT_TRUE(command.runs) << command.message;
        EXPECT_EQ(command.options.target, c.target);
        // The id is compared in every row, so a target other than GivenWindow must leave it at 0
        // even when the variable held a good number, as in {"-window"} with 0x2a00007.
        EXPECT_EQ(command.options.windowId, c.windowId);
        EXPECT_EQ(command.options.preview, c.preview);
    }
}

// The Windows saver's switches, read by the same tokenizer and mode choice.
// Every one that cannot run ends with one line: the dialogs point to
// xscreensaver's settings, and a preview that names no window (the
// Windows grammar reads its number, decimal, from the next word only)
// says what it was given and what it takes.
TEST(HackOptions, WindowsSwitchesChooseTheSameModesAsOnWindows) {
    // For the dialog switches only this fragment of the message is fixed, whereas the preview rows
    // spell out the program name, the quoted switch and the whole explanation below.
    const char* settings = "xscreensaver-settings";
    const char* noWindow = "names no window; /p takes the number of the preview's window, decimal, as the next word";
    // In the rows that do not run, target and windowId are mere fillers, since the loop moves on
    // before comparing them. The number 18446744073709551616 is two to the 64th, one more than a
    // 64-bit integer can hold, so that row shows that an overflowing number is refused and not
    // wrapped to 0 or cut.
    struct Case {
        std::vector<std::string> words;
        bool runs;
        HackTarget target;
        uint32_t windowId;
        std::string message;  // of one that does not run: what its one line starts with, or holds
    } cases[] = {
        {{"/s"}, true, HackTarget::FullScreen, 0, ""},
        {{"-s"}, true, HackTarget::FullScreen, 0, ""},
        {{"/S"}, true, HackTarget::FullScreen, 0, ""},
        {{"/x"}, true, HackTarget::FullScreen, 0, ""},
        {{"/p", "1234"}, true, HackTarget::GivenWindow, 1234, ""},
        {{"/P", "42"}, true, HackTarget::GivenWindow, 42, ""},
        {{"-p", "42"}, true, HackTarget::GivenWindow, 42, ""},
        {{"/preview", "42"}, true, HackTarget::GivenWindow, 42, ""},
        {{"/p:1234"}, false, HackTarget::OwnWindow, 0, std::string("orlivane: '/p:1234' ") + noWindow},
        {{"/P:1234"}, false, HackTarget::OwnWindow, 0, std::string("orlivane: '/P:1234' ") + noWindow},
        {{"/p"}, false, HackTarget::OwnWindow, 0, std::string("orlivane: '/p' ") + noWindow},
        {{"-p"}, false, HackTarget::OwnWindow, 0, std::string("orlivane: '-p' ") + noWindow},
        {{"/p", "0x20"}, false, HackTarget::OwnWindow, 0, std::string("orlivane: '/p 0x20' ") + noWindow},
        {{"/p", "0"}, false, HackTarget::OwnWindow, 0, std::string("orlivane: '/p 0' ") + noWindow},
        {{"/p", "none"}, false, HackTarget::OwnWindow, 0, std::string("orlivane: '/p none' ") + noWindow},
        {{"/p", "18446744073709551616"}, false, HackTarget::OwnWindow, 0,
         std::string("orlivane: '/p 18446744073709551616' ") + noWindow},
        {{"/c:5678"}, false, HackTarget::OwnWindow, 0, settings},
        {{"/c"}, false, HackTarget::OwnWindow, 0, settings},
        {{"-c:5678"}, false, HackTarget::OwnWindow, 0, settings},
        {{"-a", "99"}, false, HackTarget::OwnWindow, 0, settings},
        {{"/a"}, false, HackTarget::OwnWindow, 0, settings},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& w : c.words) trace += w + " ";
        SCOPED_TRACE(trace);
        // The variable is set for every row on purpose. "/s" must still give the full screen and
        // "/p 1234" window 1234 instead of 0x2a00007, and a bare "/p" must fail and not fall back
        // on the variable.
        const HackCommand command = parse(c.words, "0x2a00007");
        EXPECT_EQ(command.runs, c.runs);
        // A refused command is judged by its exit code, its message and where that message goes.
        // An exit code of 1 goes with the error stream, so messageToStdout has to be false.
        if (!c.runs) {
            EXPECT_EQ(command.exitCode, 1);
            // The text is looked for anywhere in the message, because the dialog rows give only a
            // fragment from its middle.
            EXPECT_NE(command.message.find(c.message), std::string::npos) << command.message;
            EXPECT_EQ(command.message.find('\n'), std::string::npos) << "one line: " << command.message;
            EXPECT_FALSE(command.messageToStdout);
            continue;
        }
        EXPECT_EQ(command.options.target, c.target);
        EXPECT_EQ(command.options.windowId, c.windowId);
        // In this table a window is given only through the /p family, so the preview flag has to
        // be true exactly where the target is GivenWindow and false for the full-screen switches.
        EXPECT_EQ(command.options.preview, c.target == HackTarget::GivenWindow) << "/p is the preview";
    }
}

// First the values without any option, then all five settings changed in one command, then each
// mode word by itself. The three steps together show that an option changes its own setting and
// leaves the others at their defaults.
TEST(HackOptions, SettingsStartAtTheDefaultsAndTakeTheirOptions) {
    const HackCommand plain = parse({});
    // The struct is zeroed and then filled by setDefaultSettings, so the colour is compared with
    // the program's own default and not with a second copy of the number. The font, modes and text
    // are written out below, so changing one of those defaults means changing this test as well.
    SaverSettings defaults{};
    setDefaultSettings(defaults);
    EXPECT_EQ(plain.options.settings.markersColor, defaults.markersColor);
    EXPECT_EQ(text(plain.options.settings.fontName), u"Goodfish");
    EXPECT_EQ(plain.options.settings.secondsMode, SecondsNormal);
    EXPECT_EQ(plain.options.settings.logoMode, LogoText);
    EXPECT_EQ(text(plain.options.settings.logoText), u"QUARTZ");

    // The literal is split before "e" because a hex escape takes every hex digit that follows it:
    // "\x9Fe" would be read as one oversized escape. The colour #112233 has red 0x11, green 0x22
    // and blue 0x33, and with red in the lowest byte it is stored as 0x00332211.
    const HackCommand set = parse({"-markers-color", "#112233", "--seconds", "FullBack", "-logo", "date", "-text",
                                   "Gr\xC3\xBC\xC3\x9F" "e", "--font", "DejaVu Sans"});
    ASSERT_TRUE(set.runs) << set.message;
    EXPECT_EQ(set.options.settings.markersColor, 0x00332211u) << "stored as COLORREF 0x00BBGGRR";
    EXPECT_EQ(set.options.settings.secondsMode, SecondsFullBack);
    EXPECT_EQ(set.options.settings.logoMode, LogoDate);
    EXPECT_EQ(text(set.options.settings.logoText), u"Gr\u00FC\u00DFe");
    EXPECT_EQ(text(set.options.settings.fontName), u"DejaVu Sans");

    // Each row is parsed on its own, so the mode that the option does not name must show its
    // default. The colour row checks just that: both modes stay as they were, and its colour is
    // not compared here.
    struct Mode {
        const char* option;
        const char* value;
        int32_t seconds, logo;
    } modes[] = {{"-seconds", "off", SecondsOff, LogoText},     {"-seconds", "NORMAL", SecondsNormal, LogoText},
                 {"-logo", "off", SecondsNormal, LogoOff},      {"-logo", "Text", SecondsNormal, LogoText},
                 {"--markers-color", "#c8C8c8", SecondsNormal, LogoText}};
    for (const Mode& m : modes) {
        const HackCommand command = parse({m.option, m.value});
        ASSERT_TRUE(command.runs) << m.option << " " << m.value;
        EXPECT_EQ(command.options.settings.secondsMode, m.seconds);
        EXPECT_EQ(command.options.settings.logoMode, m.logo);
    }
    // A first unit of 0 means that the default QUARTZ was really replaced by nothing, which
    // differs from an option that was ignored.
    EXPECT_EQ(parse({"-text", ""}).options.settings.logoText[0], 0) << "an empty text line is allowed";
}

// No cosmetic value stops the hack: each bad one gives one warning that
// quotes it and says what is drawn instead, and the program runs.
TEST(HackOptions, ACosmeticValueGivesOneWarningAndTheDefaultOrTheNearestSoundValue) {
    // The expected values are what is drawn after the bad value was dealt with. Colours are in
    // COLORREF order, so #FFD700 is 0x00D7FF here although the warning quotes it as #FFD700. For
    // seconds, 0 is off and 1 the default normal; for logo, 2 is the default text. Text and font
    // are repaired or cut, while a bad colour or mode leaves the value that was there. Text
    // "\xC3\x28" becomes U+FFFD and "(", since only the lead byte is bad.
    struct Case {
        std::vector<std::string> words;
        std::vector<const char*> mentions;  // in the one warning
        uint32_t color;
        int32_t seconds, logo;
        std::u16string text, font;
    } cases[] = {
        {{"-markers-color", "red-ish"}, {"-markers-color", "'red-ish'", "#C8C8C8"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"Goodfish"},
        {{"-markers-color", "#1234567"}, {"'#1234567'"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"Goodfish"},
        // A good colour before a bad one stays.
        {{"-markers-color", "gold", "--markers-color", "#12"}, {"#FFD700"}, 0x00D7FF, 1, 2, u"QUARTZ", u"Goodfish"},
        {{"-seconds", "sometimes"}, {"-seconds", "'sometimes'", "normal"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"Goodfish"},
        {{"-seconds", "off", "-seconds", "2"}, {"'2'", "stays off"}, 0xC8C8C8, 0, 2, u"QUARTZ", u"Goodfish"},
        {{"--logo", "picture"}, {"--logo", "'picture'", "stays text"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"Goodfish"},
        {{"-text", "ABCDEFGHIJKLMNOPQRSTU"}, {"-text", "20 characters", "'ABCDEFGHIJKLMNOPQRST'"}, 0xC8C8C8, 1, 2,
         u"ABCDEFGHIJKLMNOPQRST", u"Goodfish"},
        // 19 letters and a clock face (a pair): the pair is not split.
        {{"-text", "ABCDEFGHIJKLMNOPQRS\xF0\x9F\x95\x90"}, {"-text"}, 0xC8C8C8, 1, 2, u"ABCDEFGHIJKLMNOPQRS",
         u"Goodfish"},
        {{"-text", "Zeit \xC3\x28"}, {"-text", "UTF-8", "'Zeit \xEF\xBF\xBD('"}, 0xC8C8C8, 1, 2, u"Zeit \uFFFD(",
         u"Goodfish"},
        {{"-text", "\xED\xA0\x80"}, {"-text"}, 0xC8C8C8, 1, 2, u"\uFFFD\uFFFD\uFFFD", u"Goodfish"},
        {{"-font", "\xFF" "Sans"}, {"-font"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"\uFFFDSans"},
        {{"-font", std::string(300, 'f')}, {"-font", "259"}, 0xC8C8C8, 1, 2, u"QUARTZ", std::u16string(259, u'f')},
        {{"-bogus"}, {"unknown option '-bogus'"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"Goodfish"},
        {{"-bogus", "7", "-seconds", "off"}, {"'-bogus'", "'7'"}, 0xC8C8C8, 0, 2, u"QUARTZ", u"Goodfish"},
        {{"extra"}, {"'extra'"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"Goodfish"},
        {{"-"}, {"'-'"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"Goodfish"},
        // A value-less option at the end, or before the next option, is
        // ignored; a text may begin with a dash.
        {{"-seconds"}, {"-seconds", "needs a value"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"Goodfish"},
        {{"--markers-color", "--seconds", "off"}, {"--markers-color", "needs a value"}, 0xC8C8C8, 0, 2, u"QUARTZ",
         u"Goodfish"},
        {{"-logo", "text", "-text"}, {"-text", "needs a value"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"Goodfish"},
        {{"-window-id"}, {"-window-id", "needs a value"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"Goodfish"},
        {{"-geometry", "wide"}, {"-geometry", "'wide'"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"Goodfish"},
        {{"-visual", "fancy"}, {"-visual", "'fancy'", "default visual"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"Goodfish"},
        {{"-delay", "soon"}, {"-delay", "'soon'"}, 0xC8C8C8, 1, 2, u"QUARTZ", u"Goodfish"},
    };
    for (const Case& c : cases) {
        std::string trace;
        // Only the first 30 bytes of each word go into the trace, which keeps the font name of 300
        // letters from flooding a failure report.
        for (const std::string& w : c.words) trace += w.substr(0, 30) + " ";
        SCOPED_TRACE(trace);
        const HackCommand command = parse(c.words);
        ASSERT_TRUE(command.runs) << command.message;
        // This has to be an ASSERT, since the next line reads warnings[0]. Exactly one is wanted
        // even where two words are at fault: "-bogus 7" must name the option and its stray value
        // in a single line.
        ASSERT_EQ(command.warnings.size(), 1u);
        const std::string& warning = command.warnings[0];
        // rfind with position 0 can match only at the very start, so this reads as "starts with"
        // and does not search the rest of the string.
        EXPECT_EQ(warning.rfind("orlivane: ", 0), 0u) << warning;
        EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line";
        // A warning is checked by its fragments, so its wording can change as long as it still
        // names the option, quotes the value and says what is used instead.
        for (const char* m : c.mentions) EXPECT_NE(warning.find(m), std::string::npos) << m << " in: " << warning;
        const SaverSettings& drawn = command.options.settings;
        EXPECT_EQ(drawn.markersColor, c.color);
        EXPECT_EQ(drawn.secondsMode, c.seconds);
        EXPECT_EQ(drawn.logoMode, c.logo);
        EXPECT_EQ(text(drawn.logoText), c.text);
        EXPECT_EQ(text(drawn.fontName), c.font);
    }
}

// Values within bounds give no warning at all.
TEST(HackOptions, TheTextTakesTwentyUnitsAndTheFont259WithoutAWarning) {
    // The limits count UTF-16 units, not bytes or characters. Twenty two-byte letters are 40 bytes
    // but 20 units and fit, and 18 letters with a clock face make 18 + 2 = 20 units and fit too.
    // The last row shows that a font, like a text, may begin with dashes.
    struct Case {
        std::string option, value;
    } cases[] = {
        {"-text", "ABCDEFGHIJKLMNOPQRST"},
        {"-text", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},  // 40 bytes, 20 units
        {"-text", "ABCDEFGHIJKLMNOPQR\xF0\x9F\x95\x90"},
        {"-text", "-5 \xC2\xB0" "C"},
        // The first of the three- and four-byte sequences (U+0800, U+10000);
        // U+0080, the first of two bytes, is a control: see below.
        {"-text", "\xE0\xA0\x80\xF0\x90\x80\x80"},
        {"-text", ""},
        {"-font", std::string(259, 'f')},
        {"-font", "--odd family"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.substr(0, 30));
        const HackCommand command = parse({c.option, c.value});
        ASSERT_TRUE(command.runs);
        // The streamed part is evaluated only when the check fails, which is when there is a first
        // warning to show. Read before the check, warnings[0] would index an empty vector.
        EXPECT_TRUE(command.warnings.empty()) << command.warnings[0];
    }
}

// Only a window that cannot exist leaves nothing to draw on.
TEST(HackOptions, AWindowIdThatIsNoWindowNumberEndsWithExitCode1AndOneLine) {
    // Each value breaks a different rule: a digit run with letters after it, the zero window, a
    // prefix without digits, two to the 32nd, which is one more than 32 bits hold, and a sign.
    for (const char* value : {"12ab", "0", "0x", "4294967296", "-5"}) {
        SCOPED_TRACE(value);
        // The bad -seconds in front must leave its one warning in the result although the command
        // then ends. The value "-5" starts with a dash and is still taken as the value of
        // -window-id, since the message has to quote it.
        const HackCommand command = parse({"-seconds", "bad", "-window-id", value, "-fps"});
        EXPECT_FALSE(command.runs);
        EXPECT_EQ(command.exitCode, 1);
        EXPECT_EQ(command.message.rfind("orlivane: -window-id takes a window number", 0), 0u) << command.message;
        EXPECT_NE(command.message.find(value), std::string::npos) << command.message;
        EXPECT_EQ(command.message.find('\n'), std::string::npos);
        EXPECT_EQ(command.warnings.size(), 1u) << "the warnings before it are still given";
    }
}

// -markers-color takes every form the settings or a user may give it; the
// forms X reads give what XParseColor gives (the linux suite compares them
// with it): the digits after '#' are a channel's high bits, rgb: scales.
TEST(HackOptions, ColoursAreHexTheRgbFormOrXColourNames) {
    // After '#' the digits fill a channel from the top: in #F00 red is 0xF0, not 0xFF, and
    // #abcdef012 has three digits a channel, of which the first two count, giving AB, DE and 01.
    // With rgb: a channel is scaled by the largest value its digits can hold: 8 of f is 8 / 15 of
    // 255, or 136, which is 0x88. Bare digits count only when there are six, so "F00" is refused.
    // Names ignore case and spaces, but after digits a trailing space is an error.
    struct Case {
        const char* text;
        bool ok;
        uint32_t colorref;  // 0x00BBGGRR
    } cases[] = {
        {"#D4A017", true, 0x0017A0D4},       {"D4A017", true, 0x0017A0D4},    {"#c8C8c8", true, 0x00C8C8C8},
        {"000000", true, 0},                 {"rgb:d4/a0/17", true, 0x0017A0D4}, {"RGB:D4/A0/17", true, 0x0017A0D4},
        {"rgb:f/8/0", true, 0x000088FF},     {"rgb:fff/800/000", true, 0x000080FF},
        {"rgb:ffff/8000/0", true, 0x000080FF}, {"rgb:1/22/333", true, 0x00332211},
        {"gold", true, 0x0000D7FF},          {"Gold", true, 0x0000D7FF},      {"light grey", true, 0x00D3D3D3},
        {"LightGrey", true, 0x00D3D3D3},     {"lightgray", true, 0x00D3D3D3}, {" light  Goldenrod Yellow ", true, 0x00D2FAFA},
        {"navy blue", true, 0x00800000},     {"white", true, 0x00FFFFFF},
        // Both ends of the upper-case letters fold.
        {"NAVY", true, 0x00800000},          {"AliceBlue", true, 0x00FFF8F0}, {"AZURE", true, 0x00FFFFF0},
        {"#F00", true, 0x000000F0},          {"#f0f", true, 0x00F000F0},      {"#ABC", true, 0x00C0B0A0},
        {"#abcdef012", true, 0x0001DEAB},    {"#FFFFFFFFFFFF", true, 0x00FFFFFF}, {"#0123456789ab", true, 0x00894501},
        {"rgb:12/34/56/78", true, 0x00563412}, {"rgb:1/2/3/", true, 0x00332211}, {"rgb:1/2/3/zz", true, 0x00332211},
        {"#D4A01", false, 0},                {"#D4A0171", false, 0},          {"D4A0G7", false, 0},
        {"#12", false, 0},                   {"#1234", false, 0},             {"#1234567890", false, 0},
        {"#1234567890abc", false, 0},        {"#F0G", false, 0},              {"F00", false, 0},
        {"abcdef012", false, 0},             {"#F00 ", false, 0},             {"rgb:1/2/3x/4", false, 0},
        {"#", false, 0},                     {"", false, 0},                  {"   ", false, 0},
        {"rgb:", false, 0},                  {"rgb:12/34", false, 0},         {"rgb:12//56", false, 0},
        {"rgb:12345/0/0", false, 0},         {"rgb:/0/0", false, 0},          {"rgb:1/2/3 ", false, 0},
        {"rgbi:1/1/1", false, 0},            {"goldd", false, 0},             {"#gold", false, 0},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false, 0},
    };
    for (const Case& c : cases) {
        // The starting value has a non-zero top byte, which no expected colour has. That makes it
        // possible to see that a refused text leaves the output untouched and that an accepted one
        // overwrites all four bytes.
        uint32_t color = 0x12345678;
        EXPECT_EQ(parseColor(c.text, &color), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(color, c.ok ? c.colorref : 0x12345678u) << "'" << c.text << "'";
    }
    // The same colour name once more through the whole command line, to show that the space inside
    // one word survives and that the option uses this parser.
    EXPECT_EQ(parse({"--markers-color", "light grey"}).options.settings.markersColor, 0x00D3D3D3u);
}

// Offsets are kept as plain distances, with the sign in fromRight and fromBottom. In
// "=300x200-0-5" x is 0 with fromRight true, so "-0" stays different from "+0": it means flush
// with the right edge. Size and position may each be left out, but half of either, as in "640x" or
// "640x480+10", is refused, and a side ends at 32767.
TEST(HackOptions, GeometryIsReadAsXReadsIt) {
    struct Case {
        const char* text;
        bool ok;
        HackGeometry g;
    } cases[] = {
        {"640x480", true, {true, 640, 480, false, 0, 0, false, false}},
        {"640X480+10+20", true, {true, 640, 480, true, 10, 20, false, false}},
        {"=300x200-0-5", true, {true, 300, 200, true, 0, 5, true, true}},
        {"+5-6", true, {false, 0, 0, true, 5, 6, false, true}},
        {"32767x1", true, {true, 32767, 1, false, 0, 0, false, false}},
        {"0x480", false, {}},        {"640x0", false, {}},   {"640", false, {}},    {"640x", false, {}},
        {"x480", false, {}},         {"640x480+10", false, {}}, {"640x480+", false, {}}, {"32768x10", false, {}},
        {"640x480+10+20 ", false, {}}, {"", false, {}},      {"=", false, {}},      {"-10x10", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every field starts at a value that a reset would change, so the comparison shows whether
        // a refused text has written anything. It also shows that an accepted text sets the parts
        // it does not name: for "640x480" the position fields must come back as false and 0.
        HackGeometry g{true, 1, 2, true, 3, 4, true, true};
        const HackGeometry before = g;
        ASSERT_EQ(parseGeometry(c.text, &g), c.ok);
        // The rows with ok false hold an empty geometry that is never used as the expectation,
        // since what counts for them is the copy taken before the call.
        const HackGeometry& want = c.ok ? c.g : before;
        EXPECT_EQ(g.sizeGiven, want.sizeGiven);
        EXPECT_EQ(g.width, want.width);
        EXPECT_EQ(g.height, want.height);
        EXPECT_EQ(g.positionGiven, want.positionGiven);
        EXPECT_EQ(g.x, want.x);
        EXPECT_EQ(g.y, want.y);
        EXPECT_EQ(g.fromRight, want.fromRight);
        EXPECT_EQ(g.fromBottom, want.fromBottom);
    }
}

// The options xscreensaver and its users pass to every hack.
TEST(HackOptions, TheStandardHackOptionsAreTakenWithoutAWarning) {
    const HackCommand none = parse({});
    EXPECT_FALSE(none.options.showFps);
    EXPECT_FALSE(none.options.synchronous);
    EXPECT_FALSE(none.options.installColormap);
    EXPECT_EQ(none.options.displayName, "");
    EXPECT_FALSE(none.options.geometry.sizeGiven);
    EXPECT_EQ(none.options.visual.kind, HackVisualKind::Default);

    // One line with many of the standard options, with and without values, ended by --root. If an
    // option that takes a value did not consume it, the value would be left over as a stray word
    // and give a warning.
    const HackCommand all = parse({"-fps", "--install", "-visual", "default", "-delay", "10000", "-sync", "-mono",
                                   "-pair", "-geometry", "300x200+4+5", "-display", ":7", "--root"});
    ASSERT_TRUE(all.runs);
    EXPECT_TRUE(all.warnings.empty()) << all.warnings[0];
    EXPECT_TRUE(all.options.showFps);
    EXPECT_TRUE(all.options.installColormap);
    EXPECT_TRUE(all.options.synchronous);
    EXPECT_TRUE(all.options.mono);
    EXPECT_EQ(all.options.displayName, ":7");
    EXPECT_EQ(all.options.geometry.width, 300);
    EXPECT_EQ(all.options.geometry.y, 5);
    EXPECT_EQ(all.options.target, HackTarget::Root);
    // With an option and its opposite on one line, the later one decides.
    EXPECT_FALSE(parse({"-fps", "-no-fps"}).options.showFps);
    EXPECT_FALSE(parse({"-install", "-noinstall"}).options.installColormap);
    EXPECT_TRUE(parse({"-delay", "-5"}).warnings.empty()) << "a negative number is a value";

    // The class in a row is compared only when the kind is Class; in the other rows it is a
    // filler. "0x21" and "33" are the same visual id, written in hex and in decimal.
    struct Visual {
        const char* text;
        HackVisualKind kind;
        uint32_t id;
        HackVisualClass visualClass;
    } visuals[] = {
        {"default", HackVisualKind::Default, 0, HackVisualClass::TrueColorClass},
        {"Best", HackVisualKind::Default, 0, HackVisualClass::TrueColorClass},
        {"TrueColor", HackVisualKind::Class, 0, HackVisualClass::TrueColorClass},
        {"truecolor", HackVisualKind::Class, 0, HackVisualClass::TrueColorClass},
        {"PseudoColor", HackVisualKind::Class, 0, HackVisualClass::PseudoColorClass},
        {"staticgray", HackVisualKind::Class, 0, HackVisualClass::StaticGrayClass},
        {"DirectColor", HackVisualKind::Class, 0, HackVisualClass::DirectColorClass},
        {"0x21", HackVisualKind::Id, 0x21, HackVisualClass::TrueColorClass},
        {"33", HackVisualKind::Id, 33, HackVisualClass::TrueColorClass},
    };
    for (const Visual& v : visuals) {
        SCOPED_TRACE(v.text);
        const HackCommand command = parse({"-visual", v.text});
        // No target is given here, so the clock gets a window of its own. On the root or a given
        // window the same -visual would add a warning and this check would fail.
        EXPECT_TRUE(command.warnings.empty());
        EXPECT_EQ(command.options.visual.kind, v.kind);
        EXPECT_EQ(command.options.visual.id, v.id);
        if (v.kind == HackVisualKind::Class) {
            EXPECT_EQ(command.options.visual.visualClass, v.visualClass);
        }
    }
}

// A window the hack is given, or the root, is drawn with its own visual:
// a -visual other than the default is warned about there, and only there.
TEST(HackOptions, AVisualIsWarnedAboutOnlyWhereTheWindowIsNotItsOwn) {
    // The full line is written out because the whole warnings vector is compared with it below,
    // which also rules out any second warning.
    const std::string ignored =
        "orlivane: ignoring -visual: the clock draws with the visual of the window it is given";
    const struct {
        std::vector<std::string> words;
        const char* environmentWindow;
        bool warned;
    } cases[] = {
        {{"-root", "-visual", "TrueColor"}, nullptr, true},
        {{"-window-id", "0x400001", "-visual", "0x21"}, nullptr, true},
        {{"-visual", "PseudoColor"}, "0x400001", true},  // xscreensaver's window
        {{"-root", "-visual", "default"}, nullptr, false},
        {{"-root", "-visual", "best"}, nullptr, false},
        {{"-fullscreen", "-visual", "TrueColor"}, nullptr, false},
        {{"-window", "-visual", "0x21"}, nullptr, false},
        {{"-visual", "TrueColor"}, nullptr, false},  // a window of its own
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& w : c.words) line += w + " ";
        // The variable is named in the trace only when it is set, since it alone decides the row
        // where the words by themselves would ask for a window of its own.
        SCOPED_TRACE(line + (c.environmentWindow ? "with XSCREENSAVER_WINDOW" : ""));
        const HackCommand command = parse(c.words, c.environmentWindow);
        EXPECT_TRUE(command.runs);
        if (c.warned) {
            EXPECT_EQ(command.warnings, std::vector<std::string>{ignored});
        } else {
            EXPECT_TRUE(command.warnings.empty());
        }
    }
}

// Asking for the version or the help is a success: the command does not run, yet the exit code is
// 0 and the text is meant for standard output, unlike the refusals with exit code 1.
TEST(HackOptions, VersionAndHelpGoToStandardOutputAndEndWithExitCode0) {
    const HackCommand version = parse({"--root", "-version"});
    EXPECT_FALSE(version.runs);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.messageToStdout);
    EXPECT_EQ(version.message.rfind("Orlivane ", 0), 0u) << version.message;
    // Comparing with hackVersionLine() keeps the version number itself out of this test, so a new
    // release does not break it. The line starts with the capitalised name and not with the
    // "orlivane: " of warnings.
    EXPECT_EQ(version.message, hackVersionLine());
    EXPECT_EQ(version.message.find('\n'), std::string::npos);
    EXPECT_EQ(parse({"--version"}).message, version.message);

    const HackCommand help = parse({"-help", "-version"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("usage: orlivane"), std::string::npos) << "-help wins";
    // These are fragments that the help must hold, so its wording and layout are free to change. A
    // standard option dropped from the help fails here by name.
    for (const char* option : {"-fps", "-geometry", "-visual", "-install", "-delay", "-sync", "-mono", "-pair",
                               "-display", "-version", "rgb:", "own tick"})
        EXPECT_NE(help.message.find(option), std::string::npos) << option;
    // Options before it are still read, and their warnings given, so that
    // a settings file's arguments can be tried with -help after them.
    const HackCommand checked = parse({"-seconds", "bad", "-help"});
    EXPECT_EQ(checked.exitCode, 0);
    EXPECT_EQ(checked.warnings.size(), 1u);
}

// A command that does not run says what it asked for, so that a host can
// answer in its own words; one that runs, or a bad value, asks for
// nothing.
TEST(HackOptions, ACommandThatDoesNotRunSaysWhatItAskedFor) {
    // The exit code alone cannot tell /c, /a and a bad window number apart, as each ends with 1.
    // The request can: "/p 0x20" and "-window-id none" both map to NoWindow, while a bad -seconds
    // keeps running and leaves Nothing.
    const struct {
        std::vector<std::string> words;
        bool runs;
        HackRequest request;
    } cases[] = {
        {{"-help"}, false, HackRequest::Usage},
        {{"-version"}, false, HackRequest::Version},
        {{"-window-id", "none"}, false, HackRequest::NoWindow},
        {{"/p"}, false, HackRequest::NoWindow},
        {{"/p", "0x20"}, false, HackRequest::NoWindow},
        {{"/c"}, false, HackRequest::SettingsDialog},
        {{"/c:1234"}, false, HackRequest::SettingsDialog},
        {{"/a"}, false, HackRequest::PasswordChange},
        {{"/p", "1234"}, true, HackRequest::Nothing},
        {{"-seconds", "bad"}, true, HackRequest::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0]);
        const HackCommand command = parse(c.words);
        EXPECT_EQ(command.runs, c.runs);
        EXPECT_EQ(command.request, c.request);
    }
}

// A host names itself once, and every warning and every line that ends the
// program starts with that name.
TEST(HackOptions, EveryMessageStartsWithTheNameTheHostGave) {
    // The name is process-wide and outlives this test. The other tests expect "orlivane: ", so it
    // is set back at the end, and the checks in between are EXPECTs because an ASSERT would return
    // before that line is reached.
    setHackProgramName("orlivane-wayland");
    const std::vector<std::vector<std::string>> commands = {
        {"-bogus", "-seconds", "bad", "-text", "\xff", "stray"},
        {"-window-id", "none"},
        {"/p"},
        {"/c"},
        {"/a"},
    };
    for (const std::vector<std::string>& words : commands) {
        SCOPED_TRACE(words[0]);
        const HackCommand command = parse(words);
        std::vector<std::string> lines = command.warnings;
        // Warnings and the closing message are gathered in one list so that both are held to the
        // same prefix. The message is added only for a command that does not run.
        if (!command.runs) lines.push_back(command.message);
        EXPECT_FALSE(lines.empty());
        for (const std::string& line : lines) EXPECT_EQ(line.rfind("orlivane-wayland: ", 0), 0u) << line;
    }
    setHackProgramName("orlivane");
    // Shows that the name is back in effect and pins the exact wording of the warning for an
    // unknown option.
    EXPECT_EQ(parse({"-bogus"}).warnings, std::vector<std::string>{"orlivane: ignoring the unknown option '-bogus'"});
}

// The options only X has a use for are listed, each once and as typed,
// whether they take a value or not; the others are not.
TEST(HackOptions, TheOptionsForXAloneAreListedAsTyped) {
    // The list keeps the order of first appearance and the spelling used: the second --fps adds
    // nothing, while -sync and -synchronous are separate entries. -geometry is listed although
    // "wide" is no geometry, because the list records what was given and not whether its value was
    // good.
    const HackCommand command =
        parse({"-display", ":7", "--fps", "-geometry", "wide", "-visual", "best", "-install", "-noinstall", "-sync",
               "-mono", "-pair", "-delay", "10", "-no-fps", "--fps", "-synchronous", "-root", "-seconds", "off",
               "-window", "-fullscreen", "-text", "-sync"});
    ASSERT_TRUE(command.runs);
    const std::vector<std::string> listed = {"-display", "--fps",   "-geometry", "-visual", "-install",
                                             "-noinstall", "-sync", "-mono",     "-pair",   "-delay",
                                             "-no-fps",  "-synchronous"};
    EXPECT_EQ(command.options.xOptions, listed);
    EXPECT_TRUE(parse({"-seconds", "off", "-window"}).options.xOptions.empty());
    EXPECT_TRUE(parse({"-display"}).options.xOptions.empty()) << "without its value it is only warned about";
}

// A warning quotes at most 40 characters of the value, cut between
// characters, and stays one line of UTF-8 whatever the value holds.
TEST(HackOptions, AWarningQuotesTheValueCutToFortyCharactersOfSafeUtf8) {
    // The limit counts characters, not bytes: 39 letters and one two-byte letter are 41 bytes but
    // 40 characters, so the cut comes after them and "..." follows. A control character or a bad
    // byte is shown as U+FFFD, written here as EF BF BD. C2 85 is one well-formed control and
    // gives one mark. Literals are split before b and c because these are hex digits and would
    // join the escape.
    struct Case {
        std::string value;
        std::string shown;
    } cases[] = {
        {"plain", "plain"},
        {std::string(40, 'a'), std::string(40, 'a')},
        {std::string(41, 'a'), std::string(40, 'a') + "..."},
        // 39 letters and then two-byte letters: the cut falls after the
        // first of them, never inside it.
        {std::string(39, 'a') + "\xC3\xA9\xC3\xA9", std::string(39, 'a') + "\xC3\xA9..."},
        {std::string(39, 'a') + "\xF0\x9F\x95\x90" "b", std::string(39, 'a') + "\xF0\x9F\x95\x90..."},
        {"a\nb\tc\x1B[31m", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD[31m"},
        {"\xC3\x28\xFF", "\xEF\xBF\xBD(\xEF\xBF\xBD"},
        {"\xC2\x85", "\xEF\xBF\xBD"},  // a C1 control
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownValue(c.value.c_str()), c.shown) << c.value;
        int units = 0;
        char16_t field[400];
        // utf16FromUtf8 refuses malformed UTF-8, so its success is used here as the validity check
        // and the converted text is thrown away. 400 units leave ample room for 40 characters, at
        // most two units each, with the dots and the terminator.
        EXPECT_TRUE(utf16FromUtf8(shownValue(c.value.c_str()).c_str(), field, 400, &units)) << "valid UTF-8";
    }
    const HackCommand command = parse({"-seconds", std::string(100, 'x') + "\n"});
    ASSERT_EQ(command.warnings.size(), 1u);
    EXPECT_NE(command.warnings[0].find(std::string(40, 'x') + "..."), std::string::npos);
    // Together with the line before, this fixes the cut at exactly 40: the forty letters and the
    // dots are there, and a run of 41 is not.
    EXPECT_EQ(command.warnings[0].find(std::string(41, 'x')), std::string::npos);
}

// The limit is in units and is lowered by one when it would fall inside a surrogate pair. A cut at
// 5 would keep half of the third pair, so 4 units are left, and a cut at 1 leaves nothing.
TEST(HackOptions, ACutNeverSplitsAPair) {
    const std::u16string pairs = u"\U0001F550\U0001F550\U0001F550";  // six units
    EXPECT_EQ(utf16Cut(pairs, 6), pairs);
    EXPECT_EQ(utf16Cut(pairs, 5), u"\U0001F550\U0001F550");
    EXPECT_EQ(utf16Cut(pairs, 4), u"\U0001F550\U0001F550");
    EXPECT_EQ(utf16Cut(pairs, 1), u"");
    EXPECT_EQ(utf16Cut(u"abc", 0), u"");
    bool wellFormed = true;
    // The four-byte sequence lacks its last byte, and each of the three bytes present becomes a
    // U+FFFD of its own. The flag starts as true, so this call has to write false, and the next
    // one has to write true again and not merely leave it alone.
    EXPECT_EQ(utf16Repaired("a\xF0\x9F\x95", &wellFormed), u"a\uFFFD\uFFFD\uFFFD");
    EXPECT_FALSE(wellFormed);
    EXPECT_EQ(utf16Repaired("\xE2\x82\xAC", &wellFormed), u"\u20AC");
    EXPECT_TRUE(wellFormed);
}

// The range is 1 to 4294967295, in either notation. A leading zero does not mean octal: "017" is
// 17, not 15. Anything after the digits, even a space, refuses the whole text.
TEST(HackOptions, WindowNumbersAreDecimalOrHexAndNeverZero) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t id;
    } cases[] = {{"1", true, 1},           {"0x1", true, 1},        {"0xffffffff", true, 0xFFFFFFFFu},
                 {"4294967295", true, 0xFFFFFFFFu}, {"4294967296", false, 0}, {"0x100000000", false, 0},
                 {"0", false, 0},          {"0x0", false, 0},       {"", false, 0},
                 {"-5", false, 0},         {"12 ", false, 0},       {"0xg", false, 0},
                 {"017", true, 17}};
    for (const Case& c : cases) {
        uint32_t id = 0;
        EXPECT_EQ(parseWindowNumber(c.text, &id), c.ok) << "'" << c.text << "'";
        // After a refusal the id is not looked at, so this test promises nothing about what the
        // output then holds.
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}

TEST(HackOptions, Utf8BecomesUtf16WithinTheFieldOrNothingChanges) {
    // The field has four units, room for three and the terminator, and begins with other text so
    // that a write can be seen. The count starts at -1, which no successful call returns.
    char16_t field[4] = {u'k', u'e', u'e', 0};
    int units = -1;
    EXPECT_TRUE(utf16FromUtf8("\xE2\x82\xAC" "a", field, 4, &units));
    EXPECT_EQ(text(field), u"\u20ACa");
    // The count is in UTF-16 units without the terminator: the euro sign takes three bytes but one
    // unit, and the "a" another.
    EXPECT_EQ(units, 2);
    EXPECT_TRUE(utf16FromUtf8("\xF0\x9F\x95\x90", field, 4, &units)) << "a pair of surrogates fits with its terminator";
    EXPECT_EQ(units, 2);
    // Four letters need five units with the terminator. The check below finds the clock face of
    // the earlier call still there, so the size must be known before anything is written to the
    // field.
    EXPECT_FALSE(utf16FromUtf8("abcd", field, 4, &units)) << "no room for the terminator";
    EXPECT_EQ(text(field), u"\U0001F550") << "unchanged by a refused text";
    EXPECT_FALSE(utf16FromUtf8("\xC0\x80", field, 4, &units)) << "overlong";
    EXPECT_FALSE(utf16FromUtf8("\xE2\x82", field, 4, &units)) << "cut short";
    EXPECT_FALSE(utf16FromUtf8("\xF4\x90\x80\x80", field, 4, &units)) << "beyond U+10FFFF";
    EXPECT_FALSE(utf16FromUtf8("\x80", field, 4, &units)) << "a lone continuation byte";
}

// The settings from below the command line (the settings file's lines,
// then the X resources) apply in their order, each read as its option is
// read on the command line, and the command line comes last: a later good
// value wins, a bad one is warned about under its own label and leaves the
// value there was.
TEST(HackOptions, SettingsFromTheFileAndTheResourcesGiveWayToTheCommandLine) {
    // A SettingText holds the label that its warnings begin with, the setting's name and the
    // value. The labels here imitate a line of the settings file and an X resource, so the tests
    // can tell which source a warning blames.
    const SettingText fileGold{"orlivane.conf:2: markers-color", "markers-color", "gold"};
    const SettingText resourceRed{"the resource orlivane.markersColor", "markers-color", "red"};
    const SettingText resourceBad{"the resource orlivane.markersColor", "markers-color", "reddish"};
    const SettingText fileOff{"orlivane.conf:3: seconds", "seconds", "off"};
    // The name is written "Text" with a capital and still has to set the text, so setting names
    // are matched without regard to case.
    const SettingText fileText{"orlivane.conf:4: Text", "Text", "HELLO"};
    // The rows apply `under` from first to last and then the words: gold followed by red gives
    // 0x000000FF, and -markers-color white on top gives 0x00FFFFFF. When a later value is bad, the
    // warning must name the colour that stays, as in "stay #FFD700", and not the built-in default.
    // The outer warnings list also fixes how many there are and in which order.
    struct Case {
        std::vector<SettingText> under;
        std::vector<std::string> words;
        std::vector<std::vector<const char*>> warnings;  // each warning, by parts it holds
        uint32_t color;
        int32_t seconds;
        std::u16string text;
    } cases[] = {
        {{fileGold}, {}, {}, 0x0000D7FF, SecondsNormal, u"QUARTZ"},
        {{fileGold, resourceRed}, {}, {}, 0x000000FF, SecondsNormal, u"QUARTZ"},
        {{fileGold, resourceRed}, {"-markers-color", "white"}, {}, 0x00FFFFFF, SecondsNormal, u"QUARTZ"},
        {{fileOff, fileText}, {"--seconds", "fullback"}, {}, 0x00C8C8C8, SecondsFullBack, u"HELLO"},
        {{fileOff, fileText}, {"-text", "X"}, {}, 0x00C8C8C8, SecondsOff, u"X"},
        // A bad value leaves the one beneath it, and its warning says so.
        {{fileGold, resourceBad}, {}, {{"the resource orlivane.markersColor takes", "'reddish'", "stay #FFD700"}},
         0x0000D7FF, SecondsNormal, u"QUARTZ"},
        {{fileGold}, {"-markers-color", "#12"}, {{"-markers-color takes", "stay #FFD700"}}, 0x0000D7FF,
         SecondsNormal, u"QUARTZ"},
        {{{"orlivane.conf:5: seconds", "seconds", "often"}}, {}, {{"orlivane.conf:5: seconds takes", "stays normal"}},
         0x00C8C8C8, SecondsNormal, u"QUARTZ"},
        {{{"orlivane.conf:6: text", "text", "ABCDEFGHIJKLMNOPQRSTUV"}}, {},
         {{"orlivane.conf:6: text takes at most 20 characters"}}, 0x00C8C8C8, SecondsNormal, u"ABCDEFGHIJKLMNOPQRST"},
        // Only the settings: an option of the command line only, or no
        // option at all, is warned about and changes nothing.
        {{{"orlivane.conf:7: colour", "colour", "red"}, fileOff},
         {},
         {{"orlivane.conf:7: colour is no setting", "markers-color, seconds, logo, text and font"}},
         0x00C8C8C8, SecondsOff, u"QUARTZ"},
        {{{"orlivane.conf:8: window-id", "window-id", "0x400001"},
          {"orlivane.conf:9: root", "root", ""},
          {"orlivane.conf:10: help", "help", "yes"}},
         {},
         {{"window-id is no setting"}, {"root is no setting"}, {"help is no setting"}},
         0x00C8C8C8, SecondsNormal, u"QUARTZ"},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const SettingText& t : c.under) trace += t.label + " = " + t.value + "; ";
        for (const std::string& w : c.words) trace += w + " ";
        SCOPED_TRACE(trace);
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "orlivane");
        std::vector<const char*> argv;
        for (const std::string& w : words) argv.push_back(w.c_str());
        // The argument list is built here because the parse() helper above has no parameter for
        // the settings from below.
        const HackCommand command = parseHackCommandLine(static_cast<int>(argv.size()), argv.data(), nullptr, c.under);
        ASSERT_TRUE(command.runs) << command.message;
        // Must hold in every row, and it matters for the one that lists window-id and root as
        // settings: refused names may not change the target.
        EXPECT_EQ(command.options.target, HackTarget::OwnWindow);
        // An ASSERT, since the loop below indexes both lists with the same counter and a shorter
        // one would be read past its end.
        ASSERT_EQ(command.warnings.size(), c.warnings.size());
        for (size_t i = 0; i < c.warnings.size(); ++i) {
            EXPECT_EQ(command.warnings[i].rfind("orlivane: ", 0), 0u) << command.warnings[i];
            for (const char* part : c.warnings[i])
                EXPECT_NE(command.warnings[i].find(part), std::string::npos) << part << " in: " << command.warnings[i];
        }
        EXPECT_EQ(command.options.settings.markersColor, c.color);
        EXPECT_EQ(command.options.settings.secondsMode, c.seconds);
        EXPECT_EQ(text(command.options.settings.logoText), c.text);
    }

    // The Windows saver's full screen takes them too.
    const char* const windowsWords[] = {"orlivane", "/s"};
    const HackCommand saver = parseHackCommandLine(2, windowsWords, nullptr, {fileGold, fileOff});
    ASSERT_TRUE(saver.runs);
    EXPECT_EQ(saver.options.target, HackTarget::FullScreen);
    EXPECT_EQ(saver.options.settings.markersColor, 0x0000D7FFu);
    EXPECT_EQ(saver.options.settings.secondsMode, SecondsOff);
}

// Each setting is an X resource of the hack named after its option, as
// Xt names resources: a dash starts a capital.
TEST(HackOptions, EachSettingIsAResourceNamedAfterItsOption) {
    // The order of the names is part of what is checked, as they are compared by position. In
    // "markers-color" the dash is dropped and the next letter raised, giving markersColor; the
    // class name raises the first letter as well, giving MarkersColor.
    const std::vector<HackSettingName> names = hackSettingNames();
    const std::vector<std::vector<std::string>> expected = {
        {"markers-color", "orlivane.markersColor", "Orlivane.MarkersColor"},
        {"seconds", "orlivane.seconds", "Orlivane.Seconds"},
        {"logo", "orlivane.logo", "Orlivane.Logo"},
        {"text", "orlivane.text", "Orlivane.Text"},
        {"font", "orlivane.font", "Orlivane.Font"},
    };
    // The sizes must agree before the loop indexes both lists. A new setting therefore fails here
    // until its row is added above.
    ASSERT_EQ(names.size(), expected.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i].option, expected[i][0]);
        EXPECT_EQ(names[i].resource, expected[i][1]);
        EXPECT_EQ(names[i].resourceClass, expected[i][2]);
    }
}

// Only a font the user named is checked for: the default is missing on
// most systems. The warning names the family drawn in its place.
TEST(HackOptions, AFontNamedAnywhereIsCheckedAndItsWarningNamesTheFamilyDrawn) {
    EXPECT_FALSE(parse({}).options.fontGiven);
    EXPECT_FALSE(parse({"-text", "-font"}).options.fontGiven) << "a text, not the option";
    // The flag records that the font was named, not that it differs from the default: Goodfish is
    // the default family and still counts as given. Comparing font names could not tell the two
    // apart.
    EXPECT_TRUE(parse({"-font", "Goodfish"}).options.fontGiven);
    EXPECT_TRUE(parse({"--font", "\xFF" "Sans"}).options.fontGiven) << "repaired, still named";
    const char* const argv[] = {"orlivane"};
    EXPECT_TRUE(parseHackCommandLine(1, argv, nullptr, {{"orlivane.conf:1: font", "font", "Nope"}}).options.fontGiven);

    // The missing family comes as UTF-16, as the settings hold it, and the family drawn instead as
    // UTF-8. An empty second name means that no font was found at all, and the message then says
    // that numerals and text are left out.
    EXPECT_EQ(missingFontWarning(u"Nope Sans", "DejaVu Sans"),
              "orlivane: the font 'Nope Sans' is not installed; the clock draws with 'DejaVu Sans' instead");
    EXPECT_EQ(missingFontWarning(u"Nope", ""),
              "orlivane: the font 'Nope' is not installed, nor any other: the numerals and the text are not drawn");
    // Both names are cleaned, not just the one the user typed: the line break in the first and the
    // tab in the second each turn into U+FFFD.
    EXPECT_EQ(missingFontWarning(u"a\nb", "c\td"), "orlivane: the font 'a\uFFFDb' is not installed; the clock draws "
                                                     "with 'c\uFFFDd' instead")
        << "one line";
}

// A text with control characters is taken as it is (the dial shows each
// as a space) and warned about once, wherever it comes from.
TEST(HackOptions, ControlCharactersInTheTextAreWarnedAboutOnce) {
    // Controls are the codes below U+0020, U+007F and U+0080 to U+009F. The rows with C2 80 and C2
    // 9F are the two ends of that last range, and C2 A0, the no-break space, lies just past it and
    // gives no warning. A text with four controls still gives one warning.
    struct Case {
        std::string value;
        bool warned;
    } cases[] = {
        {"A\nB", true},      {"tab\there", true}, {"\x01", true},         {"DEL\x7F", true},
        {"C1\xC2\x85", true}, {"\xC2\x80", true},  {"\xC2\x9F", true},  {"a\n\tb\x01\x7F", true}, {"plain text", false},
        {"\xC2\xA0nbsp", false}, {"", false},
        // Beyond the 20 characters the dial shows: cut, not drawn.
        {"ABCDEFGHIJKLMNOPQRST\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(shownValue(c.value.c_str()));
        const HackCommand command = parse({"-text", c.value});
        ASSERT_TRUE(command.runs);
        // Only warnings of this kind are counted, because the last row may bring another one: its
        // 21 characters are cut to 20, which removes the line break before it could be complained
        // about.
        size_t controlWarnings = 0;
        for (const std::string& w : command.warnings) {
            if (w.find("control characters") == std::string::npos) continue;
            ++controlWarnings;
            EXPECT_EQ(w.rfind("orlivane: -text holds control characters", 0), 0u) << w;
            EXPECT_NE(w.find("drawn as spaces"), std::string::npos) << w;
            EXPECT_EQ(w.find('\n'), std::string::npos) << "one line";
        }
        EXPECT_EQ(controlWarnings, c.warned ? 1u : 0u);
        // A text of up to 20 bytes cannot exceed 20 UTF-16 units, since every unit comes from at
        // least one byte, so nothing is cut and the stored text must equal the given one. The
        // controls stay in the setting and are not replaced there.
        if (c.value.size() <= 20) {
            EXPECT_EQ(text(command.options.settings.logoText), utf16Repaired(c.value.c_str(), nullptr))
                << "kept as given";
        }
    }
    const char* const argv[] = {"orlivane"};
    // The same check for a value from the settings file: the warning must begin with the file's
    // label where the command line would have "-text".
    const HackCommand fromFile =
        parseHackCommandLine(1, argv, nullptr, {{"orlivane.conf:1: text", "text", "one\ttwo"}});
    ASSERT_EQ(fromFile.warnings.size(), 1u);
    EXPECT_EQ(fromFile.warnings[0].rfind("orlivane: orlivane.conf:1: text holds control characters", 0), 0u)
        << fromFile.warnings[0];
}

}  // namespace
