// The state of one running saver, platform-free: what its window owns for
// its whole life. A host window holds one of these and carries out what
// the rules decide over it.
#pragma once

#include "host/command_line.h"
#include "host/saver_rules.h"
#include "render/frame_cycle.h"

struct SaverSettings;

struct SaverState {
    SaverMode saverMode = SaverMode::FullScreen;
    const SaverSettings* settings = nullptr;  // read-only, lives longer than the saver
    FrameServices services{};                 // the frame's clock and date
    ClockSurfaces clock;                      // the pictures and faceDirty
    TimerState timer;                         // lastMinute, lastDay
    CursorPoint lastCursorPos{0, 0};
    // 1 while the password check runs, so that the close requests its own
    // dialog causes do not start a second one.
    int verifyingPassword = 0;

    bool fullScreen() const { return saverMode == SaverMode::FullScreen; }
    bool hasSurfaces() const { return clock.frameSurface != nullptr || clock.faceSurface != nullptr; }
};
