// The frame cycle of one clock, platform-free: its two off-screen pictures
// (the cached dial and the frame composed over it), when the dial is drawn
// again, the preview's enlargement, and what one frame reads and draws.
// The host makes nothing but the pictures' pixels and copies the frame out.
#pragma once

#include "core/canvas.h"
#include "core/picture/damage.h"
#include "core/picture/dial.h"
#include "core/picture/frame_time.h"
#include "core/picture/geometry.h"
#include "core/picture/hands.h"
#include "core/picture/picture.h"

struct SaverSettings;

// What a frame needs from its host: the local time and the short date in
// the user's form, each called with the host's own context, so that a tool
// or a test hands in a clock it owns (a held or simulated time) and keeps
// nothing of it in globals. Copied by value; the context outlives every copy.
struct FrameServices {
    void* context = nullptr;
    ClockTime (*localTime)(void* context) = nullptr;
    // Writes at most capacity units, terminator included; an empty text
    // when the date cannot be formatted.
    void (*formatShortDate)(void* context, const ClockTime& time, char16_t* text, int capacity) = nullptr;

    ClockTime now() const { return localTime(context); }
    void shortDate(const ClockTime& time, char16_t* text, int capacity) const {
        formatShortDate(context, time, text, capacity);
    }
};

// A platform's date formatter, which needs no context.
using ShortDateFormat = void (*)(const ClockTime& time, char16_t* text, int capacity);

// A clock that reads the time it holds, for tools, tests and simulated
// runs: the owner sets or moves `time` between frames. The date comes from
// `format`, or is empty without one.
struct HeldClock {
    ClockTime time{};
    ShortDateFormat format = nullptr;

    FrameServices services();
};

// What the screen shows of one clock: the frame that last reached it, as
// the tick plan asks what the next frame changes and the damage what it
// must compose again. Written only when a frame of the clock reached the
// screen (frameSent); new pictures start with nothing shown.
struct SentFrame {
    bool any = false;          // a frame of these pictures reached the screen
    ClockTime time{};          // the time it was composed for
    int32_t secondsMode = 0;   // the second hand it was composed with
    bool caption = false;      // it holds the caption of minute 7
    FramePicture picture;      // the items it draws
};

// The start of the drawing order (the dial with the hour and minute hands'
// shadows) over the areas those shadows may change (keptStartAreas: one
// picture over all their rows, or two, one above the other, where that is
// smaller), kept in pictures of those areas alone (Canvas::createSurfaceAt):
// the same for every tick of a minute, so a tick copies them in rather than
// drawing the shadows again. It holds for frames
// whose shadows are the ones drawn into it, over the dial it was made from;
// a new dial or new pictures let it go.
struct KeptStart {
    StartPicture pictures[maxStartPictures];
    int count = 0;         // the pictures made; none, or all of keptStartAreas'
    FramePicture shadows;  // the items drawn into them (keptStartPart's)
};

// The bytes the kept start's pictures hold, four a pixel.
inline long long keptStartBytes(const KeptStart& start) {
    long long bytes = 0;
    for (int i = 0; i < start.count; ++i) bytes += 4LL * start.pictures[i].area.width * start.pictures[i].area.height;
    return bytes;
}

struct ClockSurfaces {
    CanvasSurface* dialSurface = nullptr;
    CanvasSurface* frameSurface = nullptr;
    int clientWidth = 0;  // the area the frame is shown in
    int clientHeight = 0;
    int surfaceWidth = 0;  // the pictures: the client size, or larger (composedPictureSize)
    int surfaceHeight = 0;
    // The pictures hold the dial's square of the client area alone
    // (picturesHoldDialSquare), shown there; the rest of the area shows the
    // dial's background.
    bool dialSquareOnly = false;
    bool preview = false;
    // The screen's density: the home-page caption grows with it.
    int dpi = 96;
    // Set while the dial must be drawn again on the next frame; set at first.
    bool dialDirty = true;
    // What the screen shows of this clock: the one record of it.
    SentFrame sent;
    KeptStart start;
};

// The pictures are made of the size composedPictureSize gives for the
// host's rule: larger than the area where the dial would crowd, so that the
// frame is reduced with filtering when it is shown; an area without width
// or height gets pictures without pixels, and no frame is drawn into them.
// A host that composes the frame straight into what it sends (composeFrame
// into a picture of its own) needs no whole frame where the frame is shown
// as it is; a frame reduced for the screen is composed whole all the same.
enum class FrameKept { EveryClock, WhenReduced };

void createClockSurfaces(Canvas& canvas, ClockSurfaces& clock, int clientWidth, int clientHeight, bool preview,
                         PictureEnlargement rule = PictureEnlargement::PreviewByWholeFactor, FrameKept kept = FrameKept::EveryClock);
