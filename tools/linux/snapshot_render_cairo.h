// One frame through the saver's own pictures, frame cycle and presentation,
// as the native host paints it, into a new image: shared by the snapshot
// tool, the benchmark and the picture tests.
#pragma once

#include <cairo.h>

#include <string>

#include "core/picture/frame_cycle.h"
#include "core/settings/saver_settings.h"

struct SnapshotRequest {
    int width;  // the screen, or with preview the preview window's client area
    int height;
    bool preview;
    ClockTime time;
    // The home-page caption of minute 7 outside preview; a second monitor's
    // clock has none.
    bool caption = true;
};

// The frame at the request's fixed time. Date lines are formatted by the
// given routine (the user's locale in the tool, a fixed text in tests).
// Whatever the frame does not cover is mid grey. The caller destroys the
// image.
cairo_surface_t* renderSnapshot(const SnapshotRequest& request, const SaverSettings& settings,
                                ShortDateFormat formatShortDate);

// The snapshot tools' options, the same on Windows and here: --size WxH,
// --preview, --time HH:MM:SS, --date YYYY-MM-DD, --color COLORREF, --font,
// --seconds off|normal|fullback|N, --logo off|date|text|N, --text, --out.
struct SnapshotOptions {
    SnapshotRequest request{1920, 1080, false, ClockTime{2026, 3, 3, 4, 10, 9, 36, 0}};
    std::string out = "clock.png";
    SaverSettings settings{};  // the defaults until options change them
    SnapshotOptions();
};
// Reads argv[first] onwards; false on a bad option. The day of the week
// follows the date.
bool parseSnapshotOptions(int argc, const char* const* argv, int first, SnapshotOptions* options);

// The day of the week of a Gregorian date (0 = Sunday).
uint16_t dayOfWeekOf(int year, int month, int day);
