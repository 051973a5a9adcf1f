// orlivane-snapshot (native build): one frame of the clock, through the
// saver's own drawing code and Cairo, written to a PNG file.
//
//   orlivane-snapshot [--size WxH] [--preview] [--time HH:MM:SS]
//                     [--date YYYY-MM-DD] [--color COLORREF] [--font NAME]
//                     [--seconds off|normal|fullback|N] [--logo off|date|text|N]
//                     [--text TEXT] [--out FILE.png]
//
// The options are those of the Windows tool, so that one table of frames
// serves both; --color takes the Windows COLORREF (0x00BBGGRR). Settings not
// given are the defaults (this host keeps no settings store). The date line
// is formatted in the user's locale. Exit code 0 when the file was written,
// 1 when it was not, 2 on bad usage.
#include <cairo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/clock_x11.h"
#include "host/hack_options.h"
#include "settings/saver_settings.h"
#include "tools/linux/snapshot_render_cairo.h"

namespace {

struct Options {
    SnapshotRequest request{1920, 1080, false, ClockTime{2026, 3, 3, 4, 10, 9, 36, 0}};
    std::string out = "clock.png";
    SaverSettings settings{};
};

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

bool parse(int argc, char** argv, Options* o) {
    static const char* const secondsNames[3] = {"off", "normal", "fullback"};
    static const char* const logoNames[3] = {"off", "date", "text"};
    SnapshotRequest& r = o->request;
    for (int i = 1; i < argc; ++i) {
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

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    Options options;
    setDefaultSettings(options.settings);
    if (!parse(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: orlivane-snapshot [--size WxH] [--preview] [--time HH:MM:SS] [--date YYYY-MM-DD]\n"
                     "       [--color COLORREF] [--font NAME] [--seconds off|normal|fullback|N]\n"
                     "       [--logo off|date|text|N] [--text TEXT] [--out FILE.png]\n");
        return 2;
    }
    ClockTime& t = options.request.time;
    t.dayOfWeek = dayOfWeekOf(t.year, t.month, t.day);
    cairo_surface_t* image = renderSnapshot(options.request, options.settings, formatShortDate);
    const bool saved = cairo_surface_write_to_png(image, options.out.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    if (!saved) {
        std::fprintf(stderr, "could not write %s\n", options.out.c_str());
        return 1;
    }
    std::printf("%s: %dx%d\n", options.out.c_str(), options.request.width, options.request.height);
    return 0;
}
