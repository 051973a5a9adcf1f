#include "core/picture/caption.h"

#include <gtest/gtest.h>

#include "common/recording_canvas.h"

namespace {

constexpr uintptr_t frameSurfaceId = 8;

TEST(Caption, FontBandAndFormat) {
    RecordingCanvas canvas;
    drawHomePageCaption(canvas, RecordingCanvas::surface(frameSurfaceId), 1920, true, "https://home.example/x");
    const std::vector<std::string> expected = {"createFont",   "selectFont",   "setTextColor", "setBkMode",
                                               "setTextAlign", "drawText",    "selectFont",   "deleteFont"};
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
    EXPECT_EQ(canvas.only("setTextColor").at(0).args[0], double(0xFF000000u)) << "opaque black";
    EXPECT_EQ(canvas.only("setBkMode").at(0).args[0], double(TextBackground::Transparent));
    EXPECT_EQ(canvas.only("setTextAlign").at(0).args[0], double(TextAnchor::LeftTop));
    EXPECT_EQ(canvas.only("selectFont").at(1).object, RecordingCanvas::systemFont) << "previous font back";
    EXPECT_EQ(canvas.only("deleteFont").at(0).object, font.object);
    EXPECT_TRUE(canvas.live.empty());
    EXPECT_EQ(canvas.releaseErrors, "");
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

}  // namespace
