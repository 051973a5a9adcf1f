#include "wayland/shm_buffer_wayland.h"

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdint>

#include "core/picture/damage.h"

namespace {

void onRelease(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy = false; }

const wl_buffer_listener releaseListener = {onRelease};

// Larger than any output; keeps width * height * 4 far inside an int,
// which is what wl_shm's pool size and stride are.
constexpr int largestSide = 16384;

}  // namespace

std::unique_ptr<ShmBuffer> ShmBuffer::create(wl_shm* shm, int width, int height) {
    if (!shm || width <= 0 || height <= 0 || width > largestSide || height > largestSide) return nullptr;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
    if (stride <= 0 || size > static_cast<size_t>(INT_MAX)) return nullptr;
    const int fd = memfd_create("orlivane-frame", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        return nullptr;
    }
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    std::unique_ptr<ShmBuffer> made(new ShmBuffer());
    made->data_ = data;
    made->size_ = size;
    made->width_ = width;
    made->height_ = height;
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
    made->buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);  // the compositor has its own copy of the descriptor
    wl_buffer_add_listener(made->buffer_, &releaseListener, made.get());
    made->image_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(data), CAIRO_FORMAT_RGB24, width,
                                                       height, stride);
    // A new buffer holds nothing of the picture yet.
    made->missed = {IntRect{0, 0, width, height}};
    return made;
}

void ShmBuffer::miss(const std::vector<IntRect>& change) {
    constexpr size_t mostRects = 512;
    missed.insert(missed.end(), change.begin(), change.end());
    if (missed.size() <= mostRects) return;
    IntRect box{0, 0, 0, 0};
    for (const IntRect& part : missed) box = unionRect(box, part);
    missed = {box};
}

ShmBuffer::~ShmBuffer() {
    if (image_) cairo_surface_destroy(image_);
    if (buffer_) wl_buffer_destroy(buffer_);
    if (data_) munmap(data_, size_);
}
