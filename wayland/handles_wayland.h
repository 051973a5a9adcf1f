// Holders of the Wayland host's protocol objects and xkbcommon records:
// each holds one, moves and does not copy, and ends it the way its type
// is ended (releaseHandle). Objects whose release tells the compositor
// (wl_output, wl_seat, wl_keyboard, wl_pointer) are released by request
// where their version has it, destroyed on the client's side otherwise.
// Where the release order matters, the holders are members in the
// reverse of it, or the release is written out.
#pragma once

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "wayland/protocols_wayland.h"

inline void releaseHandle(wl_registry* p) { wl_registry_destroy(p); }
inline void releaseHandle(wl_compositor* p) { wl_compositor_destroy(p); }
inline void releaseHandle(wl_shm* p) { wl_shm_destroy(p); }
inline void releaseHandle(wl_surface* p) { wl_surface_destroy(p); }
inline void releaseHandle(wl_callback* p) { wl_callback_destroy(p); }
inline void releaseHandle(zwlr_layer_shell_v1* p) { zwlr_layer_shell_v1_destroy(p); }
inline void releaseHandle(zwlr_layer_surface_v1* p) { zwlr_layer_surface_v1_destroy(p); }
inline void releaseHandle(xdg_wm_base* p) { xdg_wm_base_destroy(p); }
inline void releaseHandle(xdg_surface* p) { xdg_surface_destroy(p); }
inline void releaseHandle(xdg_toplevel* p) { xdg_toplevel_destroy(p); }
inline void releaseHandle(wp_viewporter* p) { wp_viewporter_destroy(p); }
inline void releaseHandle(wp_viewport* p) { wp_viewport_destroy(p); }
inline void releaseHandle(wp_fractional_scale_manager_v1* p) { wp_fractional_scale_manager_v1_destroy(p); }
inline void releaseHandle(wp_fractional_scale_v1* p) { wp_fractional_scale_v1_destroy(p); }
inline void releaseHandle(zxdg_output_manager_v1* p) { zxdg_output_manager_v1_destroy(p); }
inline void releaseHandle(zxdg_output_v1* p) { zxdg_output_v1_destroy(p); }
inline void releaseHandle(wl_output* p) {
    if (wl_output_get_version(p) >= WL_OUTPUT_RELEASE_SINCE_VERSION) wl_output_release(p);
    else wl_output_destroy(p);
}
inline void releaseHandle(wl_seat* p) {
    if (wl_seat_get_version(p) >= WL_SEAT_RELEASE_SINCE_VERSION) wl_seat_release(p);
    else wl_seat_destroy(p);
}
inline void releaseHandle(wl_keyboard* p) {
    if (wl_keyboard_get_version(p) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) wl_keyboard_release(p);
    else wl_keyboard_destroy(p);
}
inline void releaseHandle(wl_pointer* p) {
    if (wl_pointer_get_version(p) >= WL_POINTER_RELEASE_SINCE_VERSION) wl_pointer_release(p);
    else wl_pointer_destroy(p);
}
inline void releaseHandle(xkb_context* p) { xkb_context_unref(p); }
inline void releaseHandle(xkb_keymap* p) { xkb_keymap_unref(p); }
inline void releaseHandle(xkb_state* p) { xkb_state_unref(p); }

template <typename T>
class Held {
public:
    Held() = default;
    explicit Held(T* held) : held_(held) {}
    ~Held() { reset(); }
    Held(Held&& other) noexcept : held_(other.take()) {}
    Held& operator=(Held&& other) noexcept {
        if (this != &other) reset(other.take());
        return *this;
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    T* get() const { return held_; }
    operator T*() const { return held_; }
    // Ends the one held, and holds `held` instead.
    void reset(T* held = nullptr) {
        if (held_) releaseHandle(held_);
        held_ = held;
    }
    // Gives the one held up, unended.
    T* take() {
        T* held = held_;
        held_ = nullptr;
        return held;
    }

private:
    T* held_ = nullptr;
};

// The client's side of a protocol object let go without a word to the
// compositor: for objects the compositor has destroyed already, which a
// release request would name after their end.
template <typename T>
void forget(Held<T>& held) {
    if (T* object = held.take()) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(object));
}
