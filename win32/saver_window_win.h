// The saver window of the full-screen and preview modes. Its state lives in
// one SaverWindow record that the caller owns and that outlives the window;
// the window reaches it through GWLP_USERDATA.
#pragma once

#include <windows.h>

#include <vector>

#include "core/saver/saver_state.h"
#include "win32/display_monitors_win.h"

struct SaverWindow;

// Windows timers fire on the system tick (15.6 ms by default): up to one
// tick late, and up to one tick early since the due time is counted from
// the last tick. 20 ms keeps an early tick after the whole second and a
// late one within 36 ms of it, leaving 14 ms for a busy machine before the
// 50 ms the picture may take. Every delay is then above SetTimer's 10 ms
// minimum (USER_TIMER_MINIMUM), which would otherwise lengthen it.
constexpr int32_t saverTickMarginMs = 20;
// SetTimer repeats; its ticks come up to one system tick either side of
// their due time, so only a drift beyond 10 ms from the aim is mended, and
// every kept tick still lands within 30 ms of its second.
constexpr TickTimer saverTickTimer = repeatingTickTimer(saverTickMarginMs, 10);

// What a saver window is made with. The seams default to the program's own:
// the system's clock and date, the password check before every close, the
// default window procedure, the system's monitors, and the time of the
// message being handled.
struct SaverWindowSetup {
    SaverMode mode = SaverMode::FullScreen;
    HWND parentWindow = nullptr;  // the preview's parent; null in full screen
    const SaverSettings* settings = nullptr;
    const FrameServices* services = nullptr;  // null: the system's
    int (*closeCheck)(SaverWindow& saver) = nullptr;  // null: the password check
    void* closeContext = nullptr;                     // the check's own, as saver.closeContext
    WNDPROC defaultProc = nullptr;                    // null: DefWindowProcA
    DisplayLayout (*displayLayout)() = nullptr;       // null: systemDisplayLayout
    LONG(WINAPI* messageTime)() = nullptr;            // null: GetMessageTime
};

struct SaverWindow {
    explicit SaverWindow(const SaverWindowSetup& setup);
    ~SaverWindow();
    SaverWindow(const SaverWindow&) = delete;
    SaverWindow& operator=(const SaverWindow&) = delete;

    SaverState state;
    HWND parentWindow;
    HWND window = nullptr;  // from WM_NCCREATE to WM_NCDESTROY
    int (*closeCheck)(SaverWindow& saver);
    void* closeContext;
    WNDPROC defaultProc;
    DisplayLayout (*displayLayout)();
    LONG(WINAPI* messageTime)();
    // The delay timer 1 was last armed with; 0 before it is armed. SetTimer
    // repeats, so it is called again only when the tick plan's delay differs.
    int32_t armedDelayMs = 0;
};

ATOM registerSaverClass(HINSTANCE instance);
// Makes, shows and paints the window once; null when none was made.
HWND createSaverWindow(SaverWindow& saver, HINSTANCE instance, int showState);
LRESULT CALLBACK saverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Releases the surfaces (once) and posts the quit message with exit code 0.
void closeSaver(SaverWindow& saver);

// The full-screen window paints only what moves. planTickPaint plans each
// clock's frame for the tick's `time` once, keeps the plan with the clock
// (ClockView::planned) and adds to the window's update region, as one
// region, the bands of rectangles it changes. WM_PAINT draws each clock's
// kept plan, or one it makes for a paint no tick asked for, and
// paintClocks composes what the rectangles of the update region (client
// coordinates, disjoint) hold of each clock from its plan, copies each of
// them alone to target and counts the plan shown.
void planTickPaint(SaverWindow& saver, const ClockTime& time);
void paintClocks(SaverState& state, HDC target, const std::vector<RECT>& paintRects);
// The rectangles a paint begun on dc (BeginPaint, which gave paintRect)
// draws, in client coordinates: the context's system region, which
// between BeginPaint and EndPaint is the update region where the window is
// visible, in screen coordinates. It is already in the context, where
// GetUpdateRgn before BeginPaint would ask the system for the region once
// more (under Wine one or two requests to its server a tick). A system
// region that cannot be read, or that does not lie within paintRect in
// these coordinates, leaves paintRect whole: more to paint, nothing missed.
std::vector<RECT> paintRects(HWND window, HDC dc, const RECT& paintRect);
