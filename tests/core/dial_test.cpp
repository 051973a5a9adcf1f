/*
 * Draws the clock's dial on a canvas that records its calls, then checks those calls: shapes,
 * ticks, numerals, the line of text, fallback fonts and the order of release. A test sets the
 * settings, the date text or the canvas's installed fonts first, because the fixture's draw reads
 * them when it runs, and then looks calls up by operation name. Coordinates are for a 1920 x 1080
 * picture, centred on 960, 540, unless a test passes another size.
 */
#include "core/picture/dial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "common/recording_canvas.h"
#include "core/settings/saver_settings.h"

namespace {

// An arbitrary id in place of a real picture. The canvas turns it into a surface pointer and
// records it as the target, so a call that drew elsewhere would show.
constexpr uintptr_t dialSurfaceId = 7;

// GoogleTest builds a new fixture for each test, so settings and recorded calls never carry over
// from one test to the next. Within one test they do, which matters to the tests that loop over
// cases.
class Dial : public testing::Test {
protected:
    RecordingCanvas canvas;
    SaverSettings settings{};
    // What the host formatted as the frame's short date.
    std::u16string dateText = u"04/03/2026";
    // Both brushes belong to the caller of the dial, which must use them but not release them.
    // They are still live after a draw, hence the count of 2 in the release checks. A second draw
    // in the same test makes two more, so those checks hold for a single draw.
    CanvasBrush* whiteBrush = nullptr;
    CanvasBrush* fillBrush = nullptr;

    void SetUp() override { setDefaultSettings(settings); }

    // Runs the dial with the frame cycle's three objects, then forgets the
    // calls that made them.
    FrameGeometry draw(int width, int height) {
        whiteBrush = canvas.createSolidFill(0xFFFFFFFF);
        fillBrush = canvas.createSolidFill(0xFF000000);
        // Forgets the recorded calls but not the live objects. Without it the two solid fills
        // would stand in the log before createGraphics.
        canvas.clear();
        const FrameGeometry g = computeFrameGeometry(width, height, settings.markersColor);
        drawDialPicture(canvas, RecordingCanvas::surface(dialSurfaceId), g, dateText.c_str(),
                 DialTools{whiteBrush, fillBrush}, settings);
        return g;
    }
};

TEST_F(Dial, GroundAndBezelAt1920x1080) {
    draw(1920, 1080);
    // at(0) throws when the call was never made, so the test fails there instead of reading past
    // an empty list.
    const RecordedCall graphics = canvas.only("createGraphics").at(0);
    EXPECT_EQ(graphics.target, dialSurfaceId);

    const auto rects = canvas.only("fillRectangle");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].args, (std::vector<double>{0, 0, 1920, 1080}));
    EXPECT_EQ(rects[0].object, RecordingCanvas::id(whiteBrush));

    const auto brush = canvas.only("createLineBrush").at(0);
    // The brush takes left, top, right and bottom: 447, 27, 1473, 1053. The discs below take a
    // corner with a width and a height instead. The brush's last two arguments are only counted.
    EXPECT_EQ(std::vector<double>(brush.args.begin(), brush.args.begin() + 4),
              (std::vector<double>{960 - 513, 540 - 513, 960 + 513, 540 + 513}));
    EXPECT_EQ(brush.args.size(), 6u);

    // The discs in painting order, each covering the middle of the one before. What stays visible
    // is a ring 8 wide (513 to 505), one 54 wide (505 to 451), one 10 wide (451 to 441) and the
    // white face. The colours are black with the alpha in the top byte, so the white disc under
    // the second and third gradients keeps them from darkening what was painted earlier.
    struct Disc {
        int radius;
        bool white;
        uint32_t from, to;  // 0, 0: a white fill
    } expected[] = {
        {513, false, 0x60000000, 0xC0000000}, {505, true, 0, 0},       {505, false, 0x80000000, 0xC0000000},
        {451, true, 0, 0},                    {451, false, 0xC0000000, 0x60000000}, {441, true, 0, 0},
    };
    const auto discs = canvas.only("fillEllipse");
    ASSERT_EQ(discs.size(), 6u);
    for (size_t i = 0; i < discs.size(); ++i) {
        SCOPED_TRACE(i);
        const Disc& e = expected[i];
        // For radius 513 the box is 447, 27, 1026, 1026.
        EXPECT_EQ(discs[i].args, (std::vector<double>{960.0 - e.radius, 540.0 - e.radius, 2.0 * e.radius,
                                                      2.0 * e.radius}));
        if (e.white) {
            // Compares the object and not just the colour: the dial has to fill with the brush it
            // was handed.
            EXPECT_EQ(discs[i].object, RecordingCanvas::id(whiteBrush));
        } else {
            EXPECT_TRUE(discs[i].gradient);
            EXPECT_EQ(discs[i].gradientFrom, e.from);
            EXPECT_EQ(discs[i].gradientTo, e.to);
        }
    }
}

