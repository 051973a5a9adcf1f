// Frames under faults of the platform: surfaces that could not be made
// (an empty preview area, a reference device context that is gone, a size
// no bitmap can have), and the preview's parent destroyed while a frame is
// being painted. Each frame must complete, release what it made and leave
// the target as it was when there was nothing to draw.
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include "saver_test_support.h"

#include <cstring>
#include <memory>

#include "win32/app_win.h"
#include "win32/saver_window_win.h"
#include "win32/gdiplus_canvas_win.h"
#include "win32/surfaces_win.h"
#include "core/settings/saver_settings.h"

namespace {

const COLORREF marker = RGB(12, 34, 56);

const ClockTime frameTime{2026, 3, 3, 4, 10, 7, 30, 0};  // minute 7: the caption too

class Environment : public SaverProcessEnvironment {
public:
    void SetUp() override {
        SaverProcessEnvironment::SetUp();
        app.settings.logoMode = LogoDate;
        registerTestClass("FaultPreviewParent", DefWindowProcA);
    }
};
testing::Environment* const environment = testing::AddGlobalTestEnvironment(new Environment);

long long liveObjects() {
    const DrawingObjectCounts c = drawingObjectCounts();
    return (c.gdiplusCreated - c.gdiplusReleased) + (c.fontsCreated - c.fontsReleased);
}

long long createdObjects() {
    const DrawingObjectCounts c = drawingObjectCounts();
    return c.gdiplusCreated + c.fontsCreated;
}

// A memory bitmap standing in for the window, filled with the marker.
struct Target {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    int width;
    int height;
    Target(int w, int h) : width(w), height(h) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(marker);
        RECT all = {0, 0, w, h};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Target() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    bool untouched() const {
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 7)
                if (GetPixel(dc, x, y) != marker) return false;
        return true;
    }
};

// The size of the bitmap selected into a surface's device context.
SIZE selectedBitmapSize(HDC dc) {
    BITMAP info = {};
    GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

class FaultFrame : public testing::Test {
protected:
    void SetUp() override { liveBefore = liveObjects(); }
    void TearDown() override { EXPECT_EQ(liveObjects(), liveBefore) << "every drawing object made was released"; }
    // One paint of the clock onto target, as the window paints.
    void paint(Canvas& canvas, ClockSurfaces& clock, HDC target, int clientWidth, int clientHeight) {
        paintClock(canvas, target, clock, app.settings, services, !clock.preview, 0, 0, clientWidth, clientHeight);
    }
    HeldClock held{frameTime, formatShortDate};
    const FrameServices services = held.services();
    long long liveBefore = 0;
};

TEST_F(FaultFrame, AnEmptyPreviewAreaGivesEmptySurfacesAndNoPicture) {
    const struct {
        int width;
        int height;
        bool preview;
    } cases[] = {{0, 0, true}, {0, 112, true}, {152, 0, true}, {0, 0, false}, {0, 300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.preview ? " preview" : " full screen"));
        ClockSurfaces clock;
        createClockSurfaces(gdiplusCanvas(), clock, c.width, c.height, c.preview);
        EXPECT_EQ(clock.surfaceWidth * clock.surfaceHeight, 0);
        Target target(152, 112);
        const long long made = createdObjects();
        paint(gdiplusCanvas(), clock, target.dc, c.width, c.height);
        EXPECT_FALSE(clock.dialDirty) << "the paint completed";
        EXPECT_EQ(createdObjects(), made) << "nothing is drawn on an empty surface";
        EXPECT_TRUE(target.untouched());
        releaseClockSurfaces(gdiplusCanvas(), clock);
    }
}

