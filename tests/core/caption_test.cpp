#include "core/picture/caption.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/recording_canvas.h"

namespace {

constexpr uintptr_t frameSurfaceId = 8;

TEST(Caption, FontBandAndFormat) {
    RecordingCanvas canvas;
    drawHomePageCaption(canvas, RecordingCanvas::surface(frameSurfaceId), 1920, true, "https://home.example/x");
    const std::vector<std::string> expected = {"createFont", "drawText", "deleteFont"};
    EXPECT_EQ(canvas.ops(), expected);
    const RecordedCall font = canvas.only("createFont").at(0);
    // Height 24, normal weight, upright, not turned, anti-aliased.
    EXPECT_EQ(font.args, (std::vector<double>{24, 0, 0, 0, double(FontQuality::Antialiased)}));
    EXPECT_EQ(font.wideText, u"Palatino Linotype");
    const RecordedCall text = canvas.only("drawText").at(0);
    EXPECT_EQ(text.text, "https://home.example/x");
    EXPECT_EQ(text.args, (std::vector<double>{-1, 0, 0, 1920, 40}));
    EXPECT_EQ(text.object, font.object) << "drawn in the caption font";
    EXPECT_EQ(text.target, frameSurfaceId);
    EXPECT_EQ(text.textColor, 0xFF000000u) << "opaque black";
    EXPECT_EQ(text.textBackground, int(TextBackground::Transparent));
    EXPECT_FALSE(text.clipped) << "the whole frame, unless the caller clips it";
    EXPECT_EQ(canvas.only("deleteFont").at(0).object, font.object);
    EXPECT_TRUE(canvas.live.empty());
    EXPECT_EQ(canvas.releaseErrors, "");
}

// The rectangles the caller composes go with the text as its clip.
TEST(Caption, KeepsToTheClipItIsGiven) {
    RecordingCanvas canvas;
    const IntRect rects[2] = {{1800, 0, 40, 16}, {1850, 20, 70, 20}};
    drawHomePageCaption(canvas, RecordingCanvas::surface(frameSurfaceId), 1920, true, "a", standardCaptionSize,
                        ClipRects{rects, 2});
    const RecordedCall text = canvas.only("drawText").at(0);
    EXPECT_TRUE(text.clipped);
    EXPECT_EQ(text.clip, (std::vector<double>{1800, 0, 40, 16, 1850, 20, 70, 20}));
}

TEST(Caption, BandFollowsTheSurfaceWidth) {
    RecordingCanvas canvas;
    drawHomePageCaption(canvas, RecordingCanvas::surface(frameSurfaceId), 1366, true, "a");
    EXPECT_EQ(canvas.only("drawText").at(0).args,
              (std::vector<double>{-1, 0, 0, 1366, 40}));
}

TEST(Caption, NothingOutsideFullScreen) {
    RecordingCanvas canvas;
    drawHomePageCaption(canvas, RecordingCanvas::surface(frameSurfaceId), 912, false, "a");
    EXPECT_TRUE(canvas.calls.empty());
}

// The font and band grow with the screen's dpi as the dialogs do (to the
// nearest pixel), and with the picture's enlargement over the window it is
// shown in; at 96 dpi (and below, or unknown) in a picture of the window's
// size they are the standard 24 and 40.
TEST(Caption, SizeForTheDpiAndTheEnlargement) {
    struct Case {
        int dpi, shown, composed;
        CaptionSize size;
    } cases[] = {
        {96, 1080, 1080, {24, 40}},  {0, 1080, 1080, {24, 40}},   {72, 1080, 1080, {24, 40}},
        {-5, 768, 768, {24, 40}},    {120, 1080, 1080, {30, 50}}, {144, 1080, 1080, {36, 60}},
        {192, 2160, 2160, {48, 80}}, {100, 768, 768, {25, 42}},   {110, 768, 768, {28, 46}},
        // A small screen's enlarged picture: 480 shown high, 768 composed.
        {96, 480, 768, {38, 64}},    {144, 480, 768, {58, 96}},   {96, 0, 768, {24, 40}},
    };
    for (const Case& c : cases) {
        const CaptionSize size = captionSizeFor(c.dpi, c.shown, c.composed);
        EXPECT_EQ(size.fontHeight, c.size.fontHeight) << c.dpi << " dpi, " << c.shown << " in " << c.composed;
        EXPECT_EQ(size.bandHeight, c.size.bandHeight) << c.dpi << " dpi, " << c.shown << " in " << c.composed;
    }
}

// The desktop's Xft.dpi counts as it is; the screen's own size only in
// Windows' scale steps, rounded down, so that a server's rough 100 dpi
// changes nothing.
TEST(Caption, DpiFromTheResourceOrTheScreenSize) {
    struct Case {
        double resource;
        int pixels, millimetres;
        int dpi;
    } cases[] = {
        {144, 1024, 260, 144},   {120.4, 1024, 260, 120}, {110.5, 0, 0, 111},     {96, 3840, 300, 96},
        {0, 1024, 260, 96},      // 100 dpi: below the 120 step
        {0, 3840, 600, 144},     // 162.6 dpi: the 144 step
        {0, 3840, 500, 192},     // 195 dpi
        {0, 2560, 677, 96},      // 96.05 dpi
        {0, 1920, 0, 96},        {0, 0, 300, 96},         {-3, 1920, 508, 96},     {72, 1920, 300, 96},
        {5000, 1920, 508, 480},  {0, 20000, 100, 480},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captionDpiFor(c.resource, c.pixels, c.millimetres), c.dpi)
            << c.resource << " / " << c.pixels << " px in " << c.millimetres << " mm";
    EXPECT_EQ(captionDpiFor(std::nan(""), 1920, 508), 96) << "not a number: unset";
}

TEST(Caption, DrawnInTheSizeItIsGiven) {
    RecordingCanvas canvas;
    drawHomePageCaption(canvas, RecordingCanvas::surface(frameSurfaceId), 2560, true, "a", CaptionSize{36, 60});
    EXPECT_EQ(canvas.only("createFont").at(0).args, (std::vector<double>{36, 0, 0, 0, double(FontQuality::Antialiased)}));
    EXPECT_EQ(canvas.only("drawText").at(0).args,
              (std::vector<double>{-1, 0, 0, 2560, 60}));
    EXPECT_TRUE(canvas.live.empty());
}

}  // namespace
