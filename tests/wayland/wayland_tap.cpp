#include "wayland_tap.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>

namespace {

// wl_shm's formats, as the protocol numbers them.
constexpr uint32_t formatArgb8888 = 0;
constexpr uint32_t formatXrgb8888 = 1;
// libwayland sends at most this many descriptors with one message.
constexpr int mostFds = 28;

// The objects whose requests are read; every other one is passed on
// unread.
enum class Kind { Display, Registry, Compositor, Shm, Pool, Buffer, Surface, LayerShell };

// A client's shm pool as the tap maps it, read only.
struct Pool {
    int fd = -1;
    void* data = MAP_FAILED;
    size_t size = 0;
    explicit Pool(int descriptor) : fd(descriptor) {}
    ~Pool() {
        if (data != MAP_FAILED) munmap(data, size);
        if (fd >= 0) close(fd);
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    void map(size_t newSize) {
        if (data != MAP_FAILED) munmap(data, size);
        data = newSize > 0 ? mmap(nullptr, newSize, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
        size = data == MAP_FAILED ? 0 : newSize;
    }
};

struct Buffer {
    std::shared_ptr<Pool> pool;
    int32_t offset = 0, width = 0, height = 0, stride = 0;
    uint32_t format = 0;
};

struct Surface {
    bool attached = false;  // an attach waits for the commit
    uint32_t buffer = 0;    // the attached wl_buffer; 0 for none
    int pendingScale = 1;
    int scale = 1;
    std::vector<WaylandTap::Damage> damage;  // since the last commit
};

Picture pictureOfBuffer(const Buffer& buffer) {
    Picture picture;
    const Pool& pool = *buffer.pool;
    if (buffer.format != formatXrgb8888 && buffer.format != formatArgb8888) return picture;
    if (pool.data == MAP_FAILED || buffer.width <= 0 || buffer.height <= 0 || buffer.offset < 0 ||
        buffer.stride < buffer.width * 4)
        return picture;
    const size_t end = static_cast<size_t>(buffer.offset) + static_cast<size_t>(buffer.stride) * (buffer.height - 1) +
                       static_cast<size_t>(buffer.width) * 4;
    if (end > pool.size) return picture;
    picture.width = buffer.width;
    picture.height = buffer.height;
    picture.pixels.resize(static_cast<size_t>(buffer.width) * buffer.height);
    const auto* bytes = static_cast<const unsigned char*>(pool.data) + buffer.offset;
    for (int y = 0; y < buffer.height; ++y) {
        const unsigned char* row = bytes + static_cast<size_t>(y) * buffer.stride;
        for (int x = 0; x < buffer.width; ++x) {
            uint32_t word = 0;
            std::memcpy(&word, row + 4 * x, 4);
            picture.pixels[static_cast<size_t>(y) * buffer.width + x] = word & 0xFFFFFFu;
        }
    }
    return picture;
}

// The client's byte stream, message by message (a message may come in
// parts), with the descriptors that came with it.
class RequestReader {
public:
    ~RequestReader() {
        for (int fd : fds_) close(fd);
    }
    // Takes the descriptors over.
    void take(const unsigned char* bytes, size_t count, const std::vector<int>& fds) {
        pending_.insert(pending_.end(), bytes, bytes + count);
        fds_.insert(fds_.end(), fds.begin(), fds.end());
        size_t at = 0;
        while (pending_.size() - at >= 8) {
            uint32_t header[2];
            std::memcpy(header, pending_.data() + at, 8);
            const size_t size = header[1] >> 16;
            if (size < 8 || pending_.size() - at < size) break;
            std::vector<uint32_t> args((size - 8) / 4);
            if (!args.empty()) std::memcpy(args.data(), pending_.data() + at + 8, args.size() * 4);
            request(header[0], header[1] & 0xFFFF, args);
            at += size;
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(at));
    }
    std::vector<WaylandTap::Commit> commits;  // for the tap to collect
    int layerSurfaces = 0;

private:
    // A string argument at args[i]: its length with the NUL, then the
    // bytes padded to whole words. Moves i past it.
    static std::string stringAt(const std::vector<uint32_t>& args, size_t& i) {
        if (i >= args.size()) return "";
        const size_t length = args[i++];
        const size_t words = (length + 3) / 4;
        if (length == 0 || i + words > args.size()) return "";
        std::string text(reinterpret_cast<const char*>(args.data() + i), length - 1);
        i += words;
        return text;
    }

    void forget(uint32_t id) {
        kinds_.erase(id);
        pools_.erase(id);
        buffers_.erase(id);
        surfaces_.erase(id);
    }

    void request(uint32_t object, uint32_t opcode, const std::vector<uint32_t>& args) {
        const auto kind = kinds_.find(object);
        if (kind == kinds_.end()) return;
        const auto arg = [&](size_t i) { return i < args.size() ? args[i] : 0u; };
        switch (kind->second) {
        case Kind::Display:
            if (opcode == 1) kinds_[arg(0)] = Kind::Registry;  // get_registry
            break;
        case Kind::Registry:
            if (opcode == 0) {  // bind(name, interface, version, new id)
                size_t i = 1;
                const std::string interface = stringAt(args, i);
                const uint32_t id = i + 1 < args.size() ? args[i + 1] : 0;
                if (interface == "wl_compositor") kinds_[id] = Kind::Compositor;
                else if (interface == "wl_shm") kinds_[id] = Kind::Shm;
                else if (interface == "zwlr_layer_shell_v1") kinds_[id] = Kind::LayerShell;
            }
            break;
        case Kind::Compositor:
            if (opcode == 0) {  // create_surface
                forget(arg(0));
                kinds_[arg(0)] = Kind::Surface;
                surfaces_[arg(0)] = Surface{};
            }
            break;
        case Kind::Shm:
            // create_pool(new id, fd, size): the one request of a client
            // like this that carries a descriptor.
            if (opcode == 0 && !fds_.empty()) {
                auto pool = std::make_shared<Pool>(fds_.front());
                fds_.pop_front();
                pool->map(arg(1));
                forget(arg(0));
                kinds_[arg(0)] = Kind::Pool;
                pools_[arg(0)] = pool;
            } else if (opcode == 1) {
                forget(object);
            }
            break;
        case Kind::Pool:
            if (opcode == 0) {  // create_buffer(new id, offset, width, height, stride, format)
                forget(arg(0));
                kinds_[arg(0)] = Kind::Buffer;
                buffers_[arg(0)] = Buffer{pools_[object], static_cast<int32_t>(arg(1)), static_cast<int32_t>(arg(2)),
                                          static_cast<int32_t>(arg(3)), static_cast<int32_t>(arg(4)), arg(5)};
            } else if (opcode == 1) {  // destroy: its buffers keep the memory
                forget(object);
            } else if (opcode == 2) {  // resize
                pools_[object]->map(arg(0));
            }
            break;
        case Kind::Buffer:
            if (opcode == 0) forget(object);
            break;
        case Kind::Surface: {
            if (opcode == 0) {  // destroy
                forget(object);
                break;
            }
            Surface& surface = surfaces_[object];
            if (opcode == 1) {  // attach(buffer, x, y)
                surface.attached = true;
                surface.buffer = arg(0);
            } else if (opcode == 8) {  // set_buffer_scale
                surface.pendingScale = static_cast<int>(arg(0));
            } else if (opcode == 9) {  // damage_buffer(x, y, width, height)
                surface.damage.push_back(WaylandTap::Damage{static_cast<int32_t>(arg(0)), static_cast<int32_t>(arg(1)),
                                                            static_cast<int32_t>(arg(2)), static_cast<int32_t>(arg(3))});
            } else if (opcode == 2) {  // damage(x, y, width, height), in the surface's units
                const int64_t scale = surface.pendingScale;
                const auto held = [](int64_t v) { return std::min<int64_t>(v, INT32_MAX); };
                surface.damage.push_back(WaylandTap::Damage{
                    held(static_cast<int32_t>(arg(0)) * scale), held(static_cast<int32_t>(arg(1)) * scale),
                    held(static_cast<int32_t>(arg(2)) * scale), held(static_cast<int32_t>(arg(3)) * scale)});
            } else if (opcode == 6) {  // commit
                surface.scale = surface.pendingScale;
                const auto buffer = buffers_.find(surface.buffer);
                if (surface.attached && buffer != buffers_.end())
                    commits.push_back(
                        WaylandTap::Commit{object, surface.scale, pictureOfBuffer(buffer->second), surface.damage});
                surface.attached = false;
                surface.damage.clear();
            }
            break;
        }
        case Kind::LayerShell:
            if (opcode == 0) ++layerSurfaces;  // get_layer_surface
            else if (opcode == 1) forget(object);
            break;
        }
    }

    std::vector<unsigned char> pending_;
    std::deque<int> fds_;
    std::map<uint32_t, Kind> kinds_{{1, Kind::Display}};
    std::map<uint32_t, std::shared_ptr<Pool>> pools_;
    std::map<uint32_t, Buffer> buffers_;
    std::map<uint32_t, Surface> surfaces_;
};

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// What one recvmsg brought: bytes and descriptors. False when the peer
// closed the connection or it failed.
bool receive(int socket, std::vector<unsigned char>& bytes, std::vector<int>& fds) {
    bytes.resize(65536);
    fds.clear();
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * mostFds)];
    iovec part{bytes.data(), bytes.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    do got = recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    if (got <= 0) return false;
    bytes.resize(static_cast<size_t>(got));
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        const size_t n = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < n; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            fds.push_back(fd);
        }
    }
    return true;
}