TEST_F(Dial, SixtyTicksBetweenTwoCircles) {
    draw(1920, 1080);
    const auto lines = canvas.only("drawLine");
    ASSERT_EQ(lines.size(), 60u);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        // The angle uses 3.14 for pi, and the expected values must do the same. Tick 30 is then at
        // 3.14 radians, where the sine is about 0.0016, so its x is 960 + 423 * 0.0016 = 960.67
        // and not 960.
        const double theta = 6 * i * (3.14 / 180);
        EXPECT_FLOAT_EQ(lines[i].penWidth, i % 5 == 0 ? 24.0f : 1.0f);
        EXPECT_EQ(lines[i].penColor, 0xFF000000u);
        // Flat caps end the tick exactly on the two circles. A square or round cap would carry a
        // 24 wide tick 12 pixels past each of them.
        EXPECT_EQ(lines[i].startCap, static_cast<int>(LineCap::Flat));
        EXPECT_EQ(lines[i].endCap, static_cast<int>(LineCap::Flat));
        // Sine for x and minus cosine for y start at the top and go clockwise, since y grows
        // downwards. The first point is on the outer circle, the second on the inner one.
        EXPECT_FLOAT_EQ(lines[i].args[0], static_cast<float>(960 + 423 * std::sin(theta)));
        EXPECT_FLOAT_EQ(lines[i].args[1], static_cast<float>(540 - 423 * std::cos(theta)));
        EXPECT_FLOAT_EQ(lines[i].args[2], static_cast<float>(960 + 410 * std::sin(theta)));
        EXPECT_FLOAT_EQ(lines[i].args[3], static_cast<float>(540 - 410 * std::cos(theta)));
    }
    // Tick 0 points straight up: 540 - 423 = 117 and 540 - 410 = 130.
    EXPECT_FLOAT_EQ(lines[0].args[1], 117.0f);
    EXPECT_FLOAT_EQ(lines[0].args[3], 130.0f);
    EXPECT_NEAR(lines[30].args[0], 960.67, 0.01);

    const auto circles = canvas.only("drawEllipse");
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].args, (std::vector<double>{960 - 423, 540 - 423, 846, 846}));
    EXPECT_EQ(circles[1].args, (std::vector<double>{960 - 410, 540 - 410, 820, 820}));
    for (const auto& c : circles) EXPECT_FLOAT_EQ(c.penWidth, 3.0f);
}

TEST_F(Dial, StrokeUnitOneAsksForWidthZeroMinuteTicks) {
    draw(640, 480);
    const auto lines = canvas.only("drawLine");
    ASSERT_EQ(lines.size(), 60u);
    // The hour ticks go from 24 to 8 and the circles from 3 to 1, while the minute ticks go from 1
    // to 0. The zero has to reach the canvas as it is, not raised to 1.
    for (int i = 0; i < 60; ++i) EXPECT_FLOAT_EQ(lines[i].penWidth, i % 5 == 0 ? 8.0f : 0.0f) << i;
    for (const auto& c : canvas.only("drawEllipse")) EXPECT_FLOAT_EQ(c.penWidth, 1.0f);
    // The size of the text line goes in steps: 25 here, 50 in the 672 high picture and 75 in the
    // 1080 high one.
    EXPECT_FLOAT_EQ(static_cast<float>(canvas.only("addPathString").at(0).args[1]), 25.0f);
}

