// A go-between on one client's Wayland connection. Every byte and
// descriptor passes unchanged between the client and the compositor; on
// the way it reads the client's requests that make surfaces, layer
// surfaces and shared-memory buffers, so that a test sees the whole of
// each buffer the client commits. A compositor shows only what it copied
// of a buffer (headless sway copies the damaged rectangles alone), so its
// screenshots cannot tell a buffer that is whole from one that is right
// only where it was damaged.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

class WaylandTap {
public:
    // Listens on runtimeDir/name and joins the first client that connects
    // there to the compositor's socket compositorSocket (in runtimeDir too).
    WaylandTap(const std::string& runtimeDir, const std::string& name, const std::string& compositorSocket);
    ~WaylandTap();
    WaylandTap(const WaylandTap&) = delete;
    WaylandTap& operator=(const WaylandTap&) = delete;

    bool ready() const { return listener_ >= 0; }
    // The client's WAYLAND_DISPLAY: the tap's socket.
    std::string display() const { return "WAYLAND_DISPLAY=" + name_; }

    // A wl_surface.commit with a buffer attached: the buffer as the client
    // handed it over (0x00RRGGBB; empty in a format other than [AX]RGB8888
    // or outside its pool), the surface's buffer scale it came with and
    // what it damaged.
    // The rectangles it damaged since the commit before, in the buffer's
    // pixels (wl_surface.damage_buffer as it is; wl_surface.damage in the
    // surface's units, scaled by the buffer scale and held to 32 bits).
    struct Damage {
        int64_t x, y, width, height;
    };
    struct Commit {
        uint32_t surface = 0;  // the client's object id
        int bufferScale = 1;
        Picture picture;
        std::vector<Damage> damage;
    };
    std::vector<Commit> commits() const;
    // zwlr_layer_shell_v1.get_layer_surface requests so far.
    int layerSurfacesMade() const;

private:
    void run();
    std::string name_;
    std::string path_;
    std::string compositorPath_;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Commit> commits_;
    int layerSurfaces_ = 0;
};