// The bytes, the descriptors with the first of them, as they came.
bool forward(int socket, const std::vector<unsigned char>& bytes, const std::vector<int>& fds) {
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * mostFds)];
    size_t sent = 0;
    bool fdsSent = fds.empty();
    while (sent < bytes.size()) {
        iovec part{const_cast<unsigned char*>(bytes.data()) + sent, bytes.size() - sent};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        if (!fdsSent) {
            message.msg_control = control;
            message.msg_controllen = CMSG_SPACE(sizeof(int) * fds.size());
            cmsghdr* c = CMSG_FIRSTHDR(&message);
            c->cmsg_level = SOL_SOCKET;
            c->cmsg_type = SCM_RIGHTS;
            c->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
            std::memcpy(CMSG_DATA(c), fds.data(), sizeof(int) * fds.size());
        }
        const ssize_t n = sendmsg(socket, &message, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
        fdsSent = true;
    }
    return true;
}

}  // namespace

WaylandTap::WaylandTap(const std::string& runtimeDir, const std::string& name, const std::string& compositorSocket)
    : name_(name), path_(runtimeDir + "/" + name), compositorPath_(runtimeDir + "/" + compositorSocket) {
    const sockaddr_un address = addressOf(path_);
    if (path_.size() >= sizeof address.sun_path || pipe2(stopPipe_, O_CLOEXEC) != 0) return;
    unlink(path_.c_str());
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return;
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0) {
        close(listener);
        return;
    }
    listener_ = listener;
    thread_ = std::thread([this] { run(); });
}

