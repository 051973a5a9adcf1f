#include "core/cli/color_forms.h"

#include <gtest/gtest.h>

namespace {

// A colour takes every form the settings or a user may give it; the
// forms X reads give what XParseColor gives (the linux suite compares them
// with it): the digits after '#' are a channel's high bits, rgb: scales.
TEST(ColorForms, ColoursAreHexTheRgbFormOrXColourNames) {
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
        uint32_t color = 0x12345678;
        EXPECT_EQ(parseColor(c.text, &color), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(color, c.ok ? c.colorref : 0x12345678u) << "'" << c.text << "'";
    }
}

}  // namespace
