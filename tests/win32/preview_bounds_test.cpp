// Previews of thin and huge windows: the pictures stay within 4096 pixels a
// side, the frame is drawn and reduced into the whole window, and the
// built saver runs in such a window for a few frames at a cost of a few MB
// (its peak memory is printed). Without the bound a 1 x 200 preview asked
// for two pictures of 768 x 153,600 pixels, about 940 MB.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/picture/geometry.h"
#include "core/settings/saver_settings.h"
#include "tools/win32/snapshot_image_win.h"
#include "win32/gdiplus_canvas_win.h"
#include "win32/scoped_gdi_win.h"
#include "win32/surfaces_win.h"
#include "win_test_support.h"

namespace {

struct Size {
    int width, height;
};

// The thin ones that asked for gigabytes, a huge one beyond the bound (drawn
// at its own size), and the display control panel's.
const Size previewSizes[] = {{1, 200}, {200, 1}, {2000, 3}, {3, 2000}, {5000, 30}, {152, 112}};

std::string named(const Size& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }


// One preview frame as the saver paints it, into a bitmap of the window's
// size that holds magenta where nothing was painted.
FrameImage paintedPreview(const Size& size, const SaverSettings& settings) {
    // The date line is not drawn with the default settings: no formatter.
    HeldClock held{ClockTime{2026, 3, 3, 4, 10, 9, 36, 0}, nullptr};
    const FrameServices services = held.services();
    ClockSurfaces clock;
    createClockSurfaces(gdiplusCanvas(), clock, size.width, size.height, true);
    const ScopedWindowDC screen(nullptr);
    MemoryBitmap target(screen.dc, size.width, size.height);
    RECT all{0, 0, size.width, size.height};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(target.dc, &all, magenta);
    DeleteObject(magenta);
    paintClock(gdiplusCanvas(), target.dc, clock, settings, services, false, 0, 0, size.width, size.height);
    FrameImage image = readImage(target.dc, size.width, size.height);
    releaseClockSurfaces(gdiplusCanvas(), clock);
    return image;
}

class PreviewBounds : public testing::Test {
protected:
    static void SetUpTestSuite() { gdiplus = new ScopedGdiplus; }
    static void TearDownTestSuite() { delete gdiplus; }
    static ScopedGdiplus* gdiplus;
};
ScopedGdiplus* PreviewBounds::gdiplus = nullptr;

TEST_F(PreviewBounds, PicturesStayWithinTheBoundAndFillTheWindow) {
    SaverSettings settings{};
    setDefaultSettings(settings);
    for (const Size& size : previewSizes) {
        SCOPED_TRACE(named(size));
        ClockSurfaces clock;
        createClockSurfaces(gdiplusCanvas(), clock, size.width, size.height, true);
        ASSERT_NE(clock.frameSurface, nullptr) << "the pictures were made";
        if (size.width <= pictureMaxSide && size.height <= pictureMaxSide) {
            EXPECT_LE(clock.surfaceWidth, pictureMaxSide);
            EXPECT_LE(clock.surfaceHeight, pictureMaxSide);
        } else {
            EXPECT_EQ(clock.surfaceWidth, size.width) << "a window beyond the bound at its own size";
            EXPECT_EQ(clock.surfaceHeight, size.height);
        }
        EXPECT_EQ(clock.surfaceWidth / size.width, clock.surfaceHeight / size.height) << "a whole factor";
        EXPECT_EQ(clock.surfaceWidth % size.width, 0);
        releaseClockSurfaces(gdiplusCanvas(), clock);

        // Drawn through the saver's own paint into a window-sized bitmap
        // painted magenta first: the reduced frame covers all of it, with
        // the white of the dial and the darker bezel among its pixels.
        const FrameImage image = paintedPreview(size, settings);
        ASSERT_EQ(image.width, size.width);
        ASSERT_EQ(image.height, size.height);
        int untouched = 0, light = 0, dark = 0;
        for (const uint32_t pixel : image.pixels) {
            untouched += pixel == 0xFF00FF;
            const int grey = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
            light += grey > 3 * 240;
            dark += grey < 3 * 200;
        }
        EXPECT_EQ(untouched, 0);
        EXPECT_GT(light, 0) << "the white of the dial";
        EXPECT_GT(dark, 0) << "the bezel and the hands";
    }
}

// A borderless window of exactly the client size, as a host gives its
// preview area.
HWND previewParent(const Size& size) {
    return CreateWindowExA(0, "PreviewBoundsHost", "preview host", WS_POPUP | WS_VISIBLE, 0, 0, size.width,
                           size.height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

TEST_F(PreviewBounds, TheSaverRunsInThinAndHugePreviewsAtAFewMegabytes) {
    writeInstallKey(L"C:\\windows\\system32");
    registerTestClass("PreviewBoundsHost", DefWindowProcA);
    for (const Size& size : previewSizes) {
        SCOPED_TRACE(named(size));
        HWND host = previewParent(size);
        ASSERT_NE(host, nullptr);
        RECT client{};
        GetClientRect(host, &client);
        ASSERT_EQ(client.right, size.width);
        ASSERT_EQ(client.bottom, size.height);
        Process saver = startProcess("\"" + scrPath() + "\" /p " + std::to_string(reinterpret_cast<uintptr_t>(host)));
        ASSERT_NE(saver.handle, nullptr);
        EXPECT_NE(waitForChild(host, "ORLIVANE", 15000), nullptr) << "no preview child";
        pumpMessagesFor(1500);  // the first frame and a tick
        ASSERT_EQ(WaitForSingleObject(saver.handle, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the saver ended";
        PROCESS_MEMORY_COUNTERS_EX memory{};
        memory.cb = sizeof memory;
        ASSERT_TRUE(GetProcessMemoryInfo(saver.handle, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                                         sizeof memory));
        const double mb = 1024.0 * 1024.0;
        std::printf("preview %s: peak working set %.1f MB, peak private bytes %.1f MB\n", named(size).c_str(),
                    memory.PeakWorkingSetSize / mb, memory.PeakPagefileUsage / mb);
        // Generous: the bound's pictures and a reduced frame are a few MB;
        // the unbounded ones took about 940 MB.
        EXPECT_GT(memory.PeakWorkingSetSize, 0u) << "the memory was read";
        if (size.width * size.height < 200000) {
            EXPECT_LT(memory.PeakPagefileUsage, 200 * 1024 * 1024u);
        }
        DestroyWindow(host);
        EXPECT_EQ(waitPumping(saver, 5000), 0) << "it ends with its window";
    }
}

}  // namespace
