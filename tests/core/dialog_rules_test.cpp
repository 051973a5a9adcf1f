// The window-free rules of the configure-mode dialogs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/settings/dialog_rules.h"

namespace {

TEST(DialogRules, StoredModeToRadioChoice) {
    struct Case {
        int32_t mode;
        int index;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {9, 2}, {-1, 2}, {INT32_MIN, 2}, {INT32_MAX, 2}};
    for (const Case& c : cases) EXPECT_EQ(modeChoiceIndex(c.mode), c.index) << c.mode;
}

TEST(DialogRules, RadioChoiceToStoredMode) {
    EXPECT_EQ(modeFromChoices(false, false), 0);
    EXPECT_EQ(modeFromChoices(true, false), 1);
    EXPECT_EQ(modeFromChoices(false, true), 2);
    // An odd stored mode shows as the third choice and comes back as 2.
    for (int32_t odd : {7, 9, -3}) {
        const int index = modeChoiceIndex(odd);
        EXPECT_EQ(modeFromChoices(index == 1, index == 2), 2) << odd;
    }
    for (int32_t mode : {0, 1, 2}) {
        const int index = modeChoiceIndex(mode);
        EXPECT_EQ(modeFromChoices(index == 1, index == 2), mode);
    }
}

TEST(DialogRules, CustomColorsRunRoundTheHueCircleThenGreys) {
    // Checked as red, green, blue of each COLORREF, the way a user reads them.
    const int rgb[pickerCustomColorCount][3] = {
        {255, 0, 0},   {255, 128, 0}, {255, 255, 0},   {128, 255, 0},   {0, 255, 0},     {0, 255, 128},
        {0, 255, 255}, {0, 128, 255}, {0, 0, 255},     {128, 0, 255},   {255, 0, 255},   {255, 0, 128},
        {100, 100, 100}, {150, 150, 150}, {175, 175, 175}, {200, 200, 200}};
    for (int i = 0; i < pickerCustomColorCount; ++i) {
        const uint32_t c = pickerCustomColors[i];
        EXPECT_EQ(int(c & 0xFF), rgb[i][0]) << i;
        EXPECT_EQ(int(c >> 8 & 0xFF), rgb[i][1]) << i;
        EXPECT_EQ(int(c >> 16 & 0xFF), rgb[i][2]) << i;
        EXPECT_EQ(c >> 24, 0u) << i;
    }
    EXPECT_EQ(pickerCustomColors[15], 13158600u) << "the last one is the default markers colour";
}

TEST(DialogRules, ProductLine) {
    char line[512];
    EXPECT_EQ(formatProductLine(line, sizeof line, "Orlivane", "2.02"), 21u);
    EXPECT_STREQ(line, "Orlivane version 2.02");
    formatProductLine(line, sizeof line, "", "");
    EXPECT_STREQ(line, " version ");
}

TEST(DialogRules, ProductLineIsCutToItsBuffer) {
    char line[12];
    std::memset(line, 'x', sizeof line);
    EXPECT_EQ(formatProductLine(line, 10, "Orlivane", "2.02"), 9u);
    EXPECT_STREQ(line, "Orlivane ");
    EXPECT_EQ(line[10], 'x') << "nothing written past the given size";
    EXPECT_EQ(formatProductLine(line, 1, "Orlivane", "2.02"), 0u);
    EXPECT_STREQ(line, "");
    line[0] = 'y';
    EXPECT_EQ(formatProductLine(line, 0, "Orlivane", "2.02"), 0u);
    EXPECT_EQ(line[0], 'y');
    const std::string longName(600, 'n');
    char big[512];
    EXPECT_EQ(formatProductLine(big, sizeof big, longName.c_str(), "2.02"), 511u);
}

TEST(DialogRules, APictureGrowsWithTheDpiInsideItsFrame) {
    const PixelSize logo = {203, 61};
    struct Case {
        int dpi;
        PixelSize frame;
        PixelSize shown;
    } cases[] = {
        {96, {203, 61}, {203, 61}},   // as drawn
        {96, {201, 59}, {203, 61}},   // a frame a little small clips, as it always did
        {72, {150, 45}, {203, 61}},   // never below the size it is drawn at
        {144, {400, 200}, {305, 92}},  // room to spare: the dpi decides
        {144, {306, 91}, {301, 91}},   // one pixel short in height: kept in proportion
        {144, {300, 200}, {300, 90}},  // short in width
        {144, {210, 70}, {210, 63}},
        {144, {204, 61}, {203, 61}},   // fitting would shrink it below its own size
        {192, {500, 500}, {406, 122}},
    };
    for (const Case& c : cases) {
        const PixelSize shown = scaledPictureSize(logo, c.dpi, c.frame);
        EXPECT_EQ(shown.width, c.shown.width) << c.dpi << " dpi in " << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(shown.height, c.shown.height) << c.dpi << " dpi in " << c.frame.width << "x" << c.frame.height;
    }
}

}  // namespace