// The frame reaches the screen reduced to the client size, with averaging:
// in preview, and wherever the pictures are larger than the area.
inline bool reducedForScreen(const ClockSurfaces& clock) {
    return clock.preview || clock.surfaceWidth != clock.clientWidth || clock.surfaceHeight != clock.clientHeight;
}
// Where the frame is shown in an area of the given size (the client area,
// or the size its host has now): all of it, or its dial's square.
inline IntRect picturesPlace(const ClockSurfaces& clock, int width, int height) {
    return clock.dialSquareOnly ? dialSquareOf(width, height) : IntRect{0, 0, width, height};
}
void releaseClockSurfaces(Canvas& canvas, ClockSurfaces& clock);
// Lets the clock's kept start go: the next frame makes it again.
void releaseKeptStart(Canvas& canvas, ClockSurfaces& clock);

// One frame of a clock worked out once, at the time the host read: all
// that composing it reads. The frame's picture (the list of what it draws)
// over its geometry, the part of the surface it changes against what the
// screen shows (bands of rectangles that follow the changed items, or the
// whole surface), the caption's size and text, and the dial's inputs when
// it is to be drawn again. The drawing and the damage of a tick both read
// it; nothing works out the geometry or the list again.
struct FramePlan {
    const SaverSettings* settings = nullptr;  // what the dial is drawn from
    ClockTime time{};
    bool captionAllowed = false;  // the clock may show the caption (the primary monitor's full-screen clock)
    int32_t secondsMode = 0;  // the settings' second hand the picture was made with
    CaptionSize captionSize = standardCaptionSize;
    const char* captionText = nullptr;  // the home-page address
    FrameGeometry geometry{};
    FramePicture picture;
    DamageRegion region;
    // The dial is drawn again first (it was dirty when the frame was
    // planned), with this date line in the Date mode.
    bool drawDial = false;
    char16_t dateText[textFieldUnits] = {0};
};

// The frame of the clock for `time`. Its region is what it changes against
// what the screen shows (clock.sent): bands of rectangles around the items
// that differ, old and new (regionBetween); the whole surface when nothing
// is shown, the dial is drawn again, the caption appears or goes, or the
// host shows the whole picture (whole: first shown, exposed, resized); and
// for a picture shown reduced, which changes wherever it is reduced, the
// whole surface or nothing. Only these bands may be composed: a rectangle
// whose side cuts an item would not give Cairo's own pixels there. The date
// is formatted (services) only for a dial to be drawn in the Date mode.
FramePlan planFrame(const ClockSurfaces& clock, const SaverSettings& settings, const FrameServices& services,
                    const ClockTime& time, bool captionAllowed, bool whole);
// The plan's frame over rects (pieces of plan.region: its rectangles, or
// parts of them cut across their rows), composed into target, a picture of
// part of the surface (canvas-made with an origin, or the frame surface):
// the dial's pixels copied in and the items that meet the rectangles drawn
// once, clipped to them. The dial is drawn first while it is dirty, and
// then counts as drawn. The pixels are the whole frame's. False, and
// nothing drawn, without a target, pictures or rectangles.
bool composeFrame(Canvas& canvas, ClockSurfaces& clock, const FramePlan& plan, CanvasSurface* target,
                  const IntRect* rects, int rectCount);
// The plan's whole region composed into the clock's own frame picture: how
// a host that shows the frame from there (the preview, a picture shown
// reduced, the tools) composes it.
bool composeFrame(Canvas& canvas, ClockSurfaces& clock, const FramePlan& plan);
// Draws the plan's dial now while the clock's dial is dirty, and counts it
// as drawn: a host that waits for its window to be shown draws it
// meanwhile, and the frame after only copies it. Should the day change
// before that frame, the host marks the dial dirty again.
void drawDialAhead(Canvas& canvas, ClockSurfaces& clock, const FramePlan& plan);
// The plan's frame has reached the screen: what the screen shows of the
// clock is now that frame, and the dial counts as drawn.
void frameSent(ClockSurfaces& clock, const FramePlan& plan);
// The screen shows no frame of the clock that a record could describe (part
// of one sent, an exposure left unpainted): its next frame is sent whole.
void frameLost(ClockSurfaces& clock);
// A host whose paint comes after the tick that planned it keeps the plan
// until then; this says whether it still describes the clock's frame for
// its time: made for pictures of the clock's size and caption size, with
// the same caption flag, second hand and markers' colour, and with the dial
// when the dial is to be drawn again. New pictures, other settings or a
// dial made dirty since the tick want a new plan.
bool planHolds(const FramePlan& plan, const ClockSurfaces& clock, const SaverSettings& settings, bool captionAllowed);

// The memory a host that composes in parts (composeFrame into a picture of
// its own) gives the buffer it composes them in, and that buffer's rows for
// a window of this size, as wide as the window: whole bands, as many as the
// budget allows, no more than the window needs, one at least. Half a megabyte holds 64
// rows at 1920 pixels, 32 at 3840: more stripes cost little (each item is
// drawn once per stripe), a larger buffer is resident memory.
constexpr int partBufferBytes = 1 << 19;
int partBufferRows(int width, int height);
