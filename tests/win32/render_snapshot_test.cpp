// The snapshot tool end to end: options in, a picture file out.
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <string>

#include "tools/win32/snapshot_image_win.h"
#include "win_test_support.h"

namespace {

// Gives a file in the test output directory as a Windows path, since both the tool's command line
// and the Win32 calls in these tests take it.
std::string outputPath(const char* name) { return windowsPath(std::string(ORLIVANE_TEST_OUTPUT_DIR) + "/" + name); }

// Runs the tool as a separate process and hands back its exit code, which the tests compare with 0
// for success and 2 for refused options. The arguments go in unchanged, so a caller must quote its
// own paths.
int snapshot(const std::string& arguments) {
    return runProcess("\"" + windowsPath(ORLIVANE_SNAPSHOT_PATH) + "\" " + arguments, 60000);
}

class Snapshot : public testing::Test {
protected:
    // This start-up serves the test process alone; the tool runs in a process of its own. The
    // token must last until TearDownTestSuite, which passes it to GdiplusShutdown.
    static void SetUpTestSuite() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(token); }
    static ULONG_PTR token;
};
ULONG_PTR Snapshot::token = 0;

TEST_F(Snapshot, WritesAFullScreenPng) {
    const std::string path = outputPath("full.png");
    // A picture left by an earlier run must not be loaded in place of a new one.
    DeleteFileA(path.c_str());
    // The colour option has red in its low byte, while FrameImage::at has red in the high one:
    // 0x0000FF here is read back as 0xFF0000 below.
    ASSERT_EQ(snapshot("--size 800x600 --time 03:00:00 --seconds off --color 0x0000FF --out \"" + path + "\""), 0);
    FrameImage image;
    ASSERT_TRUE(loadImage(wide(path), &image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 600);
    EXPECT_EQ(image.at(2, 2), 0xFFFFFFu);
    EXPECT_EQ(image.at(400, 300), 0x000000u) << "the cap";
    // dialRadius 285: the hour hand (153 long) points right at 3:00, its red
    // inlay from 28 to 85 pixels out.
    EXPECT_EQ(image.at(400 + 60, 300), 0xFF0000u);
    // 130 pixels out is past the inlay's end at 85 but short of the hand's tip at 153, so the
    // black body shows.
    EXPECT_EQ(image.at(400 + 130, 300), 0x000000u);
}

TEST_F(Snapshot, WritesAReducedPreviewBmp) {
    const std::string path = outputPath("preview.bmp");
    DeleteFileA(path.c_str());
    ASSERT_EQ(snapshot("--preview --size 152x112 --out \"" + path + "\""), 0);
    FrameImage image;
    ASSERT_TRUE(loadImage(wide(path), &image));
    EXPECT_EQ(image.width, 152);
    EXPECT_EQ(image.height, 112);
    // No time is given, so the probe sits in a corner that the hands cannot reach.
    EXPECT_EQ(image.at(1, 1), 0xFFFFFFu);
}

// Minute 7 full screen, as the primary monitor and as any other shows it.
// The caption lies in the top band (40 rows); the hands never reach it.
TEST_F(Snapshot, CaptionOffLeavesOutOnlyTheCaption) {
    // Shared by all four runs, so that the frames can differ only by time and caption option.
    const std::string common = "--size 800x600 --date 2026-03-04 --seconds normal --logo text --text QUARTZ ";
    struct Frame {
        const char* name;
        const char* options;
        FrameImage image;
    } frames[] = {
        {"minute7-default.bmp", "--time 10:07:30", {}},
        {"minute7-on.bmp", "--time 10:07:30 --caption on", {}},
        {"minute7-off.bmp", "--time 10:07:30 --caption OFF", {}},
        {"minute8-off.bmp", "--time 10:08:30 --caption off", {}},
    };
    for (Frame& f : frames) {
        const std::string path = outputPath(f.name);
        DeleteFileA(path.c_str());
        ASSERT_EQ(snapshot(common + f.options + " --out \"" + path + "\""), 0) << f.options;
        ASSERT_TRUE(loadImage(wide(path), &f.image)) << f.name;
        ASSERT_EQ(f.image.width, 800);
        ASSERT_EQ(f.image.height, 600);
    }
    const FrameImage& byDefault = frames[0].image;
    const FrameImage& on = frames[1].image;
    const FrameImage& off = frames[2].image;
    const FrameImage& nextMinute = frames[3].image;
    EXPECT_EQ(on.pixels, byDefault.pixels) << "the caption is on unless asked otherwise";
    int captionPixels = 0, elsewhere = 0, bandUnlikeNextMinute = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            // The row picks the counter to raise: row 39 counts as caption, row 40 as elsewhere.
            if (on.at(x, y) != off.at(x, y)) ++(y < 40 ? captionPixels : elsewhere);
            // Only the band can be compared across minutes, because the hands move between
            // 10:07:30 and 10:08:30.
            if (y < 40 && off.at(x, y) != nextMinute.at(x, y)) ++bandUnlikeNextMinute;
        }
    }
    EXPECT_GT(captionPixels, 100) << "the caption's letters";
    EXPECT_EQ(elsewhere, 0) << "only the caption goes";
    EXPECT_EQ(bandUnlikeNextMinute, 0) << "without the caption the band is the bare dial, as at minute 8";
}

TEST_F(Snapshot, ThePreviewNeverShowsTheCaption) {
    FrameImage images[2];
    const char* captions[2] = {"on", "off"};
    for (int i = 0; i < 2; ++i) {
        const std::string path = outputPath(i == 0 ? "preview7-on.bmp" : "preview7-off.bmp");
        DeleteFileA(path.c_str());
        // Minute 7 is when a full-screen frame carries the caption, so equal pictures here show
        // that the preview ignores the option.
        ASSERT_EQ(snapshot(std::string("--preview --size 152x112 --time 10:07:30 --caption ") + captions[i] +
                           " --out \"" + path + "\""),
                  0);
        ASSERT_TRUE(loadImage(wide(path), &images[i]));
    }
    EXPECT_EQ(images[0].pixels, images[1].pixels);
}

TEST_F(Snapshot, RefusesBadOptions) {
    // One fault per run: a zero width, a missing value, an hour out of range, an unknown word or
    // an unknown option.
    for (const char* arguments : {"--size 0x5", "--size", "--time 25:00:00", "--seconds sometimes", "--bogus 1",
                                  "--caption maybe", "--caption"})
        EXPECT_EQ(snapshot(arguments), 2) << arguments;
}

}  // namespace
