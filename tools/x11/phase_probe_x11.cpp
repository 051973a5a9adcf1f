// orlivane-phase-probe: watches the running saver's clock from outside, on
// the X display, and reports when its picture changes relative to the
// whole seconds of the real clock and which second each picture shows.
//
//   orlivane-phase-probe [--seconds N] [--rate HZ] [--monitor WxH+X+Y] [--log FILE]
//   orlivane-phase-probe --summarise FILE
//
// It reads a square around the dial's centre with MIT-SHM (XShmGetImage)
// RATE times a second (default 400) for N seconds (default 60). A change of
// picture lies between the start of the read before it and the end of the
// read that saw it; that window is the measurement's resolution and is
// reported. The second a picture shows is read from the second hand's tail:
// the thick black bar on the far side of the centre, which no other hand
// has (their inner parts carry the light marker colour) and which is drawn
// over them. It is looked for along its length, since the black edges of
// the other hands beside it can darken a few points across it. Run the
// saver with the second hand "Normal", the text line off and a light
// marker colour. The monitor (default: the whole root window) is where the
// clock is drawn; its geometry is worked out as the saver does.
// --summarise prints the summary again from a log written with --log.
//
// Output: one line per change ("change <from> <to> second <s>", Unix
// seconds of the real clock), then a summary: the phase of each change after
// the whole second its picture shows (min, median, max), the seconds
// skipped (a picture two or more seconds on from the one before), the
// seconds repeated (a picture that stayed past two whole seconds), and the
// changes whose second could not be read (they count as changes, with the
// second the ones around them imply, but give no phase).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/picture/picture.h"
#include "core/settings/saver_settings.h"

namespace {

struct Options {
    double seconds = 60;
    double rate = 400;
    int monitorX = 0, monitorY = 0, monitorWidth = 0, monitorHeight = 0;  // 0: the root window
    std::string log;
    std::string summarise;
};

bool parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[++i] : nullptr;
        if (!v) return false;
        if (a == "--seconds") {
            o->seconds = std::atof(v);
            if (o->seconds <= 0) return false;
        } else if (a == "--rate") {
            o->rate = std::atof(v);
            if (o->rate <= 0 || o->rate > 5000) return false;
        } else if (a == "--monitor") {
            if (std::sscanf(v, "%dx%d+%d+%d", &o->monitorWidth, &o->monitorHeight, &o->monitorX, &o->monitorY) != 4 ||
                o->monitorWidth < 1 || o->monitorHeight < 1)
                return false;
        } else if (a == "--log") {
            o->log = v;
        } else if (a == "--summarise") {
            o->summarise = v;
        } else {
            return false;
        }
    }
    return true;
}

double realNow() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The saver's own frame geometry and picture: where each second's
// counterweight lies comes from the same list the saver draws from.
struct Dial {
    FrameGeometry geometry;
    int centerX, centerY, dialRadius, strokeUnit;
};
Dial dialFor(int width, int height) {
    Dial d{};
    d.geometry = computeFrameGeometry(width, height, 0);
    d.centerX = d.geometry.centerX;
    d.centerY = d.geometry.centerY;
    d.dialRadius = d.geometry.dialRadius;
    d.strokeUnit = d.geometry.strokeUnit;
    return d;
}

struct Sample {
    int x, y;  // in the square read from the screen
};

// The counterweight on the tail runs from 0.3 dial radii to 0.15 of the
// minute hand's length (0.1065 radii) out. For each second: points across
// it (its middle and a quarter of its width to each side) at five distances
// along it; the points of the neighbouring seconds fall beside it, at least
// at its outer end.
constexpr double tailRadii[] = {0.13, 0.165, 0.2, 0.235, 0.27};
constexpr int samplesPerSecond = 3 * 5;
constexpr double outerTailRadius = 0.27;

const PictureItem* counterweight(const FramePicture& picture) {
    for (int i = 0; i < picture.count; ++i)
        if (picture.items[i].part == PicturePart::Second && picture.items[i].index == 1) return &picture.items[i];
    return nullptr;
}

