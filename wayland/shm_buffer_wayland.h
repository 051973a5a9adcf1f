// One shared-memory picture the compositor reads from: a memfd mapped
// here, a wl_buffer over it and a Cairo image over the same pixels, in the
// pictures' format (Cairo's RGB24 is wl_shm's XRGB8888). It remembers
// whether the compositor still holds it and which part of the picture it
// has missed since it was last brought up to date.
#pragma once

#include <cairo.h>
#include <wayland-client.h>

#include <memory>
#include <vector>

#include "core/canvas.h"

class ShmBuffer {
public:
    // Null when the memory cannot be had (the size too large, no memfd).
    static std::unique_ptr<ShmBuffer> create(wl_shm* shm, int width, int height);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* buffer() const { return buffer_; }
    cairo_surface_t* image() const { return image_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Attached and not yet released: the compositor may read it at any time.
    bool busy = false;
    // What changed in the picture since this buffer last got it: the other
    // buffer's bands, rectangle by rectangle (a bounding box of a slanting
    // hand's bands would copy many times the pixels that changed).
    std::vector<IntRect> missed;
    // Adds the rectangles of a change; past a few hundred, their bounding
    // box stands for them.
    void miss(const std::vector<IntRect>& change);

private:
    ShmBuffer() = default;
    wl_buffer* buffer_ = nullptr;
    cairo_surface_t* image_ = nullptr;
    void* data_ = nullptr;
    size_t size_ = 0;
    int width_ = 0;
    int height_ = 0;
};