TEST_F(Dial, NumeralsTurnedAlongTheRim) {
    draw(1920, 1080);
    const auto fonts = canvas.only("createFont");
    // The turn is part of the font, so each numeral needs a font of its own. They are made from
    // XII clockwise: the one for III, at k = 3, is turned by -90 degrees.
    ASSERT_EQ(fonts.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        // Height 120, normal weight, upright, turned -30 degrees a numeral, anti-aliased.
        EXPECT_EQ(fonts[k].args, (std::vector<double>{120, 0, 0, -30.0 * k, double(FontQuality::Antialiased)}));
        EXPECT_EQ(fonts[k].wideText, u"Goodfish");
    }
    // Written out because the points are not mirror images of each other: VIII is at 704, 689 but
    // X at 703, 393, and IIII is at y 688. Filling the table in by symmetry would be a pixel off
    // in places.
    const int points[12][2] = {{960, 243},  {1108, 283}, {1217, 392}, {1256, 540}, {1217, 688}, {1108, 797},
                               {960, 836},  {812, 797},  {704, 689},  {664, 540},  {703, 393},  {811, 284}};
    const char* texts[12] = {"XII", "I", "II", "III", "IIII", "V", "VI", "VII", "VIII", "IX", "X", "XI"};
    const auto numerals = canvas.only("textOut");
    ASSERT_EQ(numerals.size(), 12u);
    for (int h = 0; h < 12; ++h) {
        SCOPED_TRACE(h);
        EXPECT_EQ(numerals[h].args,
                  (std::vector<double>{double(points[h][0]), double(points[h][1]), double(std::strlen(texts[h]))}));
        EXPECT_EQ(numerals[h].text, texts[h]);
        EXPECT_EQ(numerals[h].object, fonts[h].object) << "numeral h in font h";
        EXPECT_EQ(numerals[h].target, dialSurfaceId);
        // Each anchored at its baseline centre, in opaque black over the
        // dial, over the whole dial picture.
        EXPECT_EQ(numerals[h].textAnchor, int(TextAnchor::BaselineCenter));
        EXPECT_EQ(numerals[h].textColor, 0xFF000000u);
        EXPECT_EQ(numerals[h].textBackground, int(TextBackground::Transparent));
        EXPECT_FALSE(numerals[h].clipped);
    }
}

TEST_F(Dial, NumeralTableUsesFourStrokes) {
    // Entry 0 is empty so that an hour from 1 to 12 is its own index.
    EXPECT_STREQ(numeralTable[0], "");
    EXPECT_STREQ(numeralTable[4], "IIII");
    EXPECT_STREQ(numeralTable[9], "IX");
    EXPECT_STREQ(numeralTable[12], "XII");
}

TEST_F(Dial, TextLineInTheMarkersColourWithAThinOutline) {
    // Three different bytes, so that a mix-up of red and blue shows. A COLORREF holds red in its
    // lowest byte: red 0x33, green 0x22, blue 0x11.
    settings.markersColor = 0x00112233;
    draw(1920, 1080);
    const auto format = canvas.only("createStringFormat").at(0);
    EXPECT_EQ(canvas.only("setStringFormatAlign").at(0).args[0], double(TextAlignment::Center));
    EXPECT_EQ(canvas.only("setStringFormatLineAlign").at(0).args[0], double(TextAlignment::Center))
        << "asked for, though Wine ignores it";
    EXPECT_EQ(canvas.count("createPath"), 1);

    const auto text = canvas.only("addPathString");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].wideText, u"QUARTZ");
    // The box starts at the centre's height, y 540, and spans the bezel: x is 960 - 513 = 447 and
    // the width 2 * 513 = 1026. Its height of 342 is two thirds of 513.
    EXPECT_EQ(text[0].args,
              (std::vector<double>{-1, 75, 447, 540, 1026, 342, double(format.object)}));
    EXPECT_EQ(text[0].object, canvas.only("createFontFamily").at(0).object);

    const auto fill = canvas.only("fillPath");
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].object, RecordingCanvas::id(fillBrush));
    // The fixture made this brush black, so the dial must have recoloured it before filling. The
    // canvas wants alpha, red, green, blue, which turns 0x00112233 into 0xFF332211.
    EXPECT_EQ(fill[0].brushColor, 0xFF332211u);
    const auto outline = canvas.only("drawPath");
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_FLOAT_EQ(outline[0].penWidth, 1.0f);
    EXPECT_EQ(outline[0].penColor, 0xFF000000u);
    // The fill has to come first, or it would paint over the inner half of the outline.
    EXPECT_LT(canvas.indexOf("fillPath"), canvas.indexOf("drawPath"));
}

