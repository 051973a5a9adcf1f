// A real saver window, created in this process in each mode, receiving the
// messages that the system would send it. Longer than most test files:
// its input, its timer, its close and its layout over the monitors are all
// messages to the one window, made through the one fixture they share.
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include "saver_test_support.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "win32/app_win.h"
#include "win32/password_win.h"
#include "win32/saver_window_win.h"
#include "win32/surfaces_win.h"
#include "core/settings/saver_settings.h"

namespace {

// The close check of the tests: how it answers, and how often it was asked.
struct CloseCheck {
    int answer = 1;
    int checks = 0;
};
int checkedClose(SaverWindow& saver) {
    CloseCheck& check = *static_cast<CloseCheck*>(saver.closeContext);
    ++check.checks;
    return check.answer;
}

std::vector<UINT> defaultMessages;
std::vector<WPARAM> defaultWParams;
LRESULT CALLBACK recordingDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    defaultMessages.push_back(message);
    defaultWParams.push_back(wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

class Environment : public SaverProcessEnvironment {
public:
    void SetUp() override {
        SaverProcessEnvironment::SetUp();
        registerTestClass("TestPreviewParent", DefWindowProcA);
    }
};
testing::Environment* const environment = testing::AddGlobalTestEnvironment(new Environment);

class SaverWindowMessages : public testing::Test {
protected:
    void SetUp() override {
        defaultMessages.clear();
        defaultWParams.clear();
    }
    void TearDown() override {
        if (window && IsWindow(window)) DestroyWindow(window);
        if (parent) DestroyWindow(parent);
        takeQuit();
        saver.reset();
    }
    void open(SaverMode mode) {
        SaverWindowSetup setup;
        setup.mode = mode;
        setup.settings = settings ? settings : &app.settings;
        setup.closeCheck = checkedClose;
        setup.closeContext = &closeCheck;
        setup.defaultProc = recordingDefault;
        setup.displayLayout = displayLayout;
        setup.services = frameServices;
        setup.messageTime = messageTime;
        if (mode == SaverMode::Preview) {
            // A client area of 152 x 112, the display control panel's size.
            RECT frame = {0, 0, 152, 112};
            AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
            parent = CreateWindowExA(0, "TestPreviewParent", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                     frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, app.instance,
                                     nullptr);
            ASSERT_NE(parent, nullptr);
            setup.parentWindow = parent;
        }
        // Every test makes a new saver, as every start of the program does.
        saver = std::make_unique<SaverWindow>(setup);
        window = createSaverWindow(*saver, app.instance, SW_SHOWNORMAL);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window, mode == SaverMode::Preview ? FindWindowExA(parent, nullptr, "ORLIVANE", nullptr)
                                                     : FindWindowA("ORLIVANE", "Orlivane"));
        takeQuit();
        defaultMessages.clear();
        defaultWParams.clear();
    }
    bool closesOn(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        closeCheck.checks = 0;
        SendMessageA(window, message, wParam, lParam);
        const bool quit = takeQuit();
        if (quit) {
            EXPECT_GT(closeCheck.checks, 0) << "every close goes through the check";
        }
        return quit;
    }
    COLORREF pixel(int x, int y) {
        HDC dc = GetDC(window);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return c;
    }
    CloseCheck closeCheck;  // before the saver, which is released first
    std::unique_ptr<SaverWindow> saver;
    HWND window = nullptr;
    HWND parent = nullptr;
    DisplayLayout (*displayLayout)() = nullptr;  // null: the system's
    const FrameServices* frameServices = nullptr;  // null: the system's clock
    const SaverSettings* settings = nullptr;       // null: the program's
    LONG(WINAPI* messageTime)() = nullptr;        // null: GetMessageTime
};

// The time of the message being handled, as the tests set it.
LONG fakeMessageTime = 0;
LONG WINAPI fakeTime() { return fakeMessageTime; }

TEST_F(SaverWindowMessages, FullScreenWindowIsATopmostPopupOverTheScreen) {
    open(SaverMode::FullScreen);
    // The system adds WS_CLIPSIBLINGS to every top-level window.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & ~DWORD(WS_CLIPSIBLINGS) & 0xFFFF0000u,
              0x90000000u);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT r;
    GetWindowRect(window, &r);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, GetDeviceCaps(screen, HORZRES));
    EXPECT_EQ(r.bottom, GetDeviceCaps(screen, VERTRES));
    ReleaseDC(nullptr, screen);
    // The whole virtual screen, which on one monitor is that monitor.
    EXPECT_EQ(r.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    ASSERT_EQ(saver->state.clocks.size(), 1u);
    EXPECT_TRUE(saver->state.clocks[0].caption) << "the primary monitor's clock shows the caption";
    EXPECT_EQ(pixel(2, 2), RGB(255, 255, 255)) << "the first frame is painted on creation";
    EXPECT_TRUE(KillTimer(window, 1)) << "timer 1 runs";
}