std::vector<Sample> tailSamples(const Dial& d, int offsetX, int offsetY, int squareX, int squareY) {
    std::vector<Sample> samples;
    for (int s = 0; s < 60; ++s) {
        const ClockTime time{2026, 1, 1, 1, 0, 0, static_cast<uint16_t>(s), 0};
        const FramePicture picture = framePicture(d.geometry, time, SecondsNormal, false);
        const PictureItem* bar = counterweight(picture);
        if (!bar) return {};
        // Outward along the tail from the centre, and across it.
        const double dx = bar->stroke.x1 - d.centerX, dy = bar->stroke.y1 - d.centerY;
        const double length = std::hypot(dx, dy);
        const double ux = dx / length, uy = dy / length;
        const double side = std::max(1, static_cast<int>(bar->stroke.width) / 4);
        for (double radius : tailRadii) {
            const double r = radius * d.dialRadius;
            const double x = offsetX + d.centerX + r * ux, y = offsetY + d.centerY + r * uy;
            for (int k = -1; k <= 1; ++k)
                samples.push_back(Sample{static_cast<int>(std::floor(x - k * side * uy)) - squareX,
                                         static_cast<int>(std::floor(y + k * side * ux)) - squareY});
        }
    }
    return samples;
}

struct Channel {
    unsigned long mask;
    int shift;
};
Channel channel(unsigned long mask) {
    int shift = 0;
    while (mask && !((mask >> shift) & 1)) ++shift;
    return Channel{mask, shift};
}

class Reader {
public:
    Reader(Display* connection, int side) : display(connection) {
        const int screen = DefaultScreen(display);
        Visual* visual = DefaultVisual(display, screen);
        red = channel(visual->red_mask);
        green = channel(visual->green_mask);
        blue = channel(visual->blue_mask);
        image = XShmCreateImage(display, visual, DefaultDepth(display, screen), ZPixmap, nullptr, &segment, side, side);
        if (!image) return;
        bytes = static_cast<size_t>(image->bytes_per_line) * image->height;
        segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment.shmid < 0) return;
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = False;
        attached = XShmAttach(display, &segment);
        XSync(display, False);
        shmctl(segment.shmid, IPC_RMID, nullptr);  // goes when both sides detach
    }
    ~Reader() {
        if (attached) XShmDetach(display, &segment);
        if (segment.shmaddr) shmdt(segment.shmaddr);
        if (image) {
            image->data = nullptr;
            XDestroyImage(image);
        }
    }
    bool ready() const { return attached; }
    bool read(int x, int y) { return XShmGetImage(display, DefaultRootWindow(display), image, x, y, AllPlanes); }
    const char* data() const { return image->data; }
    size_t size() const { return bytes; }
    bool dark(int x, int y) const {
        if (x < 0 || y < 0 || x >= image->width || y >= image->height) return false;
        const unsigned long p = XGetPixel(image, x, y);
        const auto level = [p](const Channel& c) { return ((p & c.mask) >> c.shift) * 255 / (c.mask >> c.shift); };
        return level(red) < 64 && level(green) < 64 && level(blue) < 64;
    }

private:
    Display* display;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    size_t bytes = 0;
    bool attached = false;
    Channel red{}, green{}, blue{};
};

// The second whose tail bar is there, or -1 when none or several are.
int secondShown(const Reader& reader, const std::vector<Sample>& samples) {
    int found = -1;
    for (int s = 0; s < 60; ++s) {
        const Sample* p = &samples[samplesPerSecond * s];
        bool all = true;
        for (int i = 0; i < samplesPerSecond && all; ++i) all = reader.dark(p[i].x, p[i].y);
        if (!all) continue;
        if (found >= 0) return -1;
        found = s;
    }
    return found;
}

struct Change {
    double from, to;  // the change happened between these
    int second;       // -1: not read
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t i = static_cast<size_t>(std::lround(p * (values.size() - 1)));
    return values[i];
}

void summarise(const std::vector<Change>& changes, double seconds, std::FILE* out) {
    std::vector<double> phases, windows;
    int unread = 0, skipped = 0, repeated = 0, sameSecond = 0;
    const Change* lastRead = nullptr;
    int unreadSince = 0;  // unread changes since lastRead
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& c = changes[i];
        windows.push_back(c.to - c.from);
        // A picture that stayed past two whole seconds showed its second twice.
        if (i > 0) {
            const double held = (c.from + c.to) / 2 - (changes[i - 1].from + changes[i - 1].to) / 2;
            if (held > 1.5) repeated += static_cast<int>(std::lround(held)) - 1;
        }
        if (c.second < 0) {
            ++unread;
            ++unreadSince;
            continue;
        }
        // The latest whole second of the real clock, at or before the change,
        // whose seconds read as the picture's; more than half a minute back
        // would mean the picture runs ahead.
        const double t = (c.from + c.to) / 2;
        const long whole = static_cast<long>(std::floor(t));
        long back = ((whole - c.second) % 60 + 60) % 60;
        if (back > 30) back -= 60;
        phases.push_back(t - static_cast<double>(whole - back));
        if (lastRead) {
            // Each change between two read ones is taken to show one second.
            const int step = ((c.second - lastRead->second) % 60 + 60) % 60;
            if (step == 0 && unreadSince == 0) ++sameSecond;
            if (step > unreadSince + 1) skipped += step - (unreadSince + 1);
        }
        lastRead = &c;
        unreadSince = 0;
    }
    std::fprintf(out, "watched %.0f s: %zu changes, %d with the second unread, %d without a new second\n", seconds,
                 changes.size(), unread, sameSecond);
    if (!phases.empty())
        std::fprintf(out, "phase after the whole second: min %.1f ms, median %.1f ms, max %.1f ms\n",
                     1000 * percentile(phases, 0), 1000 * percentile(phases, 0.5), 1000 * percentile(phases, 1));
    std::fprintf(out, "seconds skipped %d, repeated %d\n", skipped, repeated);
    if (!windows.empty())
        std::fprintf(out, "resolution (read before to read after a change): median %.2f ms, max %.2f ms\n",
                     1000 * percentile(windows, 0.5), 1000 * percentile(windows, 1));
}