TEST_F(Dial, PreviewSurfaceValues) {
    // The picture of a 152 x 112 preview, enlarged six times.
    draw(912, 672);
    EXPECT_EQ(canvas.only("createFont").at(0).args[0], 89);
    const auto text = canvas.only("addPathString").at(0);
    // The same box around a centre of 456, 336 with a bezel radius of 319: x is 456 - 319 = 137,
    // the width 638, and two thirds of 319 is cut down to 212.
    EXPECT_EQ(std::vector<double>(text.args.begin() + 1, text.args.begin() + 6),
              (std::vector<double>{50, 137, 336, 638, 212}));
    const auto lines = canvas.only("drawLine");
    EXPECT_FLOAT_EQ(lines[0].args[1], 336.0f - 263);
    EXPECT_FLOAT_EQ(lines[0].args[3], 336.0f - 254);
    EXPECT_EQ(canvas.only("textOut").at(0).args[1], 336 - 185);
}

// Only LogoOff and LogoDate are special. Other values, the unknown 9 and -3 among them, show the
// user's text, and an empty text still goes through the path and the fill.
TEST_F(Dial, LineTextByMode) {
    struct Case {
        int32_t mode;
        const char16_t* logoText;
        bool drawn;
        const char16_t* shown;
    } cases[] = {
        {LogoOff, u"QUARTZ", false, nullptr}, {LogoDate, u"QUARTZ", true, u"04/03/2026"},
        {LogoText, u"Hello", true, u"Hello"}, {9, u"Nine", true, u"Nine"},
        {-3, u"Minus", true, u"Minus"},       {LogoText, u"", true, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        canvas.calls.clear();
        settings.logoMode = c.mode;
        std::u16string text(c.logoText);
        std::copy(text.begin(), text.end(), settings.logoText);
        // The settings outlive the loop's cases, so the end must be set again. Without it "Hello"
        // copied over "QUARTZ" would read "HelloZ".
        settings.logoText[text.size()] = 0;
        draw(1920, 1080);
        const auto added = canvas.only("addPathString");
        ASSERT_EQ(added.size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(canvas.count("fillPath"), c.drawn ? 1 : 0);
        // With the line off there is no call to look at, and the expected text is a null pointer
        // that must not be compared.
        if (c.drawn) {
            EXPECT_EQ(added[0].wideText, c.shown);
        }
        // The family, format and path are made and released in every mode.
        EXPECT_EQ(canvas.count("createFontFamily"), 1);
        EXPECT_EQ(canvas.count("deleteFontFamily"), 1);
        EXPECT_EQ(canvas.count("createStringFormat"), 1);
        EXPECT_EQ(canvas.count("deleteStringFormat"), 1);
        EXPECT_EQ(canvas.count("createPath"), 1);
        EXPECT_EQ(canvas.count("deletePath"), 1);
    }
}

TEST_F(Dial, DateLineShowsTheDateTheHostFormatted) {
    settings.logoMode = LogoDate;
    dateText = u"31/12/2027";
    draw(1920, 1080);
    EXPECT_EQ(canvas.only("addPathString").at(0).wideText, u"31/12/2027");
    // Only the Date mode shows it.
    settings.logoMode = LogoText;
    canvas.clear();
    draw(1920, 1080);
    EXPECT_EQ(canvas.only("addPathString").at(0).wideText, u"QUARTZ");
}

// A control character would break the line (a line feed) or draw a box:
// C0, DEL and C1 are shown as spaces, in the user's text and in the date,
// and the characters next to them are not.
TEST_F(Dial, ControlCharactersInTheLineAreShownAsSpaces) {
    // Controls are replaced one for one, so the length stays the same. The cases sit on the edges:
    // U+001F and U+007F change while U+0020 and U+007E stay, and U+009F changes while U+00A0
    // stays. The clock face U+1F550 is the pair 0xD83D, 0xDD50, both far above the replaced
    // ranges, so it is not torn apart.
    struct Case {
        int32_t mode;
        std::u16string text;  // the user's text, or the date
        std::u16string shown;
    } cases[] = {
        {LogoText, u"A\nB\tC\rD", u"A B C D"},
        {LogoText, u"\u0001\u001F\u0020\u007E\u007F", u"  \u0020\u007E "},
        {LogoText, u"\u0080x\u0085\u009F\u00A0\u00A1", u" x  \u00A0\u00A1"},
        {LogoText, u"\U0001F550\u2028\uFFFD", u"\U0001F550\u2028\uFFFD"},
        {LogoDate, u"04/03\n2026", u"04/03 2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.text.size());
        canvas.calls.clear();
        settings.logoMode = c.mode;
        if (c.mode == LogoDate) {
            dateText = c.text;
        } else {
            std::copy(c.text.begin(), c.text.end(), settings.logoText);
            settings.logoText[c.text.size()] = 0;
        }
        draw(1920, 1080);
        EXPECT_EQ(canvas.only("addPathString").at(0).wideText, c.shown);
    }
}

TEST_F(Dial, MissingFamilyFallsBackOnTheFaceTheNumeralsGot) {
    canvas.anyFamilyInstalled = false;
    // The only family this canvas can make, so asking for Goodfish yields object 0 and the dial
    // has to try a second time.
    canvas.installedFamilies = {u"Matched Face"};
    draw(1920, 1080);
    const auto families = canvas.only("createFontFamily");
    ASSERT_EQ(families.size(), 2u);
    EXPECT_EQ(families[0].wideText, u"Goodfish");
    EXPECT_EQ(families[0].object, 0u);
    EXPECT_EQ(families[1].wideText, u"Matched Face");
    EXPECT_EQ(canvas.only("addPathString").at(0).object, families[1].object);
    // The face asked for is the first numeral font's.
    const auto asked = canvas.only("matchedFaceName");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].object, canvas.only("createFont").at(0).object);
    EXPECT_EQ(asked[0].target, dialSurfaceId);
    EXPECT_EQ(canvas.live.size(), 2u) << "only the frame cycle's two brushes remain";
}

TEST_F(Dial, NoFamilyAtAllLeavesTheLineEmptyAndTheRestDrawn) {
    canvas.anyFamilyInstalled = false;
    draw(1920, 1080);
    EXPECT_EQ(canvas.only("addPathString").at(0).object, 0u) << "no family: the path stays empty";
    // The family was never made, so there is nothing to release. The path, the format and the
    // fonts still are, as the count of live objects shows.
    EXPECT_EQ(canvas.count("deleteFontFamily"), 0);
    EXPECT_EQ(canvas.count("textOut"), 12);
    EXPECT_EQ(canvas.releaseErrors, "");
    EXPECT_EQ(canvas.live.size(), 2u);
}

TEST_F(Dial, ReleasesEverythingInReverseOrder) {
    draw(1920, 1080);
    EXPECT_EQ(canvas.releaseErrors, "");
    EXPECT_EQ(canvas.live.size(), 2u) << "only the frame cycle's two brushes remain";
    const int released = canvas.indexOf("deleteFont");
    ASSERT_GE(released, 0);
    EXPECT_EQ(canvas.calls[released - 1].op, "drawPath") << "the fonts outlive the text line";
    std::vector<std::string> tail;
    // Takes everything from the first deleteFont to the last call, so a stray call after the
    // releases fails the comparison too.
    for (int i = released; i < static_cast<int>(canvas.calls.size()); ++i) tail.push_back(canvas.calls[i].op);
    std::vector<std::string> expected(12, "deleteFont");
    // From the path on, objects go in the reverse of the order they were made in. The twelve fonts
    // go before them, and from 0 to 11. The one deleteBrush is for the dial's own line brush.
    for (const char* op : {"deletePath", "deleteStringFormat", "deleteFontFamily", "deleteBrush", "deleteGraphics"})
        expected.push_back(op);
    EXPECT_EQ(tail, expected);
    const auto fonts = canvas.only("createFont");
    const auto deleted = canvas.only("deleteFont");
    for (int k = 0; k < 12; ++k) EXPECT_EQ(deleted[k].object, fonts[k].object) << "fonts 0 to 11 in order";
    EXPECT_EQ(canvas.only("deleteBrush").at(0).object, canvas.only("createLineBrush").at(0).object);
}

TEST_F(Dial, StepsRunInOrder) {
    draw(1920, 1080);
    const char* order[] = {"createGraphics", "fillRectangle",    "createLineBrush",
                           "fillEllipse",    "drawLine",         "drawEllipse",    "createFont",
                           "textOut",        "createFontFamily", "createStringFormat", "createPath",
                           "addPathString",  "fillPath",         "drawPath",       "deleteFont"};
    // Starting at -1 lets the first operation be at index 0, while an operation that was never
    // recorded, with its negative index, still fails. Only the first call of each kind is
    // compared.
    int last = -1;
    for (const char* op : order) {
        const int at = canvas.indexOf(op);
        EXPECT_GT(at, last) << op;
        last = at;
    }
    // The text's outline is 1.0 wide, whatever the ticks and circles were.
    EXPECT_FLOAT_EQ(canvas.only("drawPath").at(0).penWidth, 1.0f);
}

}  // namespace
