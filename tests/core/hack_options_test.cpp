#include "core/cli/hack_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HackCommand parse(std::vector<std::string> words, const char* environmentWindow = nullptr) {
    words.insert(words.begin(), "orlivane");
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    return parseHackCommandLine(static_cast<int>(argv.size()), argv.data(), environmentWindow);
}

std::u16string text(const char16_t* field) { return field; }

// Whether -window itself was given, which the parser's target alone does
// not tell apart from no choice at all: a host that is a screen saver by
// default opens a window only for it.
TEST(HackOptions, OnlyTheWindowOptionCountsAsAskingForAWindow) {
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
        std::string trace;
        for (const std::string& w : c.words) trace += w + " ";
        SCOPED_TRACE(trace);
        const HackCommand command = parse(c.words, nullptr);
        ASSERT_TRUE(command.runs) << command.message;
        EXPECT_EQ(command.options.ownWindowAsked, c.asked);
    }
}

// Which window the saver draws into, for every way of naming one.
TEST(HackOptions, TheWindowFollowsWindowIdThenTheVariableThenRootFullscreenOrItsOwn) {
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
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& w : c.words) trace += w + " ";
        SCOPED_TRACE(trace + (c.variable ? std::string("XSCREENSAVER_WINDOW=") + c.variable : ""));
        const HackCommand command = parse(c.words, c.variable);
        ASSERT_TRUE(command.runs) << command.message;
        EXPECT_EQ(command.options.target, c.target);
        EXPECT_EQ(command.options.windowId, c.windowId);
        EXPECT_EQ(command.options.preview, c.preview);
    }
}

