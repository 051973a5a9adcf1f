// Where the X11 host composes the parts of its frames and sends them from:
// an image as wide as the window and a few rows high, the parts of a paint
// placed in it side by side in shelves. Its memory is shared with the X
// server (MIT-SHM) where it can be, so that the pixels do not travel
// through the connection; else it is the client's own and sent with
// XPutImage; for a window of another format it is plain memory that the
// host hands to Cairo.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <vector>

enum class PartSending { SharedMemory, PutImage, Memory };

struct PartBuffer {
    Display* display = nullptr;
    PartSending sending = PartSending::Memory;
    XImage* image = nullptr;  // over the pixels, for the server's image requests
    XShmSegmentInfo segment{};
    unsigned char* pixels = nullptr;
    int width = 0;  // pixels; each row is width * 4 bytes
    int rows = 0;
    // The shelf the next part goes on, and how far it is filled.
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    struct Put {
        int x, y, width, height;  // in the buffer
        int toX, toY;             // in the drawable
    };
    std::vector<Put> queued;
    // The server may still be reading the shared pixels: set when they are
    // sent, cleared by the completion of the last request (or a sync).
    bool inFlight = false;
    unsigned long lastPutSerial = 0;
    int completionEvent = -1;  // the ShmCompletion event's type; -1 without MIT-SHM
};

// A buffer of width x rows for pictures of this visual (24-bit true colour
// in 32-bit words when sending is not Memory). SharedMemory is tried only on
// a local display whose byte order is this machine's, and falls back to
// PutImage when the extension is missing or the server cannot attach the
// segment; buffer.sending says which it got. Memory needs no display (it
// may be null). False when no memory could be had at all.
bool openPartBuffer(PartBuffer& buffer, Display* display, Visual* visual, int width, int rows, PartSending wanted);
void closePartBuffer(PartBuffer& buffer);

struct PartSlot {
    unsigned char* data = nullptr;  // null: the buffer has no room left (send what it holds first)
    int stride = 0;
    int x = 0;
    int y = 0;
};
// Room for a part of width x height (the rows of its slot are the buffer's,
// stride bytes apart), waiting for the server first when it
// may still read what the buffer held.
PartSlot placePart(PartBuffer& buffer, int width, int height);
// The rectangle (x, y, width, height) of the part in slot goes to (toX, toY)
// of the drawable with the next send.
void queuePart(PartBuffer& buffer, const PartSlot& slot, int x, int y, int width, int height, int toX, int toY);
// Sends every queued part and makes the whole buffer free for placing; the
// shared pixels count as in flight until the server has read them.
void sendParts(PartBuffer& buffer, Drawable drawable, GC gc);
// The whole buffer free for placing again, nothing sent (after its parts
// went through Cairo).
void emptyParts(PartBuffer& buffer);
// An event that may be the server's word that it has read the last parts.
void partsEvent(PartBuffer& buffer, const XEvent& event);

// A display name that names a server on this machine (":0", "unix:0.1"),
// with whom shared memory can be shared.
bool x11DisplayIsLocal(const char* name);
