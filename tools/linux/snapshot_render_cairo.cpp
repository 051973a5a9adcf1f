#include "tools/linux/snapshot_render_cairo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cli/hack_options.h"

#include "cairo/cairo_canvas_cairo.h"
#include "cairo/surfaces_cairo.h"

namespace {

bool named(const char* text, const char* name) { return std::strcmp(text, name) == 0; }

bool parseNumber(const char* text, long long* value) {
    char* end = nullptr;
    *value = std::strtoll(text, &end, 0);
    return end != text && *end == 0;
}

bool parseMode(const char* text, const char* const names[3], int32_t* mode) {
    for (int i = 0; i < 3; ++i) {
        if (named(text, names[i])) {
            *mode = i;
            return true;
        }
    }
    long long value = 0;
    if (!parseNumber(text, &value)) return false;
    *mode = static_cast<int32_t>(value);
    return true;
}

bool parseOptions(int argc, const char* const* argv, int first, SnapshotOptions* o) {
    static const char* const secondsNames[3] = {"off", "normal", "fullback"};
    static const char* const logoNames[3] = {"off", "date", "text"};
    SnapshotRequest& r = o->request;
    for (int i = first; i < argc; ++i) {
        const char* a = argv[i];
        if (named(a, "--preview")) {
            r.preview = true;
            continue;
        }
        const char* v = i + 1 < argc ? argv[++i] : nullptr;
        if (!v) return false;
        if (named(a, "--size")) {
            if (std::sscanf(v, "%dx%d", &r.width, &r.height) != 2 || r.width < 1 || r.height < 1 ||
                r.width > 16384 || r.height > 16384)
                return false;
        } else if (named(a, "--time")) {
            int h = 0, m = 0, s = 0;
            if (std::sscanf(v, "%d:%d:%d", &h, &m, &s) != 3 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 ||
                s > 59)
                return false;
            r.time.hour = static_cast<uint16_t>(h);
            r.time.minute = static_cast<uint16_t>(m);
            r.time.second = static_cast<uint16_t>(s);
        } else if (named(a, "--date")) {
            int y = 0, mo = 0, d = 0;
            if (std::sscanf(v, "%d-%d-%d", &y, &mo, &d) != 3 || y < 1601 || y > 30827 || mo < 1 || mo > 12 ||
                d < 1 || d > 31)
                return false;
            r.time.year = static_cast<uint16_t>(y);
            r.time.month = static_cast<uint16_t>(mo);
            r.time.day = static_cast<uint16_t>(d);
        } else if (named(a, "--color")) {
            long long value = 0;
            if (!parseNumber(v, &value) || value < 0 || value > 0xFFFFFFFFll) return false;
            o->settings.markersColor = static_cast<uint32_t>(value);
        } else if (named(a, "--font")) {
            if (!utf16FromUtf8(v, o->settings.fontName, settingsTextUnits, nullptr)) return false;
        } else if (named(a, "--seconds")) {
            if (!parseMode(v, secondsNames, &o->settings.secondsMode)) return false;
        } else if (named(a, "--logo")) {
            if (!parseMode(v, logoNames, &o->settings.logoMode)) return false;
        } else if (named(a, "--text")) {
            if (!utf16FromUtf8(v, o->settings.logoText, settingsTextUnits, nullptr)) return false;
        } else if (named(a, "--out")) {
            o->out = v;
        } else {
            return false;
        }
    }
    return true;
}


}  // namespace

cairo_surface_t* renderSnapshot(const SnapshotRequest& request, const SaverSettings& settings,
                                ShortDateFormat formatShortDate) {
    HeldClock held{request.time, formatShortDate};
    const FrameServices services = held.services();
    Canvas& canvas = cairoCanvas();
    ClockSurfaces clock;  // a fresh clock: the dial is drawn
    createClockSurfaces(canvas, clock, request.width, request.height, request.preview);
    cairo_surface_t* target =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(request.width, 1), std::max(request.height, 1));
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 128 / 255.0, 128 / 255.0, 128 / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    paintClock(canvas, target, clock, settings, services, request.caption && !request.preview, 0, 0, request.width,
               request.height);
    releaseClockSurfaces(canvas, clock);
    return target;
}

uint16_t dayOfWeekOf(int y, int m, int d) {
    static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return static_cast<uint16_t>((y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + d) % 7);
}

SnapshotOptions::SnapshotOptions() { setDefaultSettings(settings); }

bool parseSnapshotOptions(int argc, const char* const* argv, int first, SnapshotOptions* options) {
    if (!parseOptions(argc, argv, first, options)) return false;
    ClockTime& t = options->request.time;
    t.dayOfWeek = dayOfWeekOf(t.year, t.month, t.day);
    return true;
}