TEST_F(SaverWindowMessages, PreviewIsAChildFillingItsParent) {
    open(SaverMode::Preview);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & 0xFFFF0000u, 0x50000000u);
    EXPECT_EQ(GetParent(window), parent);
    RECT parentClient, client;
    GetClientRect(parent, &parentClient);
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, parentClient.right);
    EXPECT_EQ(client.bottom, parentClient.bottom);
    EXPECT_EQ(client.right, 152);
    EXPECT_EQ(client.bottom, 112);
    // The reduced frame: white ground in the corner, the black cap centred.
    EXPECT_EQ(pixel(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(pixel(76, 56), RGB(0, 0, 0));
}

TEST_F(SaverWindowMessages, FullScreenClosesOnKeysAndButtonsOnly) {
    open(SaverMode::FullScreen);
    for (UINT message : {WM_KEYUP, WM_SYSKEYUP, WM_CHAR, WM_MOUSEWHEEL, WM_XBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEHWHEEL}) {
        EXPECT_FALSE(closesOn(message)) << message;
    }
    for (UINT message : {WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
        EXPECT_TRUE(closesOn(message)) << message;
    }
}

TEST_F(SaverWindowMessages, PreviewIgnoresInput) {
    open(SaverMode::Preview);
    for (UINT message : {WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
        EXPECT_FALSE(closesOn(message)) << message;
    }
    POINT p;
    GetCursorPos(&p);
    SetCursorPos(p.x + 200, p.y + 100);
    EXPECT_FALSE(closesOn(WM_MOUSEMOVE));
    SetCursorPos(p.x, p.y);
}

// The pointer rule on the window's messages, at the time each was posted
// (set by the test): a move ends the saver when it goes more than 10
// pixels from where the pointer stayed for a second. A drift of 10 pixels
// a second never ends it; a hand's movement in 3-pixel steps does.
TEST_F(SaverWindowMessages, MouseMovesOfTenPixelsDriftAndElevenClose) {
    messageTime = fakeTime;
    fakeMessageTime = 5000;
    SetCursorPos(300, 300);
    open(SaverMode::FullScreen);  // the reference point is taken here
    EXPECT_FALSE(closesOn(WM_MOUSEMOVE));
    for (int step = 1; step <= 5; ++step) {
        fakeMessageTime += 1000;
        SetCursorPos(300 + 10 * step, 300 - 10 * step);
        EXPECT_FALSE(closesOn(WM_MOUSEMOVE)) << step;
    }
    fakeMessageTime += 1000;
    SetCursorPos(350 + 11, 250);
    EXPECT_TRUE(closesOn(WM_MOUSEMOVE));
    SetCursorPos(350, 250 + 11);
    EXPECT_TRUE(closesOn(WM_MOUSEMOVE)) << "the reference stayed at the point before the jump";
}

TEST_F(SaverWindowMessages, AHandsMovementInSmallStepsEndsItASlowDriftDoesNot) {
    messageTime = fakeTime;
    const struct {
        const char* what;
        int dx, dy;  // each step
        LONG everyMs;
        int steps;
        int closingStep;  // -1: none
    } cases[] = {
        {"a hand: 300 x 200 pixels in 0.8 s in 3 x 2-pixel steps", 3, 2, 8, 100, 4},
        {"the same up and to the left", -3, -2, 8, 100, 4},
        {"a slow drift: 5 pixels every 2 s for 30 s", 5, 0, 2000, 15, -1},
        {"one jump of 11 pixels", 0, 11, 500, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fakeMessageTime = 70000;
        SetCursorPos(600, 500);
        open(SaverMode::FullScreen);
        int closed = -1;
        for (int step = 1; step <= c.steps && closed < 0; ++step) {
            fakeMessageTime += c.everyMs;
            SetCursorPos(600 + step * c.dx, 500 + step * c.dy);
            if (closesOn(WM_MOUSEMOVE)) closed = step;
        }
        EXPECT_EQ(closed, c.closingStep);
        DestroyWindow(window);
        takeQuit();
    }
}

TEST_F(SaverWindowMessages, DeactivationClosesAndStillReachesTheDefault) {
    for (SaverMode mode : {SaverMode::FullScreen, SaverMode::Preview}) {
        open(mode);
        for (UINT message : {WM_ACTIVATE, WM_ACTIVATEAPP, WM_NCACTIVATE}) {
            defaultMessages.clear();
            EXPECT_TRUE(closesOn(message, 0)) << message;
            ASSERT_FALSE(defaultMessages.empty()) << message;
            EXPECT_EQ(defaultMessages.front(), message);
            defaultMessages.clear();
            EXPECT_FALSE(closesOn(message, 1)) << "activation " << message;
        }
        DestroyWindow(window);
        if (parent) DestroyWindow(parent);
        parent = nullptr;
        takeQuit();
    }
}

TEST_F(SaverWindowMessages, SystemCommandsAreSwallowedButMonitorPower) {
    open(SaverMode::FullScreen);
    // The low four bits are the system's own: SC_CLOSE + 2 is still a close.
    for (WPARAM command : {WPARAM(SC_SCREENSAVE), WPARAM(SC_CLOSE), WPARAM(SC_NEXTWINDOW), WPARAM(SC_PREVWINDOW),
                           WPARAM(SC_KEYMENU), WPARAM(SC_CLOSE + 2), WPARAM(SC_SCREENSAVE + 15),
                           WPARAM(SC_MONITORPOWER + 16)}) {
        defaultMessages.clear();
        EXPECT_EQ(SendMessageA(window, WM_SYSCOMMAND, command, 0), 0) << command;
        EXPECT_TRUE(defaultMessages.empty()) << command;
    }
    EXPECT_FALSE(takeQuit());
    // The monitor may sleep whatever the low four bits hold.
    for (WPARAM low : {0, 1, 2, 15}) {
        defaultMessages.clear();
        defaultWParams.clear();
        SendMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER + low, 2);
        ASSERT_EQ(defaultMessages.size(), 1u) << low;
        EXPECT_EQ(defaultWParams[0], WPARAM(SC_MONITORPOWER + low));
    }

    DestroyWindow(window);
    takeQuit();
    open(SaverMode::Preview);
    defaultMessages.clear();
    EXPECT_EQ(SendMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2), 0);
    EXPECT_TRUE(defaultMessages.empty()) << "the preview swallows every system command";
}

TEST_F(SaverWindowMessages, PowerBroadcast) {
    open(SaverMode::FullScreen);
    EXPECT_EQ(SendMessageA(window, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0), 1);
    EXPECT_FALSE(takeQuit());
    EXPECT_EQ(SendMessageA(window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0), 0);
    EXPECT_FALSE(takeQuit());
    EXPECT_TRUE(closesOn(WM_POWERBROADCAST, PBT_APMSUSPEND));
}

TEST_F(SaverWindowMessages, CursorIsHiddenInFullScreenOnly) {
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    open(SaverMode::FullScreen);
    SetCursor(arrow);
    EXPECT_EQ(SendMessageA(window, WM_SETCURSOR, WPARAM(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_TRUE(defaultMessages.empty());
    DestroyWindow(window);
    takeQuit();

    open(SaverMode::Preview);
    SetCursor(arrow);
    EXPECT_EQ(SendMessageA(window, WM_SETCURSOR, WPARAM(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_TRUE(defaultMessages.empty());
}

TEST_F(SaverWindowMessages, ARefusedCloseLeavesTheSaverRunning) {
    open(SaverMode::FullScreen);
    closeCheck.answer = 0;
    EXPECT_FALSE(closesOn(WM_KEYDOWN));
    EXPECT_EQ(closeCheck.checks, 1);
    EXPECT_TRUE(IsWindow(window));
    // Still painting from live surfaces: a fresh frame shows the white dial.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(pixel(2, 2), RGB(255, 255, 255));
    closeCheck.answer = 1;
    EXPECT_TRUE(closesOn(WM_KEYDOWN)) << "the next key asks again";
    EXPECT_TRUE(KillTimer(window, 1)) << "the timer was never stopped";
}

// Timer 1 repeats with the tick plan's delay, and SetTimer is called again
// only when that delay changes: a killed timer stays killed across a tick
// that keeps the delay, and comes back with the next that changes it.
// The saver's timer (saverTickTimer) as the window arms it: SetTimer
// repeats, so it aims 20 ms after each whole second and keeps its
// one-second period while a tick lands within 10 ms of that aim (10 to 30
// ms into the second), and is armed again, for 20 ms after the next whole
// second, only when a tick lands further off. Each next tick is then due
// after the second (and minute) it shows, never before it. The same in
// full screen and in the preview, with the second hand or without.
TEST_F(SaverWindowMessages, TheTimerAimsJustAfterEachSecondAndIsArmedAgainOnlyWhenItsDelayChanges) {
    const struct {
        uint16_t minute, second, ms;
        int32_t armed;  // the delay SetTimer holds after this tick
        bool setTimer;  // armed by this tick
    } ticks[] = {
        {9, 37, 20, 1000, true},   // on the aim: the one-second period
        {9, 38, 27, 1000, false},  // 7 ms late: kept, next at .027
        {9, 39, 10, 1000, false},  // 10 ms early: kept, next at .010
        {9, 40, 9, 1011, true},    // 11 ms early: moved to .020
        {9, 41, 20, 1000, true},
        {9, 42, 30, 1000, false},  // 10 ms late: kept
        {9, 43, 31, 989, true},    // 11 ms late: moved back to .020
        {9, 44, 20, 1000, true},
        {9, 44, 999, 21, true},    // early, before the second it aimed at: .020 after it
        {9, 45, 20, 1000, true},
        {9, 46, 0, 1020, true},    // just after a second: 20 ms after the next
        {9, 47, 20, 1000, true},
        {9, 59, 995, 25, true},    // just before a minute: 10:10:00.020
        {10, 0, 20, 1000, true},
        {10, 1, 21, 1000, false},
    };
    for (const SaverMode mode : {SaverMode::FullScreen, SaverMode::Preview}) {
        for (const int32_t seconds : {SecondsNormal, SecondsOff}) {
            SCOPED_TRACE(testing::Message() << (mode == SaverMode::Preview ? "preview" : "full screen")
                                            << ", second hand " << seconds);
            HeldClock held{ClockTime{2026, 3, 3, 4, 10, 9, 36, 500}, nullptr};
            const FrameServices services = held.services();
            SaverSettings shown = app.settings;
            shown.secondsMode = seconds;
            frameServices = &services;
            settings = &shown;
            open(mode);
            if (HasFatalFailure()) return;
            EXPECT_EQ(saver->armedDelayMs, 520) << "made 500 ms into a second: 20 ms after the next";
            for (const auto& t : ticks) {
                SCOPED_TRACE(testing::Message() << "10:" << t.minute << ":" << t.second << "." << t.ms);
                KillTimer(window, 1);
                held.time.minute = t.minute;
                held.time.second = t.second;
                held.time.milliseconds = t.ms;
                SendMessageA(window, WM_TIMER, 1, 0);
                EXPECT_EQ(saver->armedDelayMs, t.armed);
                EXPECT_EQ(KillTimer(window, 1) != FALSE, t.setTimer) << "SetTimer was called";
                // As the window ran it: the timer armed with that delay.
                if (!t.setTimer) SetTimer(window, 1, static_cast<UINT>(t.armed), nullptr);
            }
            DestroyWindow(window);
            window = nullptr;
            if (parent) DestroyWindow(parent);
            parent = nullptr;
            takeQuit();
            saver.reset();
            frameServices = nullptr;
            settings = nullptr;
        }
    }
}

TEST_F(SaverWindowMessages, CloseRequestsWhileVerifyingAreIgnored) {
    open(SaverMode::FullScreen);
    saver->state.verifyingPassword = true;
    EXPECT_FALSE(closesOn(WM_CLOSE));
    EXPECT_EQ(closeCheck.checks, 0);
    saver->state.verifyingPassword = false;
    EXPECT_TRUE(closesOn(WM_CLOSE));
}

TEST_F(SaverWindowMessages, DestroyAfterAnAcceptedCloseOnlyPostsQuitAgain) {
    open(SaverMode::FullScreen);
    EXPECT_TRUE(closesOn(WM_CLOSE));
    // The surfaces are gone; a paint that still arrives must not touch them.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    DestroyWindow(window);
    EXPECT_TRUE(takeQuit());
    window = nullptr;
}

// Monitor layouts handed to the window instead of the system's, so that a
// layout can change under a running saver (which no test display does).
DisplayLayout fakeLayout;
DisplayLayout fakeDisplay() { return fakeLayout; }

DisplayLayout layoutOf(ScreenRect virtualScreen, std::vector<MonitorInfo> monitors) {
    return DisplayLayout{virtualScreen, std::move(monitors)};
}

class SaverWindowLayout : public SaverWindowMessages {
protected:
    void openOver(const DisplayLayout& layout) {
        fakeLayout = layout;
        displayLayout = fakeDisplay;
        open(SaverMode::FullScreen);
    }
    void changeTo(const DisplayLayout& layout) {
        fakeLayout = layout;
        SendMessageA(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(layout.virtualScreen.width, layout.virtualScreen.height));
        UpdateWindow(window);
    }
    // Pixels of a rectangle that are not black, on a grid of every 7th.
    int notBlack(const ScreenRect& r) {
        HDC dc = GetDC(window);
        int n = 0;
        for (int y = r.y; y < r.y + r.height; y += 7)
            for (int x = r.x; x < r.x + r.width; x += 7) n += GetPixel(dc, x, y) != RGB(0, 0, 0);
        n += GetPixel(dc, r.x + r.width - 1, r.y + r.height - 1) != RGB(0, 0, 0);
        ReleaseDC(window, dc);
        return n;
    }
    void expectWindowAt(const ScreenRect& r) {
        RECT got;
        GetWindowRect(window, &got);
        EXPECT_EQ(got.left, r.x);
        EXPECT_EQ(got.top, r.y);
        EXPECT_EQ(got.right - got.left, r.width);
        EXPECT_EQ(got.bottom - got.top, r.height);
    }
};

// Monitors of different sizes leave parts of the window that no one sees;
// they are black from the first frame, and after the layout changes the
// parts that held a clock before are black too, not stale.
TEST_F(SaverWindowLayout, PartsOutsideEveryMonitorAreBlackAlsoAfterALayoutChange) {
    openOver(layoutOf({0, 0, 1920, 1080}, {{{0, 0, 1920, 1080}, true}}));
    EXPECT_TRUE(saver->state.uncovered.empty());
    EXPECT_EQ(pixel(1900, 1060), RGB(255, 255, 255)) << "one clock over the whole window";

    struct Step {
        const char* what;
        DisplayLayout layout;
        std::vector<ScreenRect> black;
        std::vector<POINT> clockCorners;
    } steps[] = {
        {"a smaller second monitor on the right",
         layoutOf({0, 0, 1920, 1080}, {{{0, 0, 1280, 1024}, true}, {{1280, 0, 640, 480}, false}}),
         {{1280, 480, 640, 600}, {0, 1024, 1280, 56}},
         {{2, 2}, {1282, 2}}},
        {"a smaller virtual screen, the primary lower: where clocks were is black now",
         layoutOf({0, 0, 1600, 1000}, {{{0, 100, 800, 600}, true}, {{800, 0, 800, 1000}, false}}),
         {{0, 0, 800, 100}, {0, 700, 800, 300}},
         {{2, 102}, {802, 2}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        changeTo(step.layout);
        expectWindowAt(step.layout.virtualScreen);
        ASSERT_EQ(saver->state.clocks.size(), 2u);
        EXPECT_EQ(saver->state.uncovered.size(), step.black.size());
        for (const ScreenRect& area : step.black) EXPECT_EQ(notBlack(area), 0) << area.x << "," << area.y;
        for (const POINT& p : step.clockCorners) EXPECT_EQ(pixel(p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;
    }
}

// A paint of those parts that does not erase (another window went away
// over them, or anything that invalidates without erasing) paints them
// black again: what was drawn there before does not stay.
TEST_F(SaverWindowLayout, APaintWithoutEraseMakesThemBlackAgain) {
    openOver(layoutOf({0, 0, 1920, 1080}, {{{0, 0, 1280, 1024}, true}, {{1280, 0, 640, 480}, false}}));
    const ScreenRect corner{1280, 480, 640, 600};
    ASSERT_EQ(notBlack(corner), 0);
    {
        ScopedWindowDC dc(window);
        ScopedGdiObject red(CreateSolidBrush(RGB(255, 0, 0)));
        const RECT area = {1200, 400, 1920, 1080};  // over the clocks' edges too
        FillRect(dc.dc, &area, static_cast<HBRUSH>(red.object));
    }
    ASSERT_GT(notBlack(corner), 0) << "the stale pixels are there";
    const RECT area = {1200, 400, 1920, 1080};
    InvalidateRect(window, &area, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(notBlack(corner), 0);
    EXPECT_EQ(notBlack({0, 1024, 1280, 56}), 0);
    EXPECT_EQ(pixel(1275, 1019), RGB(255, 255, 255)) << "the primary's clock painted back";
    EXPECT_EQ(pixel(1915, 475), RGB(255, 255, 255)) << "the second clock painted back";
}

// A monitor's scale changed: the rectangle the system suggests is for a
// window moving between monitors, which the full-screen window never does.
// It stays over the whole virtual screen, and its clocks are laid out
// again for the monitors as they are now (here the second one grew with
// its new scale); the picture itself is drawn in pixels. The preview, a
// child of its host, leaves the message to the default procedure, as the
// dialogs follow the suggestion with theirs.
TEST_F(SaverWindowLayout, ADpiChangeKeepsTheWindowOverTheWholeVirtualScreen) {
    openOver(layoutOf({0, 0, 1920, 1080}, {{{0, 0, 1280, 1024}, true}, {{1280, 0, 640, 480}, false}}));
    fakeLayout = layoutOf({0, 0, 1920, 1080}, {{{0, 0, 1280, 1024}, true}, {{1280, 0, 640, 720}, false}});
    RECT suggested = {100, 50, 1700, 1050};
    EXPECT_EQ(SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested)), 0);
    UpdateWindow(window);
    expectWindowAt({0, 0, 1920, 1080});
    ASSERT_EQ(saver->state.clocks.size(), 2u);
    EXPECT_EQ(saver->state.clocks[0].rect, (ScreenRect{0, 0, 1280, 1024}));
    EXPECT_EQ(saver->state.clocks[1].rect, (ScreenRect{1280, 0, 640, 720}));
    EXPECT_EQ(notBlack({1280, 720, 640, 360}), 0);
    EXPECT_EQ(notBlack({0, 1024, 1280, 56}), 0);
    EXPECT_EQ(pixel(2, 2), RGB(255, 255, 255));
    EXPECT_EQ(pixel(1917, 717), RGB(255, 255, 255)) << "the second clock over its new height";
    EXPECT_EQ(std::count(defaultMessages.begin(), defaultMessages.end(), UINT(WM_DPICHANGED)), 0);

    DestroyWindow(window);
    takeQuit();
    open(SaverMode::Preview);
    RECT before{}, after{};
    GetWindowRect(window, &before);
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    GetWindowRect(window, &after);
    ASSERT_EQ(defaultMessages.size(), 1u);
    EXPECT_EQ(defaultMessages[0], UINT(WM_DPICHANGED));
    EXPECT_TRUE(EqualRect(&before, &after)) << "the preview stays in its host";
}

// A rectangle of the window's pixels, as 0x00RRGGBB rows.
std::vector<uint32_t> windowPixels(HWND window, const ScreenRect& r) {
    ScopedWindowDC dc(window);
    MemoryBitmap copy(dc.dc, r.width, r.height);
    BitBlt(copy.dc, 0, 0, r.width, r.height, dc.dc, r.x, r.y, SRCCOPY);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = r.width;
    info.bmiHeader.biHeight = -r.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(r.width) * r.height);
    GetDIBits(copy.dc, copy.bitmap, 0, static_cast<UINT>(r.height), pixels.data(), &info, DIB_RGB_COLORS);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// Monitors that overlap, never a collage of clocks. One inside another (a
// projector cloning the screen's top-left at a smaller mode) has no clock
// of its own: the window shows exactly what the larger monitor alone
// shows, whichever comes first and whichever is the primary.
TEST_F(SaverWindowLayout, AMonitorInsideAnotherShowsExactlyThatOnesPicture) {
    HeldClock held{ClockTime{2026, 3, 3, 4, 10, 7, 30, 0}, nullptr};  // minute 7: the caption
    const FrameServices clock = held.services();
    frameServices = &clock;
    const ScreenRect screen{0, 0, 1920, 1080};
    openOver(layoutOf(screen, {{screen, true}}));
    const std::vector<uint32_t> alone = windowPixels(window, screen);
    const DisplayLayout clones[] = {
        layoutOf(screen, {{screen, true}, {{0, 0, 1024, 768}, false}}),
        layoutOf(screen, {{{0, 0, 1024, 768}, false}, {screen, true}}),
        layoutOf(screen, {{{0, 0, 1024, 768}, true}, {screen, false}}),
    };
    for (const DisplayLayout& layout : clones) {
        SCOPED_TRACE(testing::Message() << "the smaller one listed " << (layout.monitors[0].rect == screen ? "second" : "first"));
        changeTo(layout);
        ASSERT_EQ(saver->state.clocks.size(), 1u);
        EXPECT_TRUE(windowPixels(window, screen) == alone);
    }
}

// Of two monitors that overlap in part, the primary shows its clock whole,
// exactly as when it is alone, on the first paint and on every tick; the
// other shows its own clock only outside it. The other one lies below and
// right of the primary's centre: from 10:09:28 on both second hands turn
// within the shared part, so both clocks' ticks repaint there.
TEST_F(SaverWindowLayout, OfTwoMonitorsOverlappingInPartThePrimaryShowsItsClockWholeOnEveryTick) {
    HeldClock held{ClockTime{2026, 3, 3, 4, 10, 9, 28, 0}, nullptr};
    const FrameServices clock = held.services();
    frameServices = &clock;
    const ScreenRect screen{0, 0, 1920, 1080};
    const MonitorInfo primary{{0, 0, 1280, 1024}, true};
    const MonitorInfo other{{340, 600, 1200, 480}, false};
    const ScreenRect shared{340, 600, 940, 424};
    const ScreenRect otherOwn[] = {{1280, 600, 260, 424}, {340, 1024, 1200, 56}};  // what the primary leaves
    // What each shows alone, second by second.
    struct Look {
        std::vector<uint32_t> primary, otherOwn[2], shared;
    };
    std::vector<Look> primaryAlone, otherAlone;
    const auto eachSecond = [&](const DisplayLayout& layout, std::vector<Look>* looks, const char* what) {
        held.time.second = 28;
        changeTo(layout);
        for (size_t s = 0; s < 4; ++s) {
            if (s > 0) {
                held.time.second = static_cast<uint16_t>(28 + s);
                SendMessageA(window, WM_TIMER, 1, 0);
                UpdateWindow(window);
            }
            Look look{windowPixels(window, primary.rect),
                      {windowPixels(window, otherOwn[0]), windowPixels(window, otherOwn[1])},
                      windowPixels(window, shared)};
            if (looks) {
                looks->push_back(look);
                continue;
            }
            SCOPED_TRACE(testing::Message() << what << ", 10:09:" << 28 + s);
            EXPECT_TRUE(look.primary == primaryAlone[s].primary) << "the primary's clock is not as when alone";
            for (int k = 0; k < 2; ++k)
                EXPECT_TRUE(look.otherOwn[k] == otherAlone[s].otherOwn[k]) << "the other's own part " << k;
        }
    };
    openOver(layoutOf(screen, {primary}));
    KillTimer(window, 1);  // the test keeps the time
    eachSecond(layoutOf(screen, {primary}), &primaryAlone, "");
    eachSecond(layoutOf(screen, {{other.rect, true}}), &otherAlone, "");
    // The premise: both clocks change within the shared part on a tick.
    ASSERT_FALSE(primaryAlone[1].shared == primaryAlone[2].shared);
    ASSERT_FALSE(otherAlone[1].shared == otherAlone[2].shared);

    eachSecond(layoutOf(screen, {primary, other}), nullptr, "the primary listed first");
    eachSecond(layoutOf(screen, {other, primary}), nullptr, "the primary listed second");
}

// What a paint draws: each rectangle that was asked, in client
// coordinates, wherever the window lies on the screen (the paint's device
// context holds them in screen coordinates), and not their bounding box.
TEST(SaverWindowPaintRects, EachAskedRectangleWhereverTheWindowLies) {
    const POINT origins[] = {{0, 0}, {160, 90}, {37, 501}};
    const RECT asked[] = {{10, 20, 60, 28}, {200, 20, 230, 28}, {90, 140, 300, 148}};
    for (const POINT& origin : origins) {
        SCOPED_TRACE(testing::Message() << "window at " << origin.x << "," << origin.y);
        HWND window = CreateWindowExA(WS_EX_TOPMOST, "TestPreviewParent", "paint", WS_POPUP | WS_VISIBLE, origin.x,
                                      origin.y, 400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        UpdateWindow(window);
        ValidateRect(window, nullptr);
        for (const RECT& r : asked) InvalidateRect(window, &r, FALSE);
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        const std::vector<RECT> rects = paintRects(window, dc, paint.rcPaint);
        EndPaint(window, &paint);
        DestroyWindow(window);
        ASSERT_EQ(rects.size(), 3u);
        for (size_t i = 0; i < rects.size(); ++i)
            EXPECT_TRUE(EqualRect(&rects[i], &asked[i]))
                << i << ": " << rects[i].left << "," << rects[i].top << " to " << rects[i].right << ","
                << rects[i].bottom;
    }
}

}  // namespace
