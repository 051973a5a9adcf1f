// The frame-rate and load figures a hack shows with -fps, as xscreensaver
// shows them: frames per second and the share of the time not spent
// waiting, over the frames of about one second, as two lines of text.
// Platform-free: the host tells it when a frame was drawn and how long it
// waited, each with its own monotonic time in microseconds.
#pragma once

#include <cstdint>
#include <string>

struct FpsMeter {
    int64_t since = -1;   // start of the span being measured; -1 before the first frame
    int frames = 0;       // frames drawn in the span
    int64_t waited = 0;   // microseconds spent waiting in the span
    std::string text = "FPS: ...";  // the lines shown, '\n' between them
};

// A frame was drawn at now. Gives true when the text changed: at the first
// frame drawn a second or more after the span began, the span's figures
// replace the text and a new span begins.
bool fpsFrameDrawn(FpsMeter& meter, int64_t now);
// The host waited this long (for events or its timer) since it last said.
void fpsWaited(FpsMeter& meter, int64_t microseconds);
