// orlivane-snapshot (native build): one frame of the clock, through the
// saver's own drawing code and Cairo, written to a PNG file.
//
//   orlivane-snapshot [--size WxH] [--preview] [--time HH:MM:SS]
//                     [--date YYYY-MM-DD] [--color COLORREF] [--font NAME]
//                     [--seconds off|normal|fullback|N] [--logo off|date|text|N]
//                     [--text TEXT] [--caption on|off] [--out FILE.png]
//
// The options are those of the Windows tool, so that one table of frames
// serves both; --color takes the Windows COLORREF (0x00BBGGRR). Settings not
// given are the defaults (this host keeps no settings store). The date line
// is formatted in the user's locale. Exit code 0 when the file was written,
// 1 when it was not, 2 on bad usage.
#include <cairo.h>

#include <clocale>
#include <cstdio>

#include "posix/clock_posix.h"
#include "tools/linux/snapshot_render_cairo.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    SnapshotOptions options;
    if (!parseSnapshotOptions(argc, argv, 1, &options)) {
        std::fputs(snapshotUsage("FILE.png").c_str(), stderr);
        return 2;
    }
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
