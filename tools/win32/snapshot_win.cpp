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
// The options are read by the parser the native tool shares. Exit code 0
// when the file was written, 1 when it was not, 2 on bad usage.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/settings/saver_settings.h"
#include "core/text/utf.h"
#include "tools/common/snapshot_options.h"
#include "win32/scoped_gdi_win.h"
#include "tools/win32/snapshot_image_win.h"

namespace {

// The wide command line as UTF-8 words, for the shared parser.
std::vector<std::string> utf8Arguments() {
    std::vector<std::string> words;
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return words;
    for (int i = 0; i < argc; ++i) words.push_back(utf8FromUtf16(reinterpret_cast<const char16_t*>(argv[i])));
    LocalFree(argv);
    return words;
}

std::wstring wideFromUtf8(const std::string& text) {
    std::u16string units;
    if (!utf16FromUtf8(text.c_str(), static_cast<int>(text.size()), &units)) return std::wstring();
    return std::wstring(units.begin(), units.end());
}

}  // namespace

int main() {
    SnapshotOptions options;
    loadSettings(options.settings, systemRegistry());
    const std::vector<std::string> words = utf8Arguments();
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    if (words.empty() || !parseSnapshotOptions(static_cast<int>(argv.size()), argv.data(), 1, &options)) {
        std::fputs(snapshotUsage("FILE.png|FILE.bmp").c_str(), stderr);
        return 2;
    }
    const std::wstring out = wideFromUtf8(options.out);

    const ScopedGdiplus gdiplus;
    if (!gdiplus.started) {
        std::fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }
    const FrameImage image = renderSnapshot(options.request, options.settings);
    const bool saved = !out.empty() && saveImage(image, out);
    if (!saved) {
        std::fprintf(stderr, "could not write %s\n", options.out.c_str());
        return 1;
    }
    std::printf("%s: %dx%d\n", options.out.c_str(), image.width, image.height);
    return 0;
}
