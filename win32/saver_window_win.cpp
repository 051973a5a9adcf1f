// The saver window: class, creation in each mode, and one small handler per
// message. The decisions themselves are platform-free: the tick plan
// (core/tick/tick_plan.h) for the timer, saver_rules.cpp for input.
#include "win32/saver_window_win.h"

#include <cstring>
#include <vector>
#include "win32/app_win.h"
#include "win32/display_monitors_win.h"
#include "win32/password_win.h"
#include "core/saver/host_driver.h"
#include "core/tick/tick_plan.h"
#include "win32/gdiplus_canvas_win.h"
#include "win32/surfaces_win.h"
#include "resource_ids.h"
#include "core/settings/saver_settings.h"

SaverWindow::SaverWindow(const SaverWindowSetup& setup)
    : parentWindow(setup.parentWindow),
      closeCheck(setup.closeCheck ? setup.closeCheck : verifyPasswordOnClose),
      closeContext(setup.closeContext),
      defaultProc(setup.defaultProc ? setup.defaultProc : DefWindowProcA),
      displayLayout(setup.displayLayout ? setup.displayLayout : systemDisplayLayout),
      messageTime(setup.messageTime ? setup.messageTime : GetMessageTime) {
    state.saverMode = setup.mode;
    state.settings = setup.settings ? setup.settings : &app.settings;
    state.services = setup.services ? *setup.services : systemFrameServices();
}

SaverWindow::~SaverWindow() {
    // A window that outlives its record must not reach it any more.
    if (window) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    releaseClocks(gdiplusCanvas(), state);
}

namespace {

SaverWindow* saverOf(HWND window) { return reinterpret_cast<SaverWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

void attach(HWND window, LPARAM lParam) {
    auto* saver = static_cast<SaverWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    if (!saver) return;
    saver->window = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(saver));
}

// Sent, not posted: the close handling (a password dialog included) runs at
// once, nested in the handler that saw the input.
void requestClose(HWND window) { SendMessageA(window, WM_CLOSE, 0, 0); }

CursorPoint cursorNow() {
    POINT p = {0, 0};
    GetCursorPos(&p);
    return CursorPoint{p.x, p.y};
}

// The clocks of the window as it lies now: in full screen one per monitor,
// in client coordinates of the window (which covers the virtual screen
// unless the system moved it), and black wherever no monitor shows; the
// preview's one clock fills its window.
void layOut(SaverWindow& saver) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(saver.window, &client);
    std::vector<Viewport> viewports;
    if (saver.state.fullScreen()) {
        RECT window = {0, 0, 0, 0};
        GetWindowRect(saver.window, &window);
        viewports = layoutViewports(ScreenRect{window.left, window.top, window.right - window.left,
                                               window.bottom - window.top},
                                    saver.displayLayout().monitors);
    } else {
        viewports = {Viewport{ScreenRect{0, 0, client.right, client.bottom}, false}};
    }
    layOutWindow(gdiplusCanvas(), saver.state, client.right, client.bottom, viewports);
}

