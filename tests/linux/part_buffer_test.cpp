// The buffer the X11 host composes its frames' parts in and sends them
// from: shared memory where the server offers MIT-SHM, XPutImage where it
// does not, the parts placed side by side and each landing where it was
// sent; and which display names count as this machine's.
// GoogleTest before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "x11/part_buffer_x11.h"

namespace {

TEST(PartBufferDisplay, OnlyADisplayOfThisMachineSharesMemory) {
    const struct {
        const char* name;
        bool local;
    } cases[] = {
        {":0", true},           {":12.1", true},          {"unix:0", true},  {"unix:3.0", true},
        {"localhost:10.0", false},  // a forwarded display: its server may be anywhere
        {"host.example:0", false}, {"[::1]:0", false}, {"", false},      {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(x11DisplayIsLocal(c.name), c.local) << (c.name ? c.name : "(null)");
}

// Each part's pixels: a colour of its own, so that a part sent from the
// wrong place of the buffer shows.
void fill(const PartSlot& slot, int width, int height, uint32_t colour) {
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(slot.data + static_cast<size_t>(y) * slot.stride);
        for (int x = 0; x < width; ++x) row[x] = colour + static_cast<uint32_t>(x + y);
    }
}

TEST(PartBuffer, PartsLandWhereTheyAreSentWithAndWithoutSharedMemory) {
    const struct {
        const char* what;
        std::vector<std::string> serverArguments;
        PartSending expected;
    } cases[] = {
        {"MIT-SHM", {"-screen", "0", "320x240x24"}, PartSending::SharedMemory},
        {"a server without MIT-SHM", {"-extension", "MIT-SHM", "-screen", "0", "320x240x24"}, PartSending::PutImage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateXServer server(c.serverArguments);
        ASSERT_TRUE(server.ready());
        Display* d = server.display;
        const int screen = DefaultScreen(d);
        const Window window = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, 200, 100, 0,
                                                  BlackPixel(d, screen), BlackPixel(d, screen));
        XMapWindow(d, window);
        XSync(d, False);
        GC gc = XCreateGC(d, window, 0, nullptr);
        PartBuffer buffer;
        ASSERT_TRUE(openPartBuffer(buffer, d, DefaultVisual(d, screen), 200, 16, PartSending::SharedMemory));
        EXPECT_EQ(buffer.sending, c.expected);
        // Three parts over two sends; the third does not fit beside the
        // first two and goes on a new shelf.
        const struct {
            int width, height, toX, toY;
            uint32_t colour;
        } parts[] = {{120, 8, 5, 10, 0x100000}, {60, 16, 130, 40, 0x004000}, {90, 8, 20, 80, 0x000080}};
        PartSlot slots[3];
        for (int i = 0; i < 2; ++i) {
            slots[i] = placePart(buffer, parts[i].width, parts[i].height);
            ASSERT_NE(slots[i].data, nullptr);
            fill(slots[i], parts[i].width, parts[i].height, parts[i].colour);
            queuePart(buffer, slots[i], 0, 0, parts[i].width, parts[i].height, parts[i].toX, parts[i].toY);
        }
        EXPECT_EQ(slots[1].x, 120) << "beside the first";
        EXPECT_EQ(placePart(buffer, 90, 8).data, nullptr) << "no room on a new shelf: send first";
        sendParts(buffer, window, gc);
        slots[2] = placePart(buffer, parts[2].width, parts[2].height);
        ASSERT_NE(slots[2].data, nullptr) << "free again once sent";
        EXPECT_EQ(slots[2].x, 0);
        EXPECT_EQ(slots[2].y, 0);
        fill(slots[2], parts[2].width, parts[2].height, parts[2].colour);
        // Only a rectangle inside the part goes, from its place in the part.
        queuePart(buffer, slots[2], 10, 2, 40, 4, parts[2].toX + 10, parts[2].toY + 2);
        sendParts(buffer, window, gc);
        XSync(d, False);
        for (int i = 0; i < 3; ++i) {
            const bool inner = i == 2;
            const int x0 = inner ? 10 : 0, y0 = inner ? 2 : 0;
            const int w = inner ? 40 : parts[i].width, h = inner ? 4 : parts[i].height;
            const Picture seen = windowPicture(d, window, parts[i].toX + x0, parts[i].toY + y0, w, h);
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    wrong += seen.at(x, y) != ((parts[i].colour + static_cast<uint32_t>(x + x0 + y + y0)) & 0xFFFFFF);
            EXPECT_EQ(wrong, 0) << "part " << i;
        }
        // Nothing else was drawn: the window's black around the last part.
        EXPECT_EQ(windowPicture(d, window, parts[2].toX, parts[2].toY, 1, 1).at(0, 0), 0u);
        closePartBuffer(buffer);
        EXPECT_EQ(buffer.pixels, nullptr);
        XFreeGC(d, gc);
        XDestroyWindow(d, window);
        XSync(d, False);
    }
}

}  // namespace