TEST_F(FaultFrame, SurfacesWhoseDeviceContextsCouldNotBeMade) {
    // A device context that no longer exists: every creation fails.
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    const std::unique_ptr<Canvas> canvas = gdiplusCanvasFor(gone);
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "preview" : "full screen");
        ClockSurfaces clock;
        createClockSurfaces(*canvas, clock, 152, 112, preview);
        ASSERT_EQ(clock.frameSurface, nullptr) << "the premise: no surface could be made";
        Target target(152, 112);
        for (int frame = 0; frame < 3; ++frame) {
            clock.dialDirty = frame == 0;
            paint(*canvas, clock, target.dc, 152, 112);
            EXPECT_FALSE(clock.dialDirty);
        }
        EXPECT_TRUE(target.untouched()) << "nothing was copied from surfaces that do not exist";
        releaseClockSurfaces(*canvas, clock);
    }
}

TEST_F(FaultFrame, SurfacesWhoseBitmapsCouldNotBeMade) {
    // A bitmap whose byte count does not fit 32 bits cannot be made,
    // whatever the memory: the device contexts exist, but keep their
    // one-pixel default bitmap. (The dial is drawn at this size all the
    // same, into the one pixel: 70,000 keeps its glyphs cheap enough.)
    const int side = 70000;
    ClockSurfaces clock;
    createClockSurfaces(gdiplusCanvas(), clock, side, side, false);
    ASSERT_NE(clock.frameSurface, nullptr);
    const SIZE selected = selectedBitmapSize(surfaceDC(clock.frameSurface));
    ASSERT_EQ(selected.cx, 1) << "the premise: the bitmap could not be made";
    Target target(64, 48);
    for (int frame = 0; frame < 3; ++frame) {
        clock.dialDirty = frame == 0;
        paint(gdiplusCanvas(), clock, target.dc, side, side);
        EXPECT_FALSE(clock.dialDirty);
    }
    releaseClockSurfaces(gdiplusCanvas(), clock);
}

// The preview's parent goes away from inside a frame: the frame clock, read
// between BeginPaint and EndPaint, destroys it.
struct DestroyingClock {
    HWND parentToDestroy = nullptr;
    int framesUntilDestroy = 0;
};
ClockTime destroyingClock(void* context) {
    DestroyingClock& clock = *static_cast<DestroyingClock*>(context);
    if (clock.parentToDestroy && --clock.framesUntilDestroy == 0) {
        DestroyWindow(clock.parentToDestroy);
        clock.parentToDestroy = nullptr;
    }
    return frameTime;
}
void systemDate(void*, const ClockTime& time, char16_t* text, int capacity) { formatShortDate(time, text, capacity); }

TEST_F(FaultFrame, PreviewParentDestroyedWhileAFrameIsPainted) {
    for (int dial : {1, 0}) {
        SCOPED_TRACE(dial ? "while the dial is drawn" : "over the cached dial");
        HWND parent = CreateWindowExA(0, "FaultPreviewParent", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                                      160, nullptr, nullptr, app.instance, nullptr);
        ASSERT_NE(parent, nullptr);
        SaverWindowSetup setup;
        setup.mode = SaverMode::Preview;
        setup.parentWindow = parent;
        setup.settings = &app.settings;
        setup.services = &services;
        SaverWindow saver(setup);
        HWND window = createSaverWindow(saver, app.instance, SW_SHOWNORMAL);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window, FindWindowExA(parent, nullptr, "ORLIVANE", nullptr));
        EXPECT_FALSE(takeQuit());
        ASSERT_NE(saver.state.clocks.at(0).surfaces.frameSurface, nullptr);

        DestroyingClock destroying{parent, 1};
        saver.state.services = FrameServices{&destroying, destroyingClock, systemDate};
        saver.state.clocks.at(0).surfaces.dialDirty = dial;
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        saver.state.services = services;

        EXPECT_EQ(destroying.parentToDestroy, nullptr) << "the parent went during the paint";
        EXPECT_FALSE(IsWindow(parent));
        EXPECT_FALSE(IsWindow(window)) << "the preview went with it";
        EXPECT_EQ(saver.state.clocks.at(0).surfaces.frameSurface, nullptr) << "the surfaces were released";
        EXPECT_TRUE(takeQuit()) << "the saver ends";
        EXPECT_EQ(liveObjects(), liveBefore) << "the interrupted frame released what it made";
    }
}

}  // namespace