WaylandTap::~WaylandTap() {
    // A byte on the pipe ends the thread's wait, and with it both
    // connections.
    if (thread_.joinable()) {
        const char stop = 'x';
        ssize_t written;
        do written = write(stopPipe_[1], &stop, 1);
        while (written < 0 && errno == EINTR);
        thread_.join();
    }
    if (listener_ >= 0) {
        close(listener_);
        unlink(path_.c_str());
    }
    for (int fd : stopPipe_)
        if (fd >= 0) close(fd);
}

std::vector<WaylandTap::Commit> WaylandTap::commits() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return commits_;
}

int WaylandTap::layerSurfacesMade() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return layerSurfaces_;
}

void WaylandTap::run() {
    pollfd waiting[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    while (poll(waiting, 2, -1) < 0)
        if (errno != EINTR) return;
    if (!(waiting[0].revents & POLLIN)) return;
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    const int compositor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(compositorPath_);
    if (compositor < 0 || connect(compositor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (compositor >= 0) close(compositor);
        close(client);
        return;
    }
    RequestReader reader;
    std::vector<unsigned char> bytes;
    std::vector<int> fds;
    for (;;) {
        pollfd ready[3] = {{client, POLLIN, 0}, {compositor, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(ready, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready[2].revents) break;
        if (ready[0].revents) {
            if (!receive(client, bytes, fds)) break;
            // Read before the compositor has them: until it has seen the
            // commit, it cannot release the buffer for the client to draw
            // in again.
            std::vector<int> copies;
            for (int fd : fds) copies.push_back(fcntl(fd, F_DUPFD_CLOEXEC, 0));
            reader.take(bytes.data(), bytes.size(), copies);
            {
                std::lock_guard<std::mutex> hold(mutex_);
                for (Commit& commit : reader.commits) commits_.push_back(std::move(commit));
                layerSurfaces_ = reader.layerSurfaces;
            }
            reader.commits.clear();
            const bool sent = forward(compositor, bytes, fds);
            for (int fd : fds) close(fd);
            if (!sent) break;
        }
        if (ready[1].revents) {
            if (!receive(compositor, bytes, fds)) break;
            const bool sent = forward(client, bytes, fds);
            for (int fd : fds) close(fd);
            if (!sent) break;
        }
    }
    close(client);
    close(compositor);
}
