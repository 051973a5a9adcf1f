// The saver window: class, creation in each mode, and one small handler per
// message. The decisions themselves live in saver_rules.cpp.
#include "host/saver_window_win.h"

#include "host/app_win.h"
#include "host/password_win.h"
#include "host/saver_rules.h"
#include "render/surfaces_win.h"
#include "resource_ids.h"
#include "settings/saver_settings.h"

int (*saverCloseCheck)() = verifyPasswordOnClose;
WNDPROC saverDefaultProc = DefWindowProcA;

namespace {

TimerState timerState;
CursorPoint lastCursorPos = {0, 0};
bool surfacesLive = false;

bool fullScreen() { return saverMode == SaverMode::FullScreen; }

// Sent, not posted: the close handling (a password dialog included) runs at
// once, nested in the handler that saw the input.
void requestClose(HWND window) { SendMessageA(window, WM_CLOSE, 0, 0); }

CursorPoint cursorNow() {
    POINT p = {0, 0};
    GetCursorPos(&p);
    return CursorPoint{p.x, p.y};
}

LRESULT onCreate(HWND window) {
    createSurfaces(window, saverMode == SaverMode::Preview);
    surfacesLive = true;
    SetTimer(window, 1, 1000, nullptr);
    lastCursorPos = cursorNow();
    return 0;
}

LRESULT onTimer(HWND window) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const TimerDecision decision =
        timerTick(timerState, now.wMinute, now.wDay, loadedSettings.secondsMode, loadedSettings.logoMode);
    if (decision.setFaceDirty) faceDirty = 1;
    if (decision.invalidate) InvalidateRect(window, nullptr, FALSE);
    return 0;
}

LRESULT onPaint(HWND window) {
    if (surfacesLive) {
        presentFrame(window);
    } else {
        // After an accepted close the quit message may still wait behind a
        // paint; validate without drawing so the paint is not asked again.
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
    }
    return 0;
}

LRESULT onClose() {
    // A close request that arrives while the password is being checked (the
    // check's own dialog deactivates us) must not start a second check.
    if (verifyingPassword) return 0;
    if (saverCloseCheck()) closeSaver();
    return 0;
}

LRESULT onSetCursor() {
    if (fullScreen()) SetCursor(nullptr);
    return 0;  // no default processing: it would put the arrow back
}

LRESULT onActivation(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (wParam == 0) requestClose(window);
    return saverDefaultProc(window, message, wParam, lParam);
}

LRESULT onInput(HWND window) {
    if (fullScreen()) requestClose(window);
    return 0;
}

LRESULT onMouseMove(HWND window) {
    // The message's own coordinates are client-relative and may be stale;
    // the cursor position in screen coordinates is what the test compares.
    if (fullScreen() && mouseMoveCloses(lastCursorPos, cursorNow())) requestClose(window);
    return 0;
}

LRESULT onSysCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    // Only the monitor's power-saving request goes on, so the screen may
    // still sleep; every other command (the saver itself, close, task
    // switching) is swallowed.
    if (fullScreen() && wParam == SC_MONITORPOWER) return saverDefaultProc(window, WM_SYSCOMMAND, wParam, lParam);
    return 0;
}

LRESULT onPowerBroadcast(HWND window, WPARAM wParam) {
    if (wParam == PBT_APMQUERYSUSPEND) return 1;
    if (wParam == PBT_APMSUSPEND) requestClose(window);
    return 0;
}

// When the preview's host process dies without destroying its window, Wine
// tears down our child window from outside: only WM_NCDESTROY arrives, no
// WM_DESTROY. Without this the saver would live on with no window at all.
// After a normal WM_DESTROY it only posts the quit message once more.
LRESULT onNcDestroy(HWND window, WPARAM wParam, LPARAM lParam) {
    closeSaver();
    return saverDefaultProc(window, WM_NCDESTROY, wParam, lParam);
}

}  // namespace

void closeSaver() {
    if (surfacesLive) {
        releaseSurfaces();
        surfacesLive = false;
    }
    PostQuitMessage(0);
}

LRESULT CALLBACK saverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return onCreate(window);
    case WM_TIMER: return onTimer(window);
    case WM_PAINT: return onPaint(window);
    case WM_CLOSE: return onClose();
    case WM_DESTROY: closeSaver(); return 0;
    case WM_NCDESTROY: return onNcDestroy(window, wParam, lParam);
    case WM_SETCURSOR: return onSetCursor();
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE: return onActivation(window, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: return onInput(window);
    case WM_MOUSEMOVE: return onMouseMove(window);
    case WM_SYSCOMMAND: return onSysCommand(window, wParam, lParam);
    case WM_POWERBROADCAST: return onPowerBroadcast(window, wParam);
    default: return saverDefaultProc(window, message, wParam, lParam);
    }
}

ATOM registerSaverClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = saverWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SAVER));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = windowClassName;
    return RegisterClassExA(&windowClass);
}

int createSaverWindow(HINSTANCE instance, int showState) {
    HWND window = nullptr;
    if (saverMode == SaverMode::Preview) {
        RECT client = {0, 0, 0, 0};
        GetClientRect(parentWindow, &client);
        window = CreateWindowExA(0, windowClassName, productName, WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                 client.bottom, parentWindow, nullptr, instance, nullptr);
    } else {
        HDC screen = GetDC(nullptr);
        const int width = GetDeviceCaps(screen, HORZRES);
        const int height = GetDeviceCaps(screen, VERTRES);
        ReleaseDC(nullptr, screen);
        window = CreateWindowExA(WS_EX_TOPMOST, windowClassName, productName, WS_POPUP | WS_VISIBLE, 0, 0, width,
                                 height, nullptr, nullptr, instance, nullptr);
    }
    if (!window) return 0;
    ShowWindow(window, showState);
    UpdateWindow(window);
    return 1;
}