// What of paintRect no monitor shows, black: never the erase alone, which
// a paint that does not erase skips.
void paintUncovered(const SaverState& state, HDC target, const RECT& paintRect) {
    for (const ScreenRect& area : state.uncovered) {
        const RECT whole = {area.x, area.y, area.x + area.width, area.y + area.height};
        RECT part;
        if (IntersectRect(&part, &whole, &paintRect))
            FillRect(target, &part, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
}

TickSize clientSize(HWND window) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    return TickSize{client.right, client.bottom};
}


// The region's rectangles in the window's client coordinates, but where
// another clock's monitor overlaps this one's.
void addRects(std::vector<RECT>& rects, const ClockView& clock, const DamageRegion& region) {
    std::vector<IntRect> shown;
    for (const IntRect& band : region.rects) {
        shownParts(clock, band, shown);
        for (const IntRect& r : shown)
            rects.push_back(RECT{clock.rect.x + r.x, clock.rect.y + r.y, clock.rect.x + r.x + r.width,
                                 clock.rect.y + r.y + r.height});
    }
}

// Adds the rectangles to the update region, as one region: one call, one
// update.
void invalidateRects(HWND window, const std::vector<RECT>& rects) {
    if (rects.empty()) return;
    std::vector<unsigned char> bytes(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(rects.size());
    data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    RECT bounds = rects.front();
    for (const RECT& r : rects) UnionRect(&bounds, &bounds, &r);
    data->rdh.rcBound = bounds;
    std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
    HRGN region = ExtCreateRegion(nullptr, static_cast<DWORD>(bytes.size()), data);
    if (region) {
        InvalidateRgn(window, region, FALSE);
        DeleteObject(region);
    } else {
        for (const RECT& r : rects) InvalidateRect(window, &r, FALSE);
    }
}

LRESULT onDisplayChange(SaverWindow& saver);

// The driver's port. Timer 1 fires a margin after each whole second of the
// local clock; it repeats by itself, so the driver arms it again only when
// the plan's delay differs from the one it runs with. A tick's paint only
// asks for one: WM_PAINT draws what the tick planned.
struct WindowPort final : TickPort {
    explicit WindowPort(SaverWindow& s) : saver(s) {}
    SaverWindow& saver;
    TickSize drawingArea() override { return clientSize(saver.window); }
    void armTimer(int32_t delayMs) override { SetTimer(saver.window, 1, static_cast<UINT>(delayMs), nullptr); }
    // The preview is stretched to its new size as it is painted.
    void layOut() override {
        if (saver.state.fullScreen()) onDisplayChange(saver);
    }
    // The preview is small: it is painted whole, reduced as one picture.
    void paint(bool, const ClockTime& now) override {
        if (saver.state.fullScreen())
            planTickPaint(saver, now);
        else
            InvalidateRect(saver.window, nullptr, FALSE);
    }
};

LRESULT onCreate(SaverWindow& saver) {
    SaverState& state = saver.state;
    // The window's own device context holds the pictures' font, so that no
    // paint selects the stock font again (gdiplus_canvas_win.h).
    {
        ScopedWindowDC dc(saver.window);
        if (dc.dc) SelectObject(dc.dc, pictureFont());
    }
    layOut(saver);
    // The first frame is painted right after creation; each clock's record
    // says so once it is.
    WindowPort port(saver);
    startTicking(state, port, saverTickTimer, saver.armedDelayMs);
    watchPointerFrom(state.pointer, cursorNow());
    return 0;
}

// The driver's tick (runTick): the timer, a new layout, the dial, and the
// paint of what the frame for now changes.
LRESULT onTimer(SaverWindow& saver) {
    if (!saver.window || !saver.state.hasSurfaces()) return 0;  // closing: nothing to paint any more
    WindowPort port(saver);
    runTick(saver.state, port, saverTickTimer, saver.armedDelayMs);
    return 0;
}

// The preview: its one clock composed whole and reduced to the window's
// size now, which its host may have changed since the pictures were made;
// the window counts as laid out for that size.
void paintPreview(SaverWindow& saver, HDC target) {
    SaverState& state = saver.state;
    RECT client{};
    GetClientRect(saver.window, &client);
    state.windowSize = TickSize{client.right, client.bottom};
    for (size_t i = 0; i < state.clocks.size() && state.hasSurfaces(); ++i) {
        ClockView& clock = state.clocks[i];
        paintClock(gdiplusCanvas(), target, clock.surfaces, *state.settings, state.services, clock.caption,
                   clock.rect.x, clock.rect.y, client.right, client.bottom);
    }
}

// A region's rectangles.
std::vector<RECT> regionRects(HRGN region) {
    std::vector<RECT> rects;
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<unsigned char> bytes(size);
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    if (size >= sizeof(RGNDATAHEADER) && GetRegionData(region, size, data) == size) {
        const RECT* first = reinterpret_cast<const RECT*>(data->Buffer);
        rects.assign(first, first + data->rdh.nCount);
    }
    return rects;
}

LRESULT onPaint(SaverWindow& saver) {
    // After an accepted close the quit message may still wait behind a
    // paint; it only validates, so the paint is not asked again.
    SaverState& state = saver.state;
    if (!state.fullScreen() || !state.hasSurfaces()) {
        PAINTSTRUCT paint;
        HDC target = BeginPaint(saver.window, &paint);
        paintPreview(saver, target);
        EndPaint(saver.window, &paint);
        return 0;
    }
    // Each clock draws the frame its tick planned. A paint the system asks
    // for without one (the first, an uncovered window, new pictures or
    // settings) reads the time and plans the frame itself, and what that
    // changes is added to the region to paint: whatever asked for this
    // paint, what it draws then matches what is shown around it.
    std::vector<RECT> changed;
    bool timeRead = false;
    ClockTime now{};
    for (size_t i = 0; i < state.clocks.size(); ++i) {
        ClockView& clock = state.clocks[i];
        if (!clock.surfaces.frameSurface || heldPlan(clock, *state.settings)) continue;
        if (!timeRead) {
            now = state.services.now();
            timeRead = true;
            if (!saver.window) return 0;  // the clock's read ended the saver
            if (!state.hasSurfaces()) break;
        }
        clock.planned = planFrame(clock.surfaces, *state.settings, state.services, now, clock.caption, false);
        addRects(changed, clock, clock.planned->region);
    }
    invalidateRects(saver.window, changed);
    PAINTSTRUCT paint;
    HDC target = BeginPaint(saver.window, &paint);
    paintUncovered(state, target, paint.rcPaint);
    // Each rectangle to paint, not their bounding box: the bands of a tick
    // lie apart along the hands.
    paintClocks(state, target, paintRects(saver.window, target, paint.rcPaint));
    EndPaint(saver.window, &paint);
    return 0;
}

// Monitors came, went or changed size: the window covers the new virtual
// screen, and the clocks are laid out anew over a black ground.
LRESULT onDisplayChange(SaverWindow& saver) {
    if (!saver.state.fullScreen()) return 0;
    const ScreenRect screen = saver.displayLayout().virtualScreen;
    SetWindowPos(saver.window, HWND_TOPMOST, screen.x, screen.y, screen.width, screen.height, SWP_NOACTIVATE);
    // The whole window is painted anew at the new size.
    layOut(saver);
    InvalidateRect(saver.window, nullptr, TRUE);
    return 0;
}

// A monitor's scale changed. The rectangle the system suggests is the
// window's own scaled, for a window that moves between monitors; the
// full-screen window never does, it covers the whole virtual screen, which
// the new scale may have resized and whose monitors may have moved: it
// covers it again, and its clocks are laid out anew. The clocks are drawn
// in pixels, so the scale itself changes nothing in them.
LRESULT onDpiChanged(SaverWindow& saver, WPARAM wParam, LPARAM lParam) {
    // Only top-level windows are sent it; the preview is its host's child.
    if (!saver.state.fullScreen()) return saver.defaultProc(saver.window, WM_DPICHANGED, wParam, lParam);
    return onDisplayChange(saver);
}

LRESULT onClose(SaverWindow& saver) {
    // A close request that arrives while the password is being checked (the
    // check's own dialog deactivates us) must not start a second check.
    if (saver.state.verifyingPassword) return 0;
    if (saver.closeCheck(saver)) closeSaver(saver);
    return 0;
}

LRESULT onSetCursor(SaverWindow& saver) {
    if (saver.state.fullScreen()) SetCursor(nullptr);
    return 0;  // no default processing: it would put the arrow back
}

// Input ends the full screen (through the password check, where one is
// set); the preview's input is its parent's.
InputRole inputRole(const SaverWindow& saver) {
    return saver.state.fullScreen() ? InputRole::EndsOnInput : InputRole::Ignores;
}

void take(SaverWindow& saver, const SaverInput& input) {
    if (inputEnds(inputRole(saver), saver.state.pointer, input)) requestClose(saver.window);
}

// Losing the activation closes the window in both modes, the preview's
// too: this is the window's own rule, not the full screen's input rule.
LRESULT onActivation(SaverWindow& saver, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = saver.window;
    if (wParam == 0) requestClose(window);
    return saver.defaultProc(window, message, wParam, lParam);
}

LRESULT onKey(SaverWindow& saver) {
    take(saver, SaverInput{SaverInput::Kind::Key});
    return 0;
}

LRESULT onButton(SaverWindow& saver, int button) {
    take(saver, SaverInput{SaverInput::Kind::Button, false, button});
    return 0;
}

LRESULT onMouseMove(SaverWindow& saver) {
    // The message's own coordinates are client-relative and may be stale;
    // the cursor position in screen coordinates is what the rule measures,
    // at the time the message was posted (milliseconds since the system
    // started, which wrap around after 49 days as the rule expects).
    take(saver, SaverInput{SaverInput::Kind::Motion, false, 0, cursorNow(), static_cast<uint32_t>(saver.messageTime())});
    return 0;
}

LRESULT onSysCommand(SaverWindow& saver, WPARAM wParam, LPARAM lParam) {
    // Only the monitor's power-saving request goes on, so the screen may
    // still sleep; every other command (the saver itself, close, task
    // switching) is swallowed. The low four bits of a command are the
    // system's own and say nothing about which command it is.
    if (saver.state.fullScreen() && (wParam & 0xFFF0) == SC_MONITORPOWER)
        return saver.defaultProc(saver.window, WM_SYSCOMMAND, wParam, lParam);
    return 0;
}

LRESULT onPowerBroadcast(SaverWindow& saver, WPARAM wParam) {
    if (wParam == PBT_APMQUERYSUSPEND) return 1;
    if (wParam == PBT_APMSUSPEND) requestClose(saver.window);
    return 0;
}

// When the preview's host process dies without destroying its window, Wine
// tears down our child window from outside: only WM_NCDESTROY arrives, no
// WM_DESTROY. Without this the saver would live on with no window at all.
// After a normal WM_DESTROY it only posts the quit message once more.
LRESULT onNcDestroy(SaverWindow& saver, WPARAM wParam, LPARAM lParam) {
    HWND window = saver.window;
    closeSaver(saver);
    const LRESULT result = saver.defaultProc(window, WM_NCDESTROY, wParam, lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    saver.window = nullptr;
    return result;
}

}  // namespace

std::vector<RECT> paintRects(HWND window, HDC dc, const RECT& paintRect) {
    std::vector<RECT> rects;
    const ScopedGdiObject region(CreateRectRgn(0, 0, 0, 0));
    HRGN system = static_cast<HRGN>(region.object);
    if (system && GetRandomRgn(dc, system, SYSRGN) == 1) {
        POINT origin = {0, 0};
        ClientToScreen(window, &origin);
        OffsetRgn(system, -origin.x, -origin.y);
        RECT box, outside;
        if (GetRgnBox(system, &box) == NULLREGION) return rects;
        if (UnionRect(&outside, &box, &paintRect) && EqualRect(&outside, &paintRect)) return regionRects(system);
    }
    if (!IsRectEmpty(&paintRect)) rects.push_back(paintRect);
    return rects;
}

void planTickPaint(SaverWindow& saver, const ClockTime& time) {
    SaverState& state = saver.state;
    std::vector<RECT> rects;
    for (ClockView& clock : state.clocks) {
        if (!clock.surfaces.frameSurface) continue;
        addRects(rects, clock, keepTickPlan(clock, *state.settings, state.services, time));
    }
    invalidateRects(saver.window, rects);
}

void paintClocks(SaverState& state, HDC target, const std::vector<RECT>& paintRects) {
    // By index: a frame that ends the saver releases the pictures under it.
    std::vector<IntRect> inClock, shown;
    for (size_t i = 0; i < state.clocks.size() && state.hasSurfaces(); ++i) {
        ClockView& clock = state.clocks[i];
        ClockSurfaces& surfaces = clock.surfaces;
        if (!clock.planned) continue;
        inClock.clear();
        for (const RECT& p : paintRects) {
            const IntRect part = intersectRect(
                IntRect{p.left - clock.rect.x, p.top - clock.rect.y, p.right - p.left, p.bottom - p.top},
                IntRect{0, 0, surfaces.surfaceWidth, surfaces.surfaceHeight});
            if (!isEmptyRect(part)) inClock.push_back(part);
        }
        if (inClock.empty()) {
            planPainted(clock, false);
            continue;
        }
        composeFrame(gdiplusCanvas(), surfaces, *clock.planned, surfaces.frameSurface, inClock.data(),
                     static_cast<int>(inClock.size()));
        if (!state.hasSurfaces()) break;
        // Where another clock's monitor overlaps this one's, that clock is
        // shown.
        for (const IntRect& composed : inClock) {
            shownParts(clock, composed, shown);
            for (const IntRect& part : shown)
                BitBlt(target, clock.rect.x + part.x, clock.rect.y + part.y, part.width, part.height,
                       surfaceDC(surfaces.frameSurface), part.x, part.y, SRCCOPY);
        }
        planPainted(clock, true);
    }
}

void closeSaver(SaverWindow& saver) {
    releaseClocks(gdiplusCanvas(), saver.state);
    PostQuitMessage(0);
}

LRESULT CALLBACK saverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) attach(window, lParam);
    SaverWindow* found = saverOf(window);
    if (!found) return DefWindowProcA(window, message, wParam, lParam);
    SaverWindow& saver = *found;
    switch (message) {
    case WM_CREATE: return onCreate(saver);
    case WM_TIMER: return onTimer(saver);
    case WM_PAINT: return onPaint(saver);
    case WM_CLOSE: return onClose(saver);
    case WM_DESTROY: closeSaver(saver); return 0;
    case WM_NCDESTROY: return onNcDestroy(saver, wParam, lParam);
    case WM_SETCURSOR: return onSetCursor(saver);
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE: return onActivation(saver, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return onKey(saver);
    case WM_LBUTTONDOWN: return onButton(saver, 1);
    case WM_MBUTTONDOWN: return onButton(saver, 2);
    case WM_RBUTTONDOWN: return onButton(saver, 3);
    case WM_MOUSEMOVE: return onMouseMove(saver);
    case WM_SYSCOMMAND: return onSysCommand(saver, wParam, lParam);
    case WM_POWERBROADCAST: return onPowerBroadcast(saver, wParam);
    case WM_DISPLAYCHANGE: return onDisplayChange(saver);
    case WM_DPICHANGED: return onDpiChanged(saver, wParam, lParam);
    default: return saver.defaultProc(window, message, wParam, lParam);
    }
}

ATOM registerSaverClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    // A device context of its own keeps its font from paint to paint (see
    // onCreate).
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = saverWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SAVER));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = app.windowClassName;
    return RegisterClassExA(&windowClass);
}

HWND createSaverWindow(SaverWindow& saver, HINSTANCE instance, int showState) {
    HWND window = nullptr;
    if (saver.state.saverMode == SaverMode::Preview) {
        RECT client = {0, 0, 0, 0};
        GetClientRect(saver.parentWindow, &client);
        window = CreateWindowExA(0, app.windowClassName, app.productName, WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                 client.bottom, saver.parentWindow, nullptr, instance, &saver);
    } else {
        // Every monitor, those left of or above the primary too.
        const ScreenRect screen = saver.displayLayout().virtualScreen;
        window = CreateWindowExA(WS_EX_TOPMOST, app.windowClassName, app.productName, WS_POPUP | WS_VISIBLE, screen.x,
                                 screen.y, screen.width, screen.height, nullptr, nullptr, instance, &saver);
    }
    if (!window) return nullptr;
    ShowWindow(window, showState);
    UpdateWindow(window);
    return window;
}
