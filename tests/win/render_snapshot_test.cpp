// The snapshot tool end to end: options in, a picture file out.
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <string>

#include "tools/snapshot_image_win.h"
#include "win_test_support.h"

namespace {

std::string outputPath(const char* name) { return windowsPath(std::string(ORLIVANE_TEST_OUTPUT_DIR) + "/" + name); }

int snapshot(const std::string& arguments) {
    return runProcess("\"" + windowsPath(ORLIVANE_SNAPSHOT_PATH) + "\" " + arguments, 60000);
}

class Snapshot : public testing::Test {
protected:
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
    DeleteFileA(path.c_str());
    ASSERT_EQ(snapshot("--size 800x600 --time 03:00:00 --seconds off --color 0x0000FF --out \"" + path + "\""), 0);
    FrameImage image;
    ASSERT_TRUE(loadImage(wide(path), &image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 600);
    EXPECT_EQ(image.at(2, 2), 0xFFFFFFu);
    EXPECT_EQ(image.at(400, 300), 0x000000u) << "the cap";
    // faceRadius 285: the hour hand (153 long) points right at 3:00, its red
    // inlay from 28 to 85 pixels out.
    EXPECT_EQ(image.at(400 + 60, 300), 0xFF0000u);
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
    EXPECT_EQ(image.at(1, 1), 0xFFFFFFu);
}

TEST_F(Snapshot, RefusesBadOptions) {
    for (const char* arguments : {"--size 0x5", "--size", "--time 25:00:00", "--seconds sometimes", "--bogus 1"})
        EXPECT_EQ(snapshot(arguments), 2) << arguments;
}

}  // namespace
