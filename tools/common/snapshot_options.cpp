#include "tools/common/snapshot_options.h"

#include <cstdio>
#include <cstdlib>

#include "core/text/utf.h"

namespace {

bool named(const char* text, const char* name) { return sameLettersIgnoringCase(text, name); }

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
    if (!parseNumber(text, &value) || value < INT32_MIN || value > INT32_MAX) return false;
    *mode = static_cast<int32_t>(value);
    return true;
}

bool parseText(const char* text, char16_t* field) {
    std::u16string units;
    if (!utf16FromUtf8(text, -1, &units) || units.size() + 1 > static_cast<size_t>(textFieldUnits)) return false;
    copyUtf16Field(units.c_str(), static_cast<int>(units.size()), field, textFieldUnits);
    return true;
}

// Larger pictures than this are no screen's, and GDI would refuse them.
constexpr int largestSide = 16384;
// SYSTEMTIME's range.
constexpr int firstYear = 1601;
constexpr int lastYear = 30827;

}  // namespace

SnapshotOptions::SnapshotOptions() { setDefaultSettings(settings); }

std::string snapshotUsage(const char* extensions) {
    return std::string("usage: orlivane-snapshot [--size WxH] [--preview] [--time HH:MM:SS] [--date YYYY-MM-DD]\n"
                       "       [--color COLORREF] [--font NAME] [--seconds off|normal|fullback|N]\n"
                       "       [--logo off|date|text|N] [--text TEXT] [--caption on|off]\n"
                       "       [--out ") +
           extensions + "]\n";
}

bool parseSnapshotOptions(int argc, const char* const* argv, int first, SnapshotOptions* o) {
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
            int w = 0, h = 0;
            char rest = 0;
            if (std::sscanf(v, "%dx%d%c", &w, &h, &rest) != 2 || w < 1 || h < 1 || w > largestSide ||
                h > largestSide)
                return false;
            r.width = w;
            r.height = h;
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
            if (std::sscanf(v, "%d-%d-%d", &y, &mo, &d) != 3 || y < firstYear || y > lastYear || mo < 1 || mo > 12 ||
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
            if (!parseText(v, o->settings.fontName)) return false;
        } else if (named(a, "--seconds")) {
            if (!parseMode(v, secondsNames, &o->settings.secondsMode)) return false;
        } else if (named(a, "--logo")) {
            if (!parseMode(v, logoNames, &o->settings.logoMode)) return false;
        } else if (named(a, "--text")) {
            if (!parseText(v, o->settings.logoText)) return false;
        } else if (named(a, "--caption")) {
            if (named(v, "on"))
                r.caption = true;
            else if (named(v, "off"))
                r.caption = false;
            else
                return false;
        } else if (named(a, "--out")) {
            o->out = v;
        } else {
            return false;
        }
    }
    r.time.dayOfWeek = dayOfWeekOf(r.time.year, r.time.month, r.time.day);
    return true;
}

uint16_t dayOfWeekOf(int y, int m, int d) {
    static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return static_cast<uint16_t>((y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + d) % 7);
}
