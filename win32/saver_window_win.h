// The saver window of the full-screen and preview modes. Its state lives in
// one SaverWindow record that the caller owns and that outlives the window;
// the window reaches it through GWLP_USERDATA.
#pragma once

#include <windows.h>

#include <vector>

#include "core/saver/saver_state.h"

struct SaverWindow;

// What a saver window is made with. The seams default to the program's own:
// the system's clock and date, the password check before every close, and
// the default window procedure.
struct SaverWindowSetup {
    SaverMode mode = SaverMode::FullScreen;
    HWND parentWindow = nullptr;  // the preview's parent; null in full screen
    const SaverSettings* settings = nullptr;
    const FrameServices* services = nullptr;  // null: the system's
    int (*closeCheck)(SaverWindow& saver) = nullptr;  // null: the password check
    WNDPROC defaultProc = nullptr;                    // null: DefWindowProcA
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
    WNDPROC defaultProc;
};

ATOM registerSaverClass(HINSTANCE instance);
// Makes, shows and paints the window once; null when none was made.
HWND createSaverWindow(SaverWindow& saver, HINSTANCE instance, int showState);
LRESULT CALLBACK saverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Releases the surfaces (once) and posts the quit message with exit code 0.
void closeSaver(SaverWindow& saver);

// The full-screen window paints only what moves. invalidateDamage adds to
// the window's update region, as one region, the bands of rectangles the
// frame for `time` changes on each clock; paintClocks composes for `time`
// what the rectangles of the update region (client coordinates, disjoint)
// hold of each clock and copies each of them alone to target. WM_PAINT does
// both, reading the time first, so every paint follows its own update
// region, whatever asked for it.
void invalidateDamage(SaverWindow& saver, const ClockTime& time);
void paintClocks(SaverState& state, HDC target, const std::vector<RECT>& paintRects, const ClockTime& time);
