// The Cairo layer's frames against the Windows program's frames of the same
// size, time and settings (rendered under Wine by the Windows snapshot tool
// and kept in pictures/windows/ by make-references.sh): after a small blur
// they must agree but for a few percent of the pixels, over the whole
// picture and over the clock's ink alone. And pixel probes at frozen times,
// worked out from the geometry, which both pictures must pass: the dial's
// white, the bezel's shading direction, the inlay colour, where the hands
// and the second hand point, the shadow, the caption and the text line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/picture/geometry.h"
#include "test_support.h"
#include "tools/linux/snapshot_render_cairo.h"

namespace {

const std::string picturesDir = ORLIVANE_PICTURES_DIR;

struct Frame {
    std::string name;
    std::vector<std::string> words;  // the snapshot options
    SnapshotOptions options;
};

// A line of frames.txt into words; "..." holds a word with spaces.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

std::vector<Frame> loadFrames() {
    std::vector<Frame> frames;
    std::ifstream in(picturesDir + "/frames.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Frame frame;
        std::vector<std::string> words = splitWords(line);
        frame.name = words.at(0);
        frame.words.assign(words.begin() + 1, words.end());
        std::vector<const char*> argv;
        for (const std::string& w : frame.words) argv.push_back(w.c_str());
        if (!parseSnapshotOptions(static_cast<int>(argv.size()), argv.data(), 0, &frame.options))
            ADD_FAILURE() << "bad options in frames.txt: " << line;
        // The Windows saver's frames, sized by its rule, drawn here alike.
        frame.options.request.enlargement = PictureEnlargement::PreviewByWholeFactor;
        frames.push_back(frame);
    }
    return frames;
}

// The short date as the Windows pictures show it (Wine's neutral locale,
// the US form M/D/YYYY), so that the date line is the same text on both.
void windowsShortDate(const ClockTime& time, char16_t* text, int capacity) {
    char bytes[32];
    std::snprintf(bytes, sizeof bytes, "%d/%d/%d", time.month, time.day, time.year);
    int i = 0;
    for (; bytes[i] && i + 1 < capacity; ++i) text[i] = static_cast<char16_t>(bytes[i]);
    text[i] = 0;
}

Picture cairoFrame(const Frame& frame) {
    cairo_surface_t* image = renderSnapshot(frame.options.request, frame.options.settings, windowsShortDate);
    Picture picture = pictureOf(image);
    cairo_surface_destroy(image);
    return picture;
}

Picture windowsFrame(const Frame& frame) { return loadPng(picturesDir + "/windows/" + frame.name + ".png"); }

// --- comparison ----------------------------------------------------------------

constexpr int blurRadius = 2;     // a 5 x 5 box
constexpr int channelTolerance = 64;  // of 255, after the blur: a one-pixel edge shift stays below
constexpr double allowedShare = 0.02;     // of all pixels but the text line's band
constexpr double allowedInkShare = 0.10;  // of the dial's ink

// Each channel averaged over a (2r+1) square, separably, edges held.
Picture blurred(const Picture& p) {
    auto pass = [](const Picture& from, bool horizontal) {
        Picture to = from;
        for (int y = 0; y < from.height; ++y) {
            for (int x = 0; x < from.width; ++x) {
                int sum[3] = {0, 0, 0};
                for (int k = -blurRadius; k <= blurRadius; ++k) {
                    const int xx = horizontal ? std::min(std::max(x + k, 0), from.width - 1) : x;
                    const int yy = horizontal ? y : std::min(std::max(y + k, 0), from.height - 1);
                    const uint32_t c = from.at(xx, yy);
                    sum[0] += red(c);
                    sum[1] += green(c);
                    sum[2] += blue(c);
                }
                const int n = 2 * blurRadius + 1;
                to.pixels[static_cast<size_t>(y) * from.width + x] =
                    uint32_t((sum[0] + n / 2) / n) << 16 | uint32_t((sum[1] + n / 2) / n) << 8 | uint32_t((sum[2] + n / 2) / n);
            }
        }
        return to;
    };
    return pass(pass(p, true), false);
}

int channelDistance(uint32_t a, uint32_t b) {
    return std::max({std::abs(red(a) - red(b)), std::abs(green(a) - green(b)), std::abs(blue(a) - blue(b))});
}

bool ink(uint32_t c) { return std::min({red(c), green(c), blue(c)}) < 128; }

struct Agreement {
    double share;     // pixels that differ, of all
    double inkShare;  // of the dial's ink: the pixels inside the white dial that are dark in either picture
};

// The text line's band (the dial's logoRect) is left out of the
// comparison: Wine's GDI+ sets the line at the top of the band where
// Windows, and Cairo here, centre it; a probe below checks each side's
// placement instead. Preview frames are reduced from a larger picture;
// their dial and band are those of the client size.
bool inTextBand(const FrameGeometry& g, int x, int y) {
    return x >= g.centerX - g.dialRadius && x < g.centerX + g.dialRadius && y >= g.centerY &&
           y < g.centerY + (2 * g.dialRadius) / 3;
}

Agreement agreement(const Picture& a, const Picture& b) {
    const Picture x = blurred(a), y = blurred(b);
    const FrameGeometry g = computeFrameGeometry(a.width, a.height, 0);
    const double dial = 0.86 * g.dialRadius;
    long long differ = 0, inkPixels = 0, inkDiffer = 0;
    for (int row = 0; row < x.height; ++row) {
        for (int col = 0; col < x.width; ++col) {
            const size_t i = static_cast<size_t>(row) * x.width + col;
            if (inTextBand(g, col, row)) continue;
            const bool d = channelDistance(x.pixels[i], y.pixels[i]) > channelTolerance;
            differ += d;
            const bool inDial = std::hypot(col - g.centerX, row - g.centerY) < dial;
            if (inDial && (ink(x.pixels[i]) || ink(y.pixels[i]))) {
                ++inkPixels;
                inkDiffer += d;
            }
        }
    }
    long long compared = 0;
    for (int row = 0; row < x.height; ++row)
        for (int col = 0; col < x.width; ++col) compared += !inTextBand(g, col, row);
    return Agreement{compared ? double(differ) / double(compared) : 0, inkPixels ? double(inkDiffer) / double(inkPixels) : 0};
}

TEST(Pictures, CairoFramesAgreeWithTheWindowsFramesAfterASmallBlur) {
    const std::vector<Frame> frames = loadFrames();
    ASSERT_GE(frames.size(), 12u);
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.name);
        const Picture windows = windowsFrame(frame);
        ASSERT_FALSE(windows.empty()) << "no Windows frame: run tests/linux/pictures/make-references.sh";
        const Picture cairo = cairoFrame(frame);
        ASSERT_EQ(cairo.width, windows.width);
        ASSERT_EQ(cairo.height, windows.height);
        const Agreement a = agreement(cairo, windows);
        std::printf("%-22s %5.2f %% of pixels differ, %5.2f %% of the ink\n", frame.name.c_str(), 100 * a.share,
                    100 * a.inkShare);
        EXPECT_LE(a.share, allowedShare);
        EXPECT_LE(a.inkShare, allowedInkShare);
        if (a.share > allowedShare || a.inkShare > allowedInkShare) {
            savePng(cairo, "/tmp/orlivane-picture-" + frame.name + "-cairo.png");
        }
    }
}

