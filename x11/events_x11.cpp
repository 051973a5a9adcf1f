// The X11 host's events: one handler per X event, dispatched from the
// poll loop. Exposures and new sizes are noted for paintPending, a change
// of monitors is followed, and keys, buttons, moves, the focus and the
// window manager's close become the shared SaverInput records that the
// host driver's rule (inputEnds) judges.
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include "x11/host_x11.h"

namespace {

// Input ends the saver in its own full-screen window, and q or Escape its
// own resizable one; drawn into a window someone else made, it ignores
// input as xscreensaver's hacks do.
InputRole inputRole(const X11Saver& saver) {
    switch (saver.target) {
    case HackTarget::FullScreen: return InputRole::EndsOnInput;
    case HackTarget::OwnWindow: return InputRole::OwnWindow;
    default: return InputRole::Ignores;
    }
}

bool inputCloses(const X11Saver& saver) { return inputRole(saver) == InputRole::EndsOnInput; }

void take(X11Saver& saver, const SaverInput& input) {
    if (inputEnds(inputRole(saver), saver.state.pointer, input)) end(saver, 0);
}

// --- one handler per event ---------------------------------------------------

void onExpose(X11Saver& saver, const XExposeEvent& e) {
    // Painted once the events that arrived are handled: a resize among them
    // paints the whole window anyway, at its last size.
    if (e.window == saver.window && e.count == 0) saver.exposedMeanwhile = true;
}

void onMap(X11Saver& saver, const XMapEvent& e) {
    if (e.window != saver.window) return;
    // Keys reach the window that has the focus; losing it ends the saver.
    if (inputCloses(saver)) XSetInputFocus(saver.display, saver.window, RevertToParent, CurrentTime);
}


void onConfigure(X11Saver& saver, XEvent& event) {
    const XConfigureEvent& e = event.xconfigure;
    // The root's size and the monitors go together: Xlib's idea of the
    // screen's size follows only when told.
    if (e.window == saver.root) XRRUpdateConfiguration(&event);
    const bool overMonitors = saver.target == HackTarget::FullScreen || saver.target == HackTarget::Root;
    const bool sameSize = e.width == saver.width && e.height == saver.height;
    if (e.window == saver.window) {
        // The root drawn on directly: a change of monitors at the same size
        // moves the clocks all the same. A new size waits until the queue
        // is drained (paintPending).
        if (sameSize && e.window == saver.root) {
            followMonitors(saver);
        } else {
            saver.resizePending = true;
            saver.pendingWidth = e.width;
            saver.pendingHeight = e.height;
        }
    } else if (e.window == saver.root && overMonitors) {
        // Monitors came, went or changed: the window covers the new screen
        // and its clocks are laid out again when it has been resized, or
        // now when its size stays.
        if (sameSize)
            followMonitors(saver);
        else
            XMoveResizeWindow(saver.display, saver.window, 0, 0, static_cast<unsigned>(e.width),
                              static_cast<unsigned>(e.height));
    }
}

void onDestroy(X11Saver& saver, const XDestroyWindowEvent& e) {
    if (e.window == saver.window) {
        saver.window = None;
        saver.ownsWindow = false;
        end(saver, 0);
    }
}

// A resizable window closes on q or Escape, as xscreensaver's hacks do.
void onKeyPress(X11Saver& saver, XKeyEvent& e) {
    const KeySym key = XLookupKeysym(&e, 0);
    take(saver, SaverInput{SaverInput::Kind::Key, key == XK_q || key == XK_Q || key == XK_Escape});
}

// X numbers the buttons as the input rule does: the wheel is 4 to 7.
void onButtonPress(X11Saver& saver, const XButtonEvent& e) {
    take(saver, SaverInput{SaverInput::Kind::Button, false, static_cast<int>(e.button)});
}

// Measured on the server's time of the event: the reports of one movement
// may reach the saver all at once, after a paint.
void onMotion(X11Saver& saver, const XMotionEvent& e) {
    take(saver, SaverInput{SaverInput::Kind::Motion, false, 0, CursorPoint{e.x_root, e.y_root},
                           static_cast<uint32_t>(e.time)});
}

void onFocusIn(X11Saver& saver, const XFocusChangeEvent& e) {
    if (e.window == saver.window) saver.hadFocus = true;
}

// Another window took the keyboard: the activation moved away. A grab by
// another client (a hot-key daemon, a screenshot tool) only lends the
// keyboard: it moves the focus out with NotifyGrab and back with
// NotifyUngrab, and no window was activated.
void onFocusOut(X11Saver& saver, const XFocusChangeEvent& e) {
    if (!inputCloses(saver) || !saver.hadFocus || e.window != saver.window) return;
    if (e.detail == NotifyInferior || e.detail == NotifyPointer) return;
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab) return;
    take(saver, SaverInput{SaverInput::Kind::FocusLost});
}

void onClientMessage(X11Saver& saver, const XClientMessageEvent& e) {
    if (e.message_type == saver.wmProtocols && static_cast<Atom>(e.data.l[0]) == saver.wmDeleteWindow)
        take(saver, SaverInput{SaverInput::Kind::Close});
}

}  // namespace

CursorPoint pointerNow(X11Saver& saver) {
    Window rootReturn = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(saver.display, saver.root, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
    return CursorPoint{rootX, rootY};
}

void dispatch(X11Saver& saver, XEvent& e) {
    switch (e.type) {
    case Expose: onExpose(saver, e.xexpose); break;
    case MapNotify: onMap(saver, e.xmap); break;
    case ConfigureNotify: onConfigure(saver, e); break;
    case DestroyNotify: onDestroy(saver, e.xdestroywindow); break;
    case KeyPress: onKeyPress(saver, e.xkey); break;
    case ButtonPress: onButtonPress(saver, e.xbutton); break;
    case MotionNotify: onMotion(saver, e.xmotion); break;
    case FocusIn: onFocusIn(saver, e.xfocus); break;
    case FocusOut: onFocusOut(saver, e.xfocus); break;
    case ClientMessage: onClientMessage(saver, e.xclient); break;
    default: partsEvent(saver.parts, e); break;
    }
}