// The summary of a log written by --log.
int summariseLog(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<Change> changes;
    Change c{};
    while (std::fscanf(in, " change %lf %lf second %d", &c.from, &c.to, &c.second) == 3) changes.push_back(c);
    std::fclose(in);
    const double seconds = changes.empty() ? 0 : changes.back().to - changes.front().from;
    summarise(changes, seconds, stdout);
    return 0;
}

// Reads the screen for the given time and prints what it saw.
int watch(Display* display, Options options) {
    if (options.monitorWidth == 0) {
        options.monitorWidth = DisplayWidth(display, DefaultScreen(display));
        options.monitorHeight = DisplayHeight(display, DefaultScreen(display));
    }
    const Dial dial = dialFor(options.monitorWidth, options.monitorHeight);
    const int half = static_cast<int>(outerTailRadius * dial.dialRadius) + 3 * dial.strokeUnit + 4;
    const int squareX = options.monitorX + dial.centerX - half, squareY = options.monitorY + dial.centerY - half;
    Dial local = dial;
    local.centerX += options.monitorX;
    local.centerY += options.monitorY;
    const std::vector<Sample> samples = tailSamples(dial, options.monitorX, options.monitorY, squareX, squareY);

    Reader reader(display, 2 * half + 1);
    if (!reader.ready()) {
        std::fprintf(stderr, "no shared-memory image\n");
        return 1;
    }
    std::FILE* log = options.log.empty() ? stdout : std::fopen(options.log.c_str(), "w");
    if (!log) {
        std::fprintf(stderr, "cannot write %s\n", options.log.c_str());
        return 1;
    }

    std::vector<char> previous(reader.size());
    std::vector<Change> changes;
    const long periodNs = static_cast<long>(1e9 / options.rate);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const double end = realNow() + options.seconds;
    double previousStart = 0;
    int reads = 0;
    for (;;) {
        const double start = realNow();
        if (start >= end) break;
        if (!reader.read(squareX, squareY)) {
            std::fprintf(stderr, "reading the screen failed\n");
            return 1;
        }
        const double done = realNow();
        if (reads > 0 && std::memcmp(previous.data(), reader.data(), reader.size()) != 0) {
            const Change c{previousStart, done, secondShown(reader, samples)};
            changes.push_back(c);
            std::fprintf(log, "change %.6f %.6f second %d\n", c.from, c.to, c.second);
        }
        std::memcpy(previous.data(), reader.data(), reader.size());
        previousStart = start;
        ++reads;
        next.tv_nsec += periodNs;
        while (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > next.tv_sec || (now.tv_sec == next.tv_sec && now.tv_nsec > next.tv_nsec))
            next = now;  // late: read again at once and keep the pace from here
        else
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    if (log != stdout) std::fclose(log);
    std::printf("monitor %dx%d+%d+%d, dial centre %d,%d radius %d; %d reads of %dx%d pixels at %.0f Hz asked\n",
                options.monitorWidth, options.monitorHeight, options.monitorX, options.monitorY, local.centerX,
                local.centerY, dial.dialRadius, reads, 2 * half + 1, 2 * half + 1, options.rate);
    summarise(changes, options.seconds, stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: orlivane-phase-probe [--seconds N] [--rate HZ] [--monitor WxH+X+Y] [--log FILE]\n"
                     "       orlivane-phase-probe --summarise FILE\n");
        return 2;
    }
    if (!options.summarise.empty()) return summariseLog(options.summarise);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    if (!XShmQueryExtension(display)) {
        std::fprintf(stderr, "the display has no MIT-SHM\n");
        return 1;
    }
    const int result = watch(display, options);
    XCloseDisplay(display);
    return result;
}
