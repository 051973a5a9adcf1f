// One frame through the saver's own pictures, frame cycle and presentation,
// as the native host paints it, into a new image: shared by the snapshot
// tool, the benchmark and the picture tests.
#pragma once

#include <cairo.h>

#include "render/frame_cycle.h"

struct SaverSettings;

struct SnapshotRequest {
    int width;  // the screen, or with preview the preview window's client area
    int height;
    bool preview;
    ClockTime time;
};

// The frame at the request's fixed time. Date lines are formatted by the
// given routine (the user's locale in the tool, a fixed text in tests).
// Whatever the frame does not cover is mid grey. The caller destroys the
// image.
cairo_surface_t* renderSnapshot(const SnapshotRequest& request, const SaverSettings& settings,
                                void (*formatShortDate)(const ClockTime& time, char16_t* text, int capacity));

// The day of the week of a Gregorian date (0 = Sunday).
uint16_t dayOfWeekOf(int year, int month, int day);
