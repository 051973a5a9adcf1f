// The snapshot tools' command line, one parser for the Windows and the
// native tool, so that one table of frames serves both:
//
//   orlivane-snapshot [--size WxH] [--preview] [--time HH:MM:SS]
//                     [--date YYYY-MM-DD] [--color COLORREF] [--font NAME]
//                     [--seconds off|normal|fullback|N] [--logo off|date|text|N]
//                     [--text TEXT] [--caption on|off] [--out FILE]
//
// Platform-free: the arguments are UTF-8 (the Windows tool converts its
// wide command line first). Option names and the named values are matched
// without regard to case, as the Windows tool always did.
#pragma once

#include <string>

#include "core/picture/frame_time.h"
#include "core/picture/geometry.h"
#include "core/settings/saver_settings.h"

// One frame to render: full screen at width x height, or a preview whose
// client area is width x height (drawn larger, then reduced). caption off
// leaves out the home-page caption of minute 7, as on every monitor but the
// primary; the preview never shows it.
struct SnapshotRequest {
    int width;
    int height;
    bool preview;
    ClockTime time;
    bool caption = true;
    // The rule for the pictures' size that the native renderer follows: its
    // own host's by default, the Windows one to match the Windows saver's
    // frames. The Windows renderer always follows the Windows rule.
    PictureEnlargement enlargement = PictureEnlargement::ToShorterSide;
    int dpi = 96;  // the screen's, for the caption
};

struct SnapshotOptions {
    SnapshotRequest request{1920, 1080, false, ClockTime{2026, 3, 3, 4, 10, 9, 36, 0}};
    std::string out = "clock.png";  // UTF-8
    SaverSettings settings{};       // the defaults until the caller or the options change it
    SnapshotOptions();
};

// The usage, several lines, for the tool's name.
std::string snapshotUsage(const char* extensions);

// Reads argv[first] onwards into options, whose settings hold what a setting
// not given keeps (the defaults, or the registry's on Windows). False on a
// bad option or value: an unknown option, a value missing or out of range,
// a text or font that is not UTF-8 or does not fit its field. The day of
// the week follows the date.
bool parseSnapshotOptions(int argc, const char* const* argv, int first, SnapshotOptions* options);

// The day of the week of a Gregorian date (0 = Sunday).
uint16_t dayOfWeekOf(int year, int month, int day);
