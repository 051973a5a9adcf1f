/*
 * Feeds tables of strings to parseWindowNumber and parseGeometry and compares the returned flag
 * and the parsed result with what each row lists. Accepted rows pin exact values, rejected rows
 * pin the refusal. The two tests share no state, so a format rule can be covered by adding a row.
 */
#include "core/cli/hack_values.h"

#include <gtest/gtest.h>

namespace {

// "017" must read as decimal 17, not octal 15. The range ends at 4294967295, so the next number
// must be refused rather than wrap.
TEST(HackValues, WindowNumbersAreDecimalOrHexAndNeverZero) {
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

// A minus sign sets fromRight or fromBottom and leaves the offset positive, so -0 differs from +0.
TEST(HackValues, GeometryIsReadAsXReadsIt) {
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
        // Filled in beforehand so that a rejected string which still wrote to g differs from the
        // copy in before.
        HackGeometry g{true, 1, 2, true, 3, 4, true, true};
        const HackGeometry before = g;
        ASSERT_EQ(parseGeometry(c.text, &g), c.ok);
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

}  // namespace
