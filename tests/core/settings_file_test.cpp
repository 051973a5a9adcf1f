/*
 * Checks the way from a settings file's text to the options a hack runs with. readSettingsFile
 * turns a path and the file's contents into labelled settings and a list of warnings;
 * parseHackCommandLine then takes those settings next to argv and gives the resulting options with
 * warnings of its own. The label ties the two steps together, as the parser's warnings carry it to
 * name the file and line. A separate table covers how settingsFilePath picks the file's place from
 * two directory strings.
 */
#include "core/cli/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Expected labels and warnings are built from this string, so it has to be the one passed to
// readSettingsFile. The contents go in beside it as text.
const char* const path = "/home/ann/.config/orlivane/orlivane.conf";

// The expected form of one setting. Skipped lines still count in the label's line number: a
// setting after four comment or blank lines is labelled ":5:". A control character differs between
// the fields: 0x1B in a name shows as U+FFFD in the label, while name keeps the raw byte.
struct Line {
    std::string label, name, value;
};

// Each "name = value" becomes one setting labelled with the file and its
// line; comments and blank lines say nothing; anything else is one
// warning naming the file and the line, and the lines around it still count.
TEST(SettingsFile, EachNameValueLineIsASettingLabelledWithTheFileAndLine) {
    struct Case {
        const char* name;
        // A std::string because one case holds a NUL. That case gives its length, 25 bytes: 11 for
        // the first line with its NUL and line end, 14 for the second. Without the length the text
        // would stop at "text = a".
        std::string contents;
        std::vector<Line> settings;
        std::vector<std::string> warnings;
    } cases[] = {
        {"empty", "", {}, {}},
        {"plain",
         "markers-color = gold\nseconds=off\n",
         {{std::string(path) + ":1: markers-color", "markers-color", "gold"},
          {std::string(path) + ":2: seconds", "seconds", "off"}},
         {}},
        {"comments, blanks, a colour after '#'",
         "# my clock\n\n   # indented comment\n\t\nmarkers-color = #F00\n",
         {{std::string(path) + ":5: markers-color", "markers-color", "#F00"}},
         {}},
        {"blanks around name and value, inside kept",
         "  text \t=  Guten Tag \t\n",
         {{std::string(path) + ":1: text", "text", "Guten Tag"}},
         {}},
        {"the value is the rest of the line: a second '=', a '#'",
         "text = a=b # c\n",
         {{std::string(path) + ":1: text", "text", "a=b # c"}},
         {}},
        {"an empty value", "text =\n", {{std::string(path) + ":1: text", "text", ""}}, {}},
        {"Windows line ends, no last line end, a byte-order mark",
         "\xEF\xBB\xBF" "logo = date\r\nfont = DejaVu Sans\r\nseconds = off",
         {{std::string(path) + ":1: logo", "logo", "date"},
          {std::string(path) + ":2: font", "font", "DejaVu Sans"},
          {std::string(path) + ":3: seconds", "seconds", "off"}},
         {}},
        {"an unknown name is the parser's to judge",
         "colour = red\n",
         {{std::string(path) + ":1: colour", "colour", "red"}},
         {}},
        {"no '=', no name",
         "seconds off\n = red\nlogo = off\n",
         {{std::string(path) + ":3: logo", "logo", "off"}},
         {"orlivane: " + std::string(path) + ":1: expected name = value, not 'seconds off'; ignoring the line",
          "orlivane: " + std::string(path) + ":2: expected name = value, not '= red'; ignoring the line"}},
        {"a NUL byte",
         std::string("text = a\0b\nseconds = off\n", 25),
         {{std::string(path) + ":2: seconds", "seconds", "off"}},
         {"orlivane: " + std::string(path) + ":1: the line holds a NUL byte; ignoring it"}},
        {"a control character in a name is shown safely",
         "te\x1bxt = 1\n",
         {{std::string(path) + ":1: te\xEF\xBF\xBDxt", "te\x1bxt", "1"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsFile file = readSettingsFile(path, c.contents);
        // Has to stop on a mismatch, since the loop below indexes file.settings up to the expected
        // count. ASSERT_EQ leaves the whole test function, so the cases after a failing one don't
        // run.
        ASSERT_EQ(file.settings.size(), c.settings.size());
        for (size_t i = 0; i < c.settings.size(); ++i) {
            EXPECT_EQ(file.settings[i].label, c.settings[i].label);
            EXPECT_EQ(file.settings[i].name, c.settings[i].name);
            EXPECT_EQ(file.settings[i].value, c.settings[i].value);
        }
        // Compares the complete lists, so wording, order and the absence of further warnings all
        // count.
        EXPECT_EQ(file.warnings, c.warnings);
    }
}

// The file's settings go to the hack options' parser, which reads them as
// it reads the command line: a bad value is warned about with the file and
// its line, and the default stays.
TEST(SettingsFile, ItsBadValuesAreWarnedAboutWithTheFileAndLineAndTheDefaultDrawn) {
    const SettingsFile file = readSettingsFile(path, "seconds = off\nmarkers-color = reddish\nlogo = sometimes\n");
    const char* const argv[] = {"orlivane"};
    // argv holds the program name alone, so it adds no options of its own to the file's settings.
    const HackCommand command = parseHackCommandLine(1, argv, nullptr, file.settings);
    // Bad values in the file don't keep the hack from running.
    ASSERT_TRUE(command.runs);
    EXPECT_EQ(command.options.settings.secondsMode, SecondsOff);
    // "reddish" is refused, so the colour stays the grey that the warning below spells #C8C8C8.
    EXPECT_EQ(command.options.settings.markersColor, 0x00C8C8C8u);
    EXPECT_EQ(command.options.settings.logoMode, LogoText);
    // The good first line adds no warning. The count is asserted because both entries are indexed
    // below.
    ASSERT_EQ(command.warnings.size(), 2u);
    // rfind with position 0 can match only at the start, so a result of 0 means the warning begins
    // with this text.
    EXPECT_EQ(command.warnings[0].rfind("orlivane: " + std::string(path) + ":2: markers-color takes ", 0), 0u)
        << command.warnings[0];
    EXPECT_NE(command.warnings[0].find("'reddish'; the markers stay #C8C8C8"), std::string::npos)
        << command.warnings[0];
    EXPECT_EQ(command.warnings[1].rfind("orlivane: " + std::string(path) + ":3: logo takes ", 0), 0u)
        << command.warnings[1];
}

// Where the file lies: XDG_CONFIG_HOME when it is an absolute path, else
// HOME's .config; nowhere when neither is absolute.
TEST(SettingsFile, ItLiesInXdgConfigHomeOrElseInHomesConfig) {
    // A trailing slash on the base directory isn't doubled, and an empty string counts like an
    // unset one.
    struct Case {
        const char* xdgConfigHome;  // null: unset
        const char* home;
        // Empty when there is no place for the file.
        const char* path;
    } cases[] = {
        {nullptr, "/home/ann", "/home/ann/.config/orlivane/orlivane.conf"},
        {"/srv/conf", "/home/ann", "/srv/conf/orlivane/orlivane.conf"},
        {"/srv/conf/", "/home/ann", "/srv/conf/orlivane/orlivane.conf"},
        {"", "/home/ann", "/home/ann/.config/orlivane/orlivane.conf"},
        {"conf", "/home/ann", "/home/ann/.config/orlivane/orlivane.conf"},  // relative: ignored
        {"./conf", "/home/ann/", "/home/ann/.config/orlivane/orlivane.conf"},
        {"/", "/home/ann", "/orlivane/orlivane.conf"},
        {nullptr, "/", "/.config/orlivane/orlivane.conf"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"conf", "home", ""},
        {"/srv/conf", nullptr, "/srv/conf/orlivane/orlivane.conf"},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so null is replaced here; "(unset)"
        // also tells it from an empty string in a failure message.
        SCOPED_TRACE(std::string(c.xdgConfigHome ? c.xdgConfigHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(settingsFilePath(c.xdgConfigHome, c.home), c.path);
    }
}

}  // namespace
