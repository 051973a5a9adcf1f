// The Wayland host's input: the compositor's seats, each with its
// keyboard and pointer, whose events become the shared SaverInput records
// that the host driver's rule (inputEnds) judges.
#pragma once

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <vector>

#include "core/saver/saver_rules.h"
#include "wayland/handles_wayland.h"

struct WaylandSaver;

// A seat of the compositor's: a keyboard and a pointer of their own, with
// their own focus and their own cursor. Each one's input ends the saver as
// the first one's does, so each keeps its own keymap and its own pointer
// rule; the keyboard and the pointer come and go with its devices. Its
// wl_seat and devices are released with it.
//
// sway 1.7 destroys a seat's objects when it takes the seat away, before
// it says so (the devices' going, then the removal of the global): a
// release request then names an object it no longer knows, and it ends
// the connection for that. So a seat it takes away is only forgotten, and
// a keyboard or pointer that goes is released only after a sync asked for
// then has come back: its seat's removal, if it is being removed, has come
// by that time. (A compositor that keeps the objects of a removed seat, as
// the protocol has it, keeps them until the connection ends.)
//
// The members end in the reverse of their order: the sync, the devices,
// the keymap, the seat.
struct Seat {
    WaylandSaver* saver = nullptr;
    uint32_t globalName = 0;  // the registry's, for its removal
    Held<wl_seat> seat;
    Held<xkb_keymap> keymap;  // the keyboard's, read in --window only
    Held<xkb_state> keyState;
    PointerWatch watch;  // where this seat's pointer is counted from
    // Devices that went, to be released when `settled` comes back.
    std::vector<Held<wl_keyboard>> goneKeyboards;
    std::vector<Held<wl_pointer>> gonePointers;
    Held<wl_keyboard> keyboard;
    Held<wl_pointer> pointer;
    Held<wl_callback> settled;
    bool removed = false;  // its global is gone: the compositor is told nothing

    Seat() = default;
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;
    ~Seat();
};

void addSeat(WaylandSaver& saver, uint32_t globalName, wl_seat* bound);
// A seat the compositor took away: it and its devices are forgotten; the
// saver goes on with the others.
void removeSeat(WaylandSaver& saver, uint32_t globalName);
