#include "x11/part_buffer_x11.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool attachFailed = false;

int onAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

bool littleEndian() {
    const uint32_t one = 1;
    return *reinterpret_cast<const unsigned char*>(&one) != 0;
}

// A shared segment the server has attached, under an image of its size.
// False (and nothing left behind) when any step fails: the extension, the
// segment, or the server's attach, which a server on another machine or in
// another IPC namespace refuses with an error the trap catches.
bool openShared(PartBuffer& buffer, Display* display, Visual* visual, int width, int rows) {
    if (!XShmQueryExtension(display)) return false;
    XImage* image = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &buffer.segment,
                                    static_cast<unsigned>(width), static_cast<unsigned>(rows));
    if (!image) return false;
    buffer.segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * rows, IPC_CREAT | 0600);
    if (buffer.segment.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    void* address = shmat(buffer.segment.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(buffer.segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return false;
    }
    buffer.segment.shmaddr = image->data = static_cast<char*>(address);
    buffer.segment.readOnly = True;
    XSync(display, False);
    attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(onAttachError);
    const Status asked = XShmAttach(display, &buffer.segment);
    XSync(display, False);
    XSetErrorHandler(previous);
    // Gone once both ends have detached, also if this process dies.
    shmctl(buffer.segment.shmid, IPC_RMID, nullptr);
    if (!asked || attachFailed) {
        attachFailed = false;
        shmdt(address);
        image->data = nullptr;
        XDestroyImage(image);
        buffer.segment = XShmSegmentInfo{};
        return false;
    }
    buffer.image = image;
    buffer.pixels = reinterpret_cast<unsigned char*>(address);
    buffer.completionEvent = XShmGetEventBase(display) + ShmCompletion;
    return true;
}

}  // namespace

bool x11DisplayIsLocal(const char* name) {
    if (!name) return false;
    return name[0] == ':' || std::strncmp(name, "unix:", 5) == 0;
}

bool openPartBuffer(PartBuffer& buffer, Display* display, Visual* visual, int width, int rows, PartSending wanted) {
    closePartBuffer(buffer);
    if (width <= 0 || rows <= 0) return false;
    buffer.display = display;
    buffer.width = width;
    buffer.rows = rows;
    if (wanted == PartSending::SharedMemory && (ImageByteOrder(display) == LSBFirst) == littleEndian() &&
        x11DisplayIsLocal(DisplayString(display)) && openShared(buffer, display, visual, width, rows)) {
        buffer.sending = PartSending::SharedMemory;
        return true;
    }
    const size_t bytes = static_cast<size_t>(width) * 4 * rows;
    buffer.pixels = static_cast<unsigned char*>(std::malloc(bytes));
    if (!buffer.pixels) {
        buffer = PartBuffer{};
        return false;
    }
    buffer.sending = wanted == PartSending::Memory ? PartSending::Memory : PartSending::PutImage;
    if (buffer.sending == PartSending::PutImage) {
        buffer.image = XCreateImage(display, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(buffer.pixels),
                                    static_cast<unsigned>(width), static_cast<unsigned>(rows), 32, width * 4);
        if (!buffer.image) {
            std::free(buffer.pixels);
            buffer = PartBuffer{};
            return false;
        }
        // The pixels are 32-bit words in this machine's order; Xlib swaps
        // them for a server of the other order.
        buffer.image->byte_order = littleEndian() ? LSBFirst : MSBFirst;
    }
    return true;
}

void closePartBuffer(PartBuffer& buffer) {
    if (buffer.sending == PartSending::SharedMemory && buffer.image) {
        XShmDetach(buffer.display, &buffer.segment);
        XSync(buffer.display, False);
        shmdt(buffer.segment.shmaddr);
        buffer.image->data = nullptr;
        XDestroyImage(buffer.image);
    } else {
        if (buffer.image) {
            buffer.image->data = nullptr;  // freed below
            XDestroyImage(buffer.image);
        }
        std::free(buffer.pixels);
    }
    buffer = PartBuffer{};
}

PartSlot placePart(PartBuffer& buffer, int width, int height) {
    if (!buffer.pixels || width <= 0 || height <= 0 || width > buffer.width || height > buffer.rows) return PartSlot{};
    if (buffer.inFlight) {
        // Requests are carried out in order: once the sync's reply is in,
        // the server has read the pixels of every put before it.
        XSync(buffer.display, False);
        buffer.inFlight = false;
    }
    if (buffer.shelfX + width > buffer.width) {
        buffer.shelfY += buffer.shelfHeight;
        buffer.shelfX = 0;
        buffer.shelfHeight = 0;
    }
    if (buffer.shelfY + height > buffer.rows) return PartSlot{};
    PartSlot slot;
    slot.stride = buffer.width * 4;
    slot.x = buffer.shelfX;
    slot.y = buffer.shelfY;
    slot.data = buffer.pixels + static_cast<size_t>(slot.y) * slot.stride + static_cast<size_t>(slot.x) * 4;
    buffer.shelfX += width;
    if (height > buffer.shelfHeight) buffer.shelfHeight = height;
    return slot;
}

void queuePart(PartBuffer& buffer, const PartSlot& slot, int x, int y, int width, int height, int toX, int toY) {
    if (slot.data) buffer.queued.push_back(PartBuffer::Put{slot.x + x, slot.y + y, width, height, toX, toY});
}

void sendParts(PartBuffer& buffer, Drawable drawable, GC gc) {
    for (size_t i = 0; i < buffer.queued.size() && buffer.image; ++i) {
        const PartBuffer::Put& p = buffer.queued[i];
        const unsigned w = static_cast<unsigned>(p.width), h = static_cast<unsigned>(p.height);
        if (buffer.sending == PartSending::SharedMemory) {
            // Only the last asks for the completion event.
            const bool last = i + 1 == buffer.queued.size();
            if (last) buffer.lastPutSerial = NextRequest(buffer.display);
            XShmPutImage(buffer.display, drawable, gc, buffer.image, p.x, p.y, p.toX, p.toY, w, h,
                         last ? True : False);
            buffer.inFlight = true;
        } else {
            // Xlib has written the pixels out when it returns.
            XPutImage(buffer.display, drawable, gc, buffer.image, p.x, p.y, p.toX, p.toY, w, h);
        }
    }
    buffer.queued.clear();
    emptyParts(buffer);
}

void emptyParts(PartBuffer& buffer) {
    buffer.shelfX = 0;
    buffer.shelfY = 0;
    buffer.shelfHeight = 0;
}

void partsEvent(PartBuffer& buffer, const XEvent& event) {
    if (buffer.completionEvent < 0 || event.type != buffer.completionEvent) return;
    const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
    // A completion of an earlier send, read in by a sync since, says
    // nothing of the pixels sent after it.
    if (done.shmseg == buffer.segment.shmseg && static_cast<long>(done.serial - buffer.lastPutSerial) >= 0)
        buffer.inFlight = false;
}