// The comparison sees what matters: the same frame at another time fails
// it. (A colour changes too few pixels to count after the blur; the probes
// below check colours exactly, and fail for another colour.)
TEST(Pictures, TheComparisonFailsForAnotherTime) {
    const std::vector<Frame> frames = loadFrames();
    ASSERT_FALSE(frames.empty());
    const Frame& frame = frames[0];  // 1920 x 1080 at 10:09:36
    const Picture windows = windowsFrame(frame);
    ASSERT_FALSE(windows.empty());
    Frame later = frame;
    later.options.request.time.hour = 4;
    later.options.request.time.minute = 24;
    const Agreement moved = agreement(cairoFrame(later), windows);
    std::printf("hands elsewhere: %.2f %% of pixels differ, %.2f %% of the ink\n", 100 * moved.share,
                100 * moved.inkShare);
    EXPECT_GT(moved.inkShare, 2 * allowedInkShare);
}

// --- probes --------------------------------------------------------------------

constexpr double pi = 3.14159265358979323846;

// A point at a share of dialRadius from the centre, in true degrees (0 at
// 12 o'clock, clockwise), moved by (dx, dy) pixels.
PointD at(const FrameGeometry& g, double radiusShare, double degrees, double dx = 0, double dy = 0) {
    const double theta = degrees * pi / 180.0;
    return PointD{g.centerX + radiusShare * g.dialRadius * std::sin(theta) + dx,
                  g.centerY - radiusShare * g.dialRadius * std::cos(theta) + dy};
}

