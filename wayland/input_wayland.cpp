#include "wayland/input_wayland.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "wayland/host_wayland.h"

namespace {

void dropKeymap(Seat& seat) {
    seat.keyState.reset();
    seat.keymap.reset();
}

// A device of a seat the compositor took away is only forgotten; one of a
// seat that stays is released.
template <typename T>
void letGo(Seat& seat, Held<T>& device) {
    if (seat.removed) forget(device);
    else device.reset();
}

void releaseGoneDevices(Seat& seat) {
    for (auto& keyboard : seat.goneKeyboards) letGo(seat, keyboard);
    for (auto& pointer : seat.gonePointers) letGo(seat, pointer);
    seat.goneKeyboards.clear();
    seat.gonePointers.clear();
}

// The seat is still there: the devices that went are released.
void onSettled(void* data, wl_callback*, uint32_t) {
    Seat& seat = *static_cast<Seat*>(data);
    seat.settled.reset();
    releaseGoneDevices(seat);
}

const wl_callback_listener settledListener = {onSettled};

void settleLater(Seat& seat) {
    if (seat.settled) return;
    seat.settled.reset(wl_display_sync(seat.saver->display));
    wl_callback_add_listener(seat.settled, &settledListener, &seat);
}

void onKeymap(void* data, wl_keyboard* keyboard, uint32_t format, int32_t fd, uint32_t size) {
    Seat& seat = *static_cast<Seat*>(data);
    const WaylandSaver& saver = *seat.saver;
    // Only --window reads which key it was (q and Escape close it), and a
    // keyboard that went has no keys.
    if (saver.target == WaylandTarget::Window && keyboard == seat.keyboard &&
        format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && saver.xkb) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            xkb_keymap* keymap = xkb_keymap_new_from_buffer(saver.xkb, static_cast<const char*>(text),
                                                            strnlen(static_cast<const char*>(text), size),
                                                            XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
            munmap(text, size);
            if (keymap) {
                dropKeymap(seat);
                seat.keymap.reset(keymap);
                seat.keyState.reset(xkb_state_new(keymap));
            }
        }
    }
    close(fd);
}

void onKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void onKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}

void onKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    Seat& seat = *static_cast<Seat*>(data);
    WaylandSaver& saver = *seat.saver;
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
    // xkb's key codes are the evdev codes plus 8. Only a window reads its
    // keymap: any key ends the full screen.
    const xkb_keysym_t sym = seat.keyState ? xkb_state_key_get_one_sym(seat.keyState, key + 8) : XKB_KEY_NoSymbol;
    const bool closeKey = sym == XKB_KEY_q || sym == XKB_KEY_Q || sym == XKB_KEY_Escape;
    take(saver, seat.watch, SaverInput{SaverInput::Kind::Key, closeKey});
}

void onModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                 uint32_t group) {
    Seat& seat = *static_cast<Seat*>(data);
    if (seat.keyState) xkb_state_update_mask(seat.keyState, depressed, latched, locked, 0, 0, group);
}

void onRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

const wl_keyboard_listener keyboardListener = {onKeymap, onKeyboardEnter, onKeyboardLeave,
                                               onKey,    onModifiers,     onRepeatInfo};

CursorPoint pointOf(wl_fixed_t x, wl_fixed_t y) { return CursorPoint{wl_fixed_to_int(x), wl_fixed_to_int(y)}; }

// The pointer's place on a surface it enters is where moves are counted
// from: coming onto the saver's surface is no move of the user's.
void onPointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
    Seat& seat = *static_cast<Seat*>(data);
    watchPointerFrom(seat.watch, pointOf(x, y));
    // No cursor over the clock.
    if (inputCloses(*seat.saver)) wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
}

void onPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}

// Measured on the motion's own time, the compositor's milliseconds.
void onMotion(void* data, wl_pointer*, uint32_t timeMs, wl_fixed_t x, wl_fixed_t y) {
    Seat& seat = *static_cast<Seat*>(data);
    take(*seat.saver, seat.watch, SaverInput{SaverInput::Kind::Motion, false, 0, pointOf(x, y), timeMs});
}

// The evdev buttons in X's numbers, which the input rule counts in; the
// wheel comes as axis events, and every other button as an extra one.
int buttonNumber(uint32_t button) {
    switch (button) {
    case BTN_LEFT: return 1;
    case BTN_MIDDLE: return 2;
    case BTN_RIGHT: return 3;
    default: return 8;
    }
}

void onButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
    Seat& seat = *static_cast<Seat*>(data);
    if (state != WL_POINTER_BUTTON_STATE_PRESSED) return;
    take(*seat.saver, seat.watch, SaverInput{SaverInput::Kind::Button, false, buttonNumber(button)});
}

void onAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void onPointerFrame(void*, wl_pointer*) {}
void onAxisSource(void*, wl_pointer*, uint32_t) {}
void onAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void onAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void onAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}

const wl_pointer_listener pointerListener = {onPointerEnter, onPointerLeave, onMotion,   onButton,      onAxis,
                                             onPointerFrame, onAxisSource,   onAxisStop, onAxisDiscrete, onAxisValue120};

// The seat's keyboard and pointer follow its devices, at any time.
void onCapabilities(void* data, wl_seat*, uint32_t capabilities) {
    Seat& seat = *static_cast<Seat*>(data);
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (keyboard && !seat.keyboard) {
        seat.keyboard.reset(wl_seat_get_keyboard(seat.seat));
        wl_keyboard_add_listener(seat.keyboard, &keyboardListener, &seat);
    } else if (!keyboard && seat.keyboard) {
        seat.goneKeyboards.push_back(std::move(seat.keyboard));
        dropKeymap(seat);
        settleLater(seat);
    }
    if (pointer && !seat.pointer) {
        seat.pointer.reset(wl_seat_get_pointer(seat.seat));
        wl_pointer_add_listener(seat.pointer, &pointerListener, &seat);
    } else if (!pointer && seat.pointer) {
        seat.gonePointers.push_back(std::move(seat.pointer));
        settleLater(seat);
    }
}

void onSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener seatListener = {onCapabilities, onSeatName};

}  // namespace

Seat::~Seat() {
    if (!removed) return;
    forget(settled);
    forget(keyboard);
    forget(pointer);
    releaseGoneDevices(*this);
    forget(seat);
}

void addSeat(WaylandSaver& saver, uint32_t globalName, wl_seat* bound) {
    auto seat = std::make_unique<Seat>();
    seat->saver = &saver;
    seat->globalName = globalName;
    seat->seat.reset(bound);
    wl_seat_add_listener(seat->seat, &seatListener, seat.get());
    saver.seats.push_back(std::move(seat));
}

void removeSeat(WaylandSaver& saver, uint32_t globalName) {
    for (size_t i = 0; i < saver.seats.size(); ++i) {
        if (saver.seats[i]->globalName != globalName) continue;
        saver.seats[i]->removed = true;
        saver.seats.erase(saver.seats.begin() + static_cast<long>(i));
        return;
    }
}