// The Windows saver's switches, read by the same tokenizer and mode choice.
TEST(HackOptions, WindowsSwitchesChooseTheSameModesAsOnWindows) {
    struct Case {
        std::vector<std::string> words;
        bool runs;
        int exitCode;
        HackTarget target;
        uint32_t windowId;
        bool message;
    } cases[] = {
        {{"/s"}, true, 0, HackTarget::FullScreen, 0, false},
        {{"-s"}, true, 0, HackTarget::FullScreen, 0, false},
        {{"/S"}, true, 0, HackTarget::FullScreen, 0, false},
        {{"/x"}, true, 0, HackTarget::FullScreen, 0, false},
        {{"/p", "1234"}, true, 0, HackTarget::GivenWindow, 1234, false},
        {{"/P", "42"}, true, 0, HackTarget::GivenWindow, 42, false},
        {{"-p", "42"}, true, 0, HackTarget::GivenWindow, 42, false},
        {{"/preview", "42"}, true, 0, HackTarget::GivenWindow, 42, false},
        {{"/p:1234"}, false, 1, HackTarget::OwnWindow, 0, false},
        {{"/p"}, false, 1, HackTarget::OwnWindow, 0, false},
        {{"/c:5678"}, false, 1, HackTarget::OwnWindow, 0, true},
        {{"/c"}, false, 1, HackTarget::OwnWindow, 0, true},
        {{"-c:5678"}, false, 1, HackTarget::OwnWindow, 0, true},
        {{"-a", "99"}, false, 1, HackTarget::OwnWindow, 0, true},
        {{"/a"}, false, 1, HackTarget::OwnWindow, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        const HackCommand command = parse(c.words, "0x2a00007");
        EXPECT_EQ(command.runs, c.runs);
        if (!c.runs) {
            EXPECT_EQ(command.exitCode, c.exitCode);
            EXPECT_EQ(!command.message.empty(), c.message) << command.message;
            if (c.message) {
                EXPECT_NE(command.message.find("xscreensaver-settings"), std::string::npos);
            }
            continue;
        }
        EXPECT_EQ(command.options.target, c.target);
        EXPECT_EQ(command.options.windowId, c.windowId);
        EXPECT_EQ(command.options.preview, c.target == HackTarget::GivenWindow) << "/p is the preview";
    }
}

TEST(HackOptions, SettingsStartAtTheDefaultsAndTakeTheirOptions) {
    const HackCommand plain = parse({});
    SaverSettings defaults{};
    setDefaultSettings(defaults);
    EXPECT_EQ(plain.options.settings.markersColor, defaults.markersColor);
    EXPECT_EQ(text(plain.options.settings.fontName), u"Goodfish");
    EXPECT_EQ(plain.options.settings.secondsMode, SecondsNormal);
    EXPECT_EQ(plain.options.settings.logoMode, LogoText);
    EXPECT_EQ(text(plain.options.settings.logoText), u"QUARTZ");

    const HackCommand set = parse({"-markers-color", "#112233", "--seconds", "FullBack", "-logo", "date", "-text",
                                   "Gr\xC3\xBC\xC3\x9F" "e", "--font", "DejaVu Sans"});
    ASSERT_TRUE(set.runs) << set.message;
    EXPECT_EQ(set.options.settings.markersColor, 0x00332211u) << "stored as COLORREF 0x00BBGGRR";
    EXPECT_EQ(set.options.settings.secondsMode, SecondsFullBack);
    EXPECT_EQ(set.options.settings.logoMode, LogoDate);
    EXPECT_EQ(text(set.options.settings.logoText), u"Gr\u00FC\u00DFe");
    EXPECT_EQ(text(set.options.settings.fontName), u"DejaVu Sans");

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
    EXPECT_EQ(parse({"-text", ""}).options.settings.logoText[0], 0) << "an empty text line is allowed";
}

// The text's limit is the settings dialog's: 20 characters, counted as
// UTF-16 units like the stored record.
TEST(HackOptions, TheTextTakesAtMostTwentyCharacters) {
    struct Case {
        std::string value;
        bool accepted;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", true},
        {"ABCDEFGHIJKLMNOPQRSTU", false},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         true},  // twenty accented letters: 40 bytes, 20 units
        {"ABCDEFGHIJKLMNOPQRS\xF0\x9F\x95\x90", false},  // 19 letters and a clock face: 21 units
        {"ABCDEFGHIJKLMNOPQR\xF0\x9F\x95\x90", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const HackCommand command = parse({"-text", c.value});
        EXPECT_EQ(command.runs, c.accepted) << command.message;
        if (!c.accepted) {
            EXPECT_EQ(command.exitCode, 2);
        }
    }
}

TEST(HackOptions, BadOptionsEndWithExitCode2AndANamedOneLineMessage) {
    struct Case {
        std::vector<std::string> words;
        const char* mentions;
    } cases[] = {
        {{"-seconds", "sometimes"}, "-seconds"},   {{"--logo", "picture"}, "--logo"},
        {{"-markers-color", "red"}, "red"},        {{"-markers-color", "#1234567"}, "-markers-color"},
        {{"-markers-color", "112233"}, "112233"},  {{"-text", "\xC3\x28"}, "-text"},
        {{"-text", "\xE0\x80\xAF"}, "-text"},      {{"-text", "\xED\xA0\x80"}, "-text"},
        {{"-font", "\xFF"}, "-font"},              {{"-window-id", "12ab"}, "12ab"},
        {{"-window-id", "0"}, "-window-id"},       {{"-window-id", "0x"}, "-window-id"},
        {{"-window-id", "4294967296"}, "-window-id"}, {{"-window-id"}, "needs a value"},
        {{"-seconds"}, "needs a value"},           {{"-bogus"}, "-bogus"},
        {{"-"}, "'-'"},                            {{"--"}, "'--'"},
        {{"extra"}, "extra"},                      {{"-root", "extra"}, "extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        const HackCommand command = parse(c.words);
        EXPECT_FALSE(command.runs);
        EXPECT_EQ(command.exitCode, 2);
        EXPECT_EQ(command.message.rfind("orlivane: ", 0), 0u) << command.message;
        EXPECT_NE(command.message.find(c.mentions), std::string::npos) << command.message;
        EXPECT_EQ(command.message.find('\n'), std::string::npos) << "one line";
        EXPECT_FALSE(command.messageToStdout);
    }
}

TEST(HackOptions, HelpGoesToStandardOutputAfterTheOptionsBeforeIt) {
    const HackCommand help = parse({"-root", "--help"});
    EXPECT_FALSE(help.runs);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.messageToStdout);
    EXPECT_NE(help.message.find("-window-id"), std::string::npos);
    // Options before it are still checked, so a settings file's arguments
    // can be tried with --help after them.
    EXPECT_EQ(parse({"-seconds", "bad", "-help"}).exitCode, 2);
}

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
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}

TEST(HackOptions, Utf8BecomesUtf16WithinTheFieldOrNothingChanges) {
    char16_t field[4] = {u'k', u'e', u'e', 0};
    int units = -1;
    EXPECT_TRUE(utf16FromUtf8("\xE2\x82\xAC" "a", field, 4, &units));
    EXPECT_EQ(text(field), u"\u20ACa");
    EXPECT_EQ(units, 2);
    EXPECT_TRUE(utf16FromUtf8("\xF0\x9F\x95\x90", field, 4, &units)) << "a pair of surrogates fits with its terminator";
    EXPECT_EQ(units, 2);
    EXPECT_FALSE(utf16FromUtf8("abcd", field, 4, &units)) << "no room for the terminator";
    EXPECT_EQ(text(field), u"\U0001F550") << "unchanged by a refused text";
    EXPECT_FALSE(utf16FromUtf8("\xC0\x80", field, 4, &units)) << "overlong";
    EXPECT_FALSE(utf16FromUtf8("\xE2\x82", field, 4, &units)) << "cut short";
    EXPECT_FALSE(utf16FromUtf8("\xF4\x90\x80\x80", field, 4, &units)) << "beyond U+10FFFF";
    EXPECT_FALSE(utf16FromUtf8("\x80", field, 4, &units)) << "a lone continuation byte";
}

}  // namespace