uint32_t pixelAt(const Picture& picture, const PointD& p) {
    return picture.at(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

double degreesOf(double radians) { return radians * 180.0 / pi; }

double distanceToSegment(const PointD& p, const PointD& a, const PointD& b) {
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double length2 = vx * vx + vy * vy;
    double t = length2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / length2 : 0;
    t = std::min(1.0, std::max(0.0, t));
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

// The drawn hands of a frame, as segments from the centre (tails included),
// with their shadows; "except" leaves one out.
enum class Hand { Hour, Minute, Second, Nothing };

// True when no hand or shadow but the one asked about is drawn near the
// point.
bool clearOfHands(const Frame& frame, const FrameGeometry& g, const PointD& p, Hand except) {
    const SaverSettings& s = frame.options.settings;
    const ClockTime& t = frame.options.request.time;
    const double clearance = 8.0 * g.strokeUnit + 6;
    struct Segment {
        Hand hand;
        double degrees, length, tail;
    };
    std::vector<Segment> hands = {{Hand::Hour, degreesOf(hourAngle(t)), double(g.hourHandLength), 0},
                                  {Hand::Minute, degreesOf(minuteAngle(t)), double(g.minuteHandLength), 0}};
    if (s.secondsMode != SecondsOff)
        hands.push_back({Hand::Second, degreesOf(secondAngle(shownSecond(t, s.secondsMode))),
                         double(g.minuteHandLength), 0.15 * g.minuteHandLength});
    for (const Segment& h : hands) {
        if (h.hand == except) continue;
        for (const double shift : {0.0, 6.0}) {
            const double theta = h.degrees * pi / 180.0;
            const PointD tip{g.centerX + shift + h.length * std::sin(theta), g.centerY + shift - h.length * std::cos(theta)};
            const PointD tail{g.centerX + shift - h.tail * std::sin(theta), g.centerY + shift + h.tail * std::cos(theta)};
            if (distanceToSegment(p, tail, tip) < clearance) return false;
        }
    }
    return std::hypot(p.x - g.centerX, p.y - g.centerY) >= g.capRadius + 10;
}

// True when nothing but the dial (and the hand asked about) is drawn near
// the point: no other hand or shadow, no numeral, no text line.
bool clearAt(const Frame& frame, const FrameGeometry& g, const PointD& p, Hand except) {
    const SaverSettings& s = frame.options.settings;
    if (!clearOfHands(frame, g, p, except)) return false;
    // The numerals' ring, near each numeral's angle.
    const double r = std::hypot(p.x - g.centerX, p.y - g.centerY) / g.dialRadius;
    if (r > 0.48 && r < 0.84) {
        double deg = std::fmod(degreesOf(std::atan2(p.x - g.centerX, g.centerY - p.y)) + 360.0, 30.0);
        if (deg < 14 || deg > 16) return false;
    }
    // The text line's band, where either side may have its text.
    if (s.logoMode != LogoOff && inTextBand(g, static_cast<int>(p.x), static_cast<int>(p.y))) return false;
    return true;
}

int bezelGrey(const FrameGeometry& g, const PointD& p, int alphaTopLeft, int alphaBottomRight) {
    // Black of an alpha that runs from the top-left corner of the clock's
    // square to its bottom-right one, over white.
    const double x0 = g.centerX - g.dialRadius, y0 = g.centerY - g.dialRadius;
    const double t = ((p.x - x0) + (p.y - y0)) / (4.0 * g.dialRadius);
    const double alpha = (alphaTopLeft + t * (alphaBottomRight - alphaTopLeft)) / 255.0;
    return static_cast<int>(std::lround(255 * (1 - alpha)));
}

struct ProbeCount {
    int evaluated = 0;
};

// Probes of a full-screen frame; they hold on both pictures.
void probeFrame(const Frame& frame, const Picture& picture, const char* side, ProbeCount& count) {
    SCOPED_TRACE(std::string(side) + " " + frame.name);
    const SaverSettings& s = frame.options.settings;
    const ClockTime& t = frame.options.request.time;
    const FrameGeometry g = computeFrameGeometry(picture.width, picture.height, s.markersColor);
    const uint32_t marker = g.markerArgb & 0xFFFFFFu;

    // The dial's white between the tick circle and the inner ring, where no
    // hand reaches.
    for (const double deg : {20.0, 110.0, 200.0, 290.0}) {
        const uint32_t c = pixelAt(picture, at(g, 0.845, deg));
        EXPECT_GE(std::min({red(c), green(c), blue(c)}), 245) << "dial white at " << deg;
        ++count.evaluated;
    }
    // The middle ring lighter at the top left than at the bottom right, the
    // inner ring the other way round, each the grey its gradient gives.
    struct Ring {
        double radius;
        int alphaTopLeft, alphaBottomRight;
    } rings[] = {{0.93, 0x80, 0xC0}, {0.87, 0xC0, 0x60}};
    for (const Ring& ring : rings) {
        const PointD topLeft = at(g, ring.radius, 315), bottomRight = at(g, ring.radius, 135);
        EXPECT_NEAR(red(pixelAt(picture, topLeft)), bezelGrey(g, topLeft, ring.alphaTopLeft, ring.alphaBottomRight), 6);
        EXPECT_NEAR(red(pixelAt(picture, bottomRight)),
                    bezelGrey(g, bottomRight, ring.alphaTopLeft, ring.alphaBottomRight), 6);
        count.evaluated += 2;
    }

    // Each hand's inlay in the markers colour (the second hand's is a
    // single stroke unit wide: its middle only at large sizes), the bodies
    // black beyond the inlays.
    const double hour = degreesOf(hourAngle(t)), minute = degreesOf(minuteAngle(t));
    for (const auto& hand : {std::pair<Hand, double>{Hand::Hour, hour}, std::pair<Hand, double>{Hand::Minute, minute}}) {
        const PointD inlay = at(g, 0.2, hand.second), body = at(g, hand.first == Hand::Hour ? 0.45 : 0.6, hand.second);
        if (clearAt(frame, g, inlay, hand.first)) {
            EXPECT_LE(channelDistance(pixelAt(picture, inlay), marker), 3)
                << std::hex << pixelAt(picture, inlay) << " for the markers colour " << marker;
            ++count.evaluated;
        }
        if (clearAt(frame, g, body, hand.first)) {
            EXPECT_LE(channelDistance(pixelAt(picture, body), 0), 24) << "hand body";
            ++count.evaluated;
        }
    }

    // The second hand where its mode puts it and not where the other mode
    // would; its shadow 6 pixels right of and below it.
    if (s.secondsMode != SecondsOff) {
        const double shown = degreesOf(secondAngle(shownSecond(t, s.secondsMode)));
        for (const double r : {0.42, 0.66}) {
            const PointD needle = at(g, r, shown), shadow = at(g, r, shown, 6, 6), mirrored = at(g, r, 360 - shown);
            if (clearAt(frame, g, needle, Hand::Second)) {
                EXPECT_LE(channelDistance(pixelAt(picture, needle), 0), 90) << "second hand at " << shown;
                ++count.evaluated;
            }
            if (clearAt(frame, g, shadow, Hand::Second) &&
                distanceToSegment(shadow, at(g, 0, 0), at(g, 0.71, shown)) > 3 * g.strokeUnit) {
                EXPECT_NEAR(red(pixelAt(picture, shadow)), 0xDF, 14) << "the second hand's shadow";
                ++count.evaluated;
            }
            if (std::abs(360 - 2 * shown) > 12 && clearAt(frame, g, mirrored, Hand::Nothing)) {
                EXPECT_GE(red(pixelAt(picture, mirrored)), 245) << "no second hand at " << 360 - shown;
                ++count.evaluated;
            }
        }
    } else {
        for (int sec = 0; sec < 60; sec += 5) {
            const PointD p = at(g, 0.42, sec * 6.0 + 3);
            if (!clearAt(frame, g, p, Hand::Nothing)) continue;
            EXPECT_GE(red(pixelAt(picture, p)), 245) << "no second hand at second " << sec;
            ++count.evaluated;
        }
    }

    // The caption only in minute 7: dark text at the right end of the band.
    int captionInk = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = picture.width - 500; x < picture.width; ++x) captionInk += ink(picture.at(x, y));
    if (t.minute == 7) {
        EXPECT_GT(captionInk, 300) << "the caption";
    } else {
        EXPECT_EQ(captionInk, 0) << "no caption";
    }
    ++count.evaluated;
}

TEST(Pictures, ProbesAtFrozenTimesHoldOnBothPictures) {
    ProbeCount count;
    int frames = 0;
    for (const Frame& frame : loadFrames()) {
        if (frame.options.request.preview || frame.options.request.width < 1024) continue;
        const Picture windows = windowsFrame(frame);
        ASSERT_FALSE(windows.empty());
        probeFrame(frame, cairoFrame(frame), "cairo", count);
        probeFrame(frame, windows, "windows", count);
        ++frames;
    }
    EXPECT_GE(frames, 6);
    std::printf("%d probes on %d frames, each on both pictures\n", count.evaluated / 2, frames);
    EXPECT_GE(count.evaluated, 150) << "too few probes found a clear spot";
}

// The probes see a wrong colour and a wrong second-hand direction.
TEST(Pictures, ProbesFailForAnotherColourOrDirection) {
    const std::vector<Frame> frames = loadFrames();
    ASSERT_FALSE(frames.empty());
    Frame recoloured = frames[0];
    recoloured.options.settings.markersColor = 0x0000FF;
    const Picture red = cairoFrame(recoloured);
    const FrameGeometry g = computeFrameGeometry(red.width, red.height, 0xC8C8C8);
    const uint32_t inlay = pixelAt(red, at(g, 0.2, degreesOf(minuteAngle(recoloured.options.request.time))));
    EXPECT_GT(channelDistance(inlay, 0xC8C8C8), 100) << "a red inlay is not the light grey one";

    Frame backwards = frames[0];  // 36 s: normal at 216 degrees, full back at 144
    backwards.options.settings.secondsMode = SecondsFullBack;
    const Picture back = cairoFrame(backwards);
    const double normal = degreesOf(secondAngle(shownSecond(backwards.options.request.time, SecondsNormal)));
    EXPECT_GE(pixelAt(back, at(g, 0.42, normal)) & 0xFF, 245u) << "no needle where the normal mode points";
}

// The text line is centred in its band here, as on Windows; Wine's GDI+
// sets it at the top of the band (the reason the band is left out of the
// comparison above).
TEST(Pictures, TheTextLineIsCentredInItsBand) {
    for (const Frame& frame : loadFrames()) {
        if (frame.options.request.preview || frame.options.settings.logoMode == LogoOff) continue;
        SCOPED_TRACE(frame.name);
        const Picture cairo = cairoFrame(frame), windows = windowsFrame(frame);
        const FrameGeometry g = computeFrameGeometry(cairo.width, cairo.height, frame.options.settings.markersColor);
        const uint32_t marker = g.markerArgb & 0xFFFFFFu;
        // Below a stroke unit of 2 the letters' stems are too thin to tell
        // their fill from anti-aliased edges.
        if (g.strokeUnit < 2) continue;
        // Where the line's fill in the markers colour lies: the mean row of
        // the band's pixels of that colour whose two neighbours have it too
        // (inside a letter; the grey of an anti-aliased edge is seldom three
        // wide), in the middle half of the width, away from the hands' inlays.
        auto fillMiddle = [&](const Picture& p, double* middle) {
            auto isFill = [&](int x, int y) {
                const uint32_t c = p.at(x, y);
                return channelDistance(c, marker) <= 2 && channelDistance(c, 0xFFFFFF) > 8;
            };
            double sum = 0;
            long long n = 0;
            for (int y = g.centerY; y < g.centerY + (2 * g.dialRadius) / 3; ++y)
                for (int x = g.centerX - g.dialRadius / 2; x < g.centerX + g.dialRadius / 2; ++x) {
                    if (!isFill(x - 1, y) || !isFill(x, y) || !isFill(x + 1, y)) continue;
                    if (!clearOfHands(frame, g, PointD{double(x), double(y)}, Hand::Nothing)) continue;
                    sum += y;
                    ++n;
                }
            *middle = n ? sum / n : -1;
            return n;
        };
        double middle = 0;
        ASSERT_GT(fillMiddle(cairo, &middle), 100) << "no text line";
        const double bandMiddle = g.centerY + g.dialRadius / 3.0;
        EXPECT_NEAR(middle, bandMiddle, 0.04 * g.dialRadius) << "centred";
        ASSERT_GT(fillMiddle(windows, &middle), 100) << "no text line in the Windows picture";
        EXPECT_LT(middle, bandMiddle - 0.15 * g.dialRadius) << "Wine sets it near the top";
    }
}

// The preview is the enlarged frame reduced with averaging: the picture is
// the client's size, its dial is white and its rim grey, with no caption in
// minute 7.
TEST(Pictures, PreviewIsReducedToTheWindowWithoutTheCaption) {
    for (const Frame& frame : loadFrames()) {
        if (!frame.options.request.preview) continue;
        SCOPED_TRACE(frame.name);
        const Picture cairo = cairoFrame(frame);
        EXPECT_EQ(cairo.width, frame.options.request.width);
        EXPECT_EQ(cairo.height, frame.options.request.height);
        const FrameGeometry g = computeFrameGeometry(cairo.width, cairo.height, 0);
        EXPECT_GE(red(pixelAt(cairo, at(g, 0.845, 200))), 235);
        EXPECT_LT(red(pixelAt(cairo, at(g, 0.93, 135))), 150);
        int captionInk = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = cairo.width - 40; x < cairo.width; ++x) captionInk += ink(cairo.at(x, y));
        EXPECT_EQ(captionInk, 0);
    }
}

}  // namespace
