// The snapshot tools' one option parser, which the Windows and the native
// tool and the picture tests share.
#include "tools/common/snapshot_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool parse(std::vector<const char*> words, SnapshotOptions* options) {
    return parseSnapshotOptions(static_cast<int>(words.size()), words.data(), 0, options);
}

TEST(SnapshotOptions, EveryOptionReachesTheRequestOrTheSettings) {
    SnapshotOptions o;
    ASSERT_TRUE(parse({"--size", "800x600", "--preview", "--time", "23:59:58", "--date", "2024-02-29", "--color",
                       "0x0000FF", "--font", "DejaVu Serif", "--seconds", "fullback", "--logo", "date", "--text",
                       "\xC3\xA9t\xC3\xA9", "--caption", "off", "--out", "x.png"},
                      &o));
    EXPECT_EQ(o.request.width, 800);
    EXPECT_EQ(o.request.height, 600);
    EXPECT_TRUE(o.request.preview);
    EXPECT_FALSE(o.request.caption);
    EXPECT_EQ(o.request.time.hour, 23);
    EXPECT_EQ(o.request.time.minute, 59);
    EXPECT_EQ(o.request.time.second, 58);
    EXPECT_EQ(o.request.time.year, 2024);
    EXPECT_EQ(o.request.time.month, 2);
    EXPECT_EQ(o.request.time.day, 29);
    EXPECT_EQ(o.request.time.dayOfWeek, 4);  // a Thursday
    EXPECT_EQ(o.settings.markersColor, 0x0000FFu);
    EXPECT_EQ(std::u16string(o.settings.fontName), u"DejaVu Serif");
    EXPECT_EQ(o.settings.secondsMode, 2);
    EXPECT_EQ(o.settings.logoMode, 1);
    EXPECT_EQ(std::u16string(o.settings.logoText), u"\u00E9t\u00E9");
    EXPECT_EQ(o.out, "x.png");
}

TEST(SnapshotOptions, NamesAndNamedValuesIgnoreCaseAndModesTakeNumbers) {
    SnapshotOptions o;
    ASSERT_TRUE(parse({"--SECONDS", "Off", "--Logo", "7", "--caption", "ON"}, &o));
    EXPECT_EQ(o.settings.secondsMode, 0);
    EXPECT_EQ(o.settings.logoMode, 7);  // the frame decides what an unknown mode draws
    EXPECT_TRUE(o.request.caption);
}

TEST(SnapshotOptions, NothingGivenKeepsTheDefaults) {
    SnapshotOptions o;
    ASSERT_TRUE(parse({}, &o));
    SaverSettings defaults{};
    setDefaultSettings(defaults);
    EXPECT_EQ(o.settings.markersColor, defaults.markersColor);
    EXPECT_EQ(std::u16string(o.settings.logoText), std::u16string(defaults.logoText));
    EXPECT_EQ(o.request.width, 1920);
    EXPECT_EQ(o.request.height, 1080);
    EXPECT_TRUE(o.request.caption);
    EXPECT_EQ(o.out, "clock.png");
}

TEST(SnapshotOptions, BadWordsAreRefused) {
    const std::string longText(textFieldUnits, 'x');  // one unit more than the field holds with its end
    const std::vector<std::vector<const char*>> bad = {
        {"--size"},  // a value missing
        {"--size", "0x600"},
        {"--size", "800x"},
        {"--size", "800x600x2"},
        {"--size", "16385x10"},
        {"--time", "24:00:00"},
        {"--time", "12:60:00"},
        {"--date", "1600-12-31"},
        {"--date", "2026-13-01"},
        {"--color", "-1"},
        {"--color", "0x100000000"},
        {"--color", "red"},
        {"--seconds", "sometimes"},
        {"--seconds", "99999999999"},
        {"--caption", "maybe"},
        {"--text", "\xFF"},
        {"--text", longText.c_str()},
        {"--unknown", "1"},
    };
    for (const auto& words : bad) {
        SnapshotOptions o;
        std::string shown;
        for (const char* w : words) shown += std::string(w) + " ";
        EXPECT_FALSE(parse(words, &o)) << shown;
    }
}

TEST(SnapshotOptions, DayOfWeekOfKnownDates) {
    struct Case {
        int y, m, d, weekday;
    } cases[] = {{2026, 3, 4, 3}, {2000, 1, 1, 6}, {1601, 1, 1, 1}, {2026, 12, 18, 5}, {2100, 3, 1, 1}};
    for (const Case& c : cases) EXPECT_EQ(dayOfWeekOf(c.y, c.m, c.d), c.weekday) << c.y << "-" << c.m << "-" << c.d;
}

}  // namespace
