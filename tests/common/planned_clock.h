// A clock planned tick by tick as the hosts plan their frames (planFrame,
// then frameSent once the frame is on the screen), over pictures the
// recording canvas makes up: what the damage and the tick plan see of a
// running clock, without pixels.
#pragma once

#include <cstdint>

#include "common/recording_canvas.h"
#include "core/picture/frame_cycle.h"
#include "core/settings/saver_settings.h"

struct PlannedClock {
    static constexpr uintptr_t dialSurfaceId = 7;
    static constexpr uintptr_t frameSurfaceId = 8;

    SaverSettings settings{};
    ClockSurfaces clock;
    HeldClock held;  // no date: the dial shows the text

    PlannedClock(int width, int height, int32_t secondsMode, uint32_t markersColor = 0x00C8C8C8) {
        setDefaultSettings(settings);
        settings.secondsMode = secondsMode;
        settings.markersColor = markersColor;
        clock.dialSurface = RecordingCanvas::surface(dialSurfaceId);
        clock.surfaceWidth = clock.clientWidth = width;
        clock.surfaceHeight = clock.clientHeight = height;
        clock.dialDirty = false;
    }

    // The frame for `time`, planned against what the screen shows.
    FramePlan plan(const ClockTime& time, bool caption) {
        return planFrame(clock, settings, held.services(), time, caption, false);
    }
    // A tick: the frame planned and sent; its region.
    DamageRegion tick(const ClockTime& time, bool caption) {
        const FramePlan next = plan(time, caption);
        frameSent(clock, next);
        return next.region;
    }
};
