// orlivane-snapshot: renders one frame of the clock through the saver's own
// drawing code into a PNG or BMP file.
//
//   orlivane-snapshot [--size WxH] [--preview] [--time HH:MM:SS]
//                     [--date YYYY-MM-DD] [--color COLORREF] [--font NAME]
//                     [--seconds off|normal|fullback|N] [--logo off|date|text|N]
//                     [--text TEXT] [--caption on|off] [--out FILE.png|FILE.bmp]
//
// --size is the screen size, or with --preview the preview window's client
// size (the frame is then drawn larger and reduced, as in the display
// settings). --caption off leaves out the home-page caption of minute 7, as
// the saver does on every monitor but the primary; the default is on, and
// the preview never shows it. Settings not given come from the registry, as the saver would
// load them. --color takes a COLORREF (0x00BBGGRR, hex with 0x or decimal).
// Exit code 0 when the file was written, 1 when it was not, 2 on bad usage.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "win32/scoped_gdi_win.h"
#include "core/settings/saver_settings.h"
#include "tools/win32/snapshot_image_win.h"

namespace {

struct Options {
    SnapshotRequest request{1920, 1080, false, ClockTime{2026, 3, 3, 4, 10, 9, 36, 0}};
    std::wstring out = L"clock.png";
    SaverSettings settings{};
};

bool named(const wchar_t* text, const wchar_t* name) { return _wcsicmp(text, name) == 0; }

bool parseNumber(const wchar_t* text, long long* value) {
    wchar_t* end = nullptr;
    *value = std::wcstoll(text, &end, 0);
    return end != text && *end == 0;
}

bool parseMode(const wchar_t* text, const wchar_t* const names[3], int32_t* mode) {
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

void copyText(char16_t* target, const wchar_t* source) {
    int i = 0;
    for (; i + 1 < settingsTextUnits && source[i] != 0; ++i) target[i] = static_cast<char16_t>(source[i]);
    target[i] = 0;
}

bool parse(int argc, wchar_t** argv, Options* o) {
    static const wchar_t* const secondsNames[3] = {L"off", L"normal", L"fullback"};
    static const wchar_t* const logoNames[3] = {L"off", L"date", L"text"};
    SnapshotRequest& r = o->request;
    for (int i = 1; i < argc; ++i) {
        const wchar_t* a = argv[i];
        if (named(a, L"--preview")) {
            r.preview = true;
            continue;
        }
        const wchar_t* v = i + 1 < argc ? argv[++i] : nullptr;
        if (!v) return false;
        if (named(a, L"--size")) {
            if (std::swscanf(v, L"%dx%d", &r.width, &r.height) != 2 || r.width < 1 || r.height < 1) return false;
        } else if (named(a, L"--time")) {
            int h = 0, m = 0, s = 0;
            if (std::swscanf(v, L"%d:%d:%d", &h, &m, &s) != 3 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 ||
                s > 59)
                return false;
            r.time.hour = static_cast<uint16_t>(h);
            r.time.minute = static_cast<uint16_t>(m);
            r.time.second = static_cast<uint16_t>(s);
        } else if (named(a, L"--date")) {
            int y = 0, mo = 0, d = 0;
            if (std::swscanf(v, L"%d-%d-%d", &y, &mo, &d) != 3 || y < 1601 || mo < 1 || mo > 12 || d < 1 || d > 31)
                return false;
            r.time.year = static_cast<uint16_t>(y);
            r.time.month = static_cast<uint16_t>(mo);
            r.time.day = static_cast<uint16_t>(d);
        } else if (named(a, L"--color")) {
            long long value = 0;
            if (!parseNumber(v, &value) || value < 0 || value > 0xFFFFFFFFll) return false;
            o->settings.markersColor = static_cast<uint32_t>(value);
        } else if (named(a, L"--font")) {
            copyText(o->settings.fontName, v);
        } else if (named(a, L"--seconds")) {
            if (!parseMode(v, secondsNames, &o->settings.secondsMode)) return false;
        } else if (named(a, L"--logo")) {
            if (!parseMode(v, logoNames, &o->settings.logoMode)) return false;
        } else if (named(a, L"--text")) {
            copyText(o->settings.logoText, v);
        } else if (named(a, L"--caption")) {
            if (named(v, L"on"))
                r.caption = true;
            else if (named(v, L"off"))
                r.caption = false;
            else
                return false;
        } else if (named(a, L"--out")) {
            o->out = v;
        } else {
            return false;
        }
    }
    return true;
}

// The day of the week of a Gregorian date (0 = Sunday), for the date line.
uint16_t dayOfWeek(int y, int m, int d) {
    static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    return static_cast<uint16_t>((y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + d) % 7);
}

}  // namespace

int main() {
    Options options;
    loadSettings(options.settings, systemRegistry());
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const bool ok = argv && parse(argc, argv, &options);
    if (argv) LocalFree(argv);
    if (!ok) {
        std::fprintf(stderr,
                     "usage: orlivane-snapshot [--size WxH] [--preview] [--time HH:MM:SS] [--date YYYY-MM-DD]\n"
                     "       [--color COLORREF] [--font NAME] [--seconds off|normal|fullback|N]\n"
                     "       [--logo off|date|text|N] [--text TEXT] [--caption on|off]\n"
                     "       [--out FILE.png|FILE.bmp]\n");
        return 2;
    }
    ClockTime& t = options.request.time;
    t.dayOfWeek = dayOfWeek(t.year, t.month, t.day);

    const ScopedGdiplus gdiplus;
    if (!gdiplus.started) {
        std::fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }
    const FrameImage image = renderSnapshot(options.request, options.settings);
    const bool saved = saveImage(image, options.out);
    if (!saved) {
        std::fprintf(stderr, "could not write %ls\n", options.out.c_str());
        return 1;
    }
    std::printf("%ls: %dx%d\n", options.out.c_str(), image.width, image.height);
    return 0;
}
