// Rescaling a dialog for a new monitor scale, the way the dialog manager
// scales it when it makes it.
#include "win32/dialog_dpi_win.h"

#include "win32/dialogs_win.h"
#include "win32/scoped_gdi_win.h"

namespace {

// The template's positions in dialog units, from pixels made with the old
// base units. Pixels are the units times base / 4 (or / 8), rounded; a base
// unit of at least 4 makes that one-to-one, so rounding back gives the
// template's value exactly.
int toUnits(int pixels, int base, int per) { return MulDiv(pixels, per, base); }
int toPixels(int units, int base, int per) { return MulDiv(units, base, per); }

HFONT fontForDpi(HFONT created, int pointSize, int dpi) {
    LOGFONTA description = {};
    GetObjectA(created, sizeof description, &description);
    description.lfHeight = -MulDiv(pointSize, dpi, 72);
    description.lfWidth = 0;
    return CreateFontIndirectA(&description);
}

}  // namespace

SIZE dialogBaseUnits(HFONT font) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    ScopedWindowDC screen(nullptr);
    ScopedSelect selected(screen.dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen.dc, &metrics);
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(screen.dc, letters, 52, &extent);
    return SIZE{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

void startDialogScale(HWND dialog, DialogScale& scale) {
    scale.dpi = scale.createdDpi = windowDpi(dialog);
    scale.createdFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONTA description = {};
    if (scale.createdFont) GetObjectA(scale.createdFont, sizeof description, &description);
    const int height = description.lfHeight < 0 ? -description.lfHeight : description.lfHeight;
    scale.pointSize = MulDiv(height, 72, scale.dpi);
    // Looked up at run time: only Windows 10 1703 on has it.
    using SetBehaviorCall = BOOL(WINAPI*)(HWND, int, int);
    static const SetBehaviorCall setBehavior = reinterpret_cast<SetBehaviorCall>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "SetDialogDpiChangeBehavior")));
    const int disableAll = 1;  // DDC_DISABLE_ALL
    if (setBehavior) setBehavior(dialog, disableAll, disableAll);
}

HFONT dialogFont(const DialogScale& scale) { return scale.scaledFont ? scale.scaledFont : scale.createdFont; }

void rescaleDialog(HWND dialog, DialogScale& scale, int newDpi, const RECT& suggested) {
    if (newDpi > 0 && newDpi != scale.dpi && scale.createdFont && scale.pointSize > 0) {
        HFONT oldFont = dialogFont(scale);
        // Back at the scale it was made for, the dialog manager's font
        // serves again, as a dialog made there would have it.
        HFONT newFont = newDpi == scale.createdDpi ? scale.createdFont
                                                    : fontForDpi(scale.createdFont, scale.pointSize, newDpi);
        if (newFont) {
            const SIZE oldBase = dialogBaseUnits(oldFont);
            const SIZE newBase = dialogBaseUnits(newFont);
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                RECT r;
                GetWindowRect(child, &r);
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
                const int x = toPixels(toUnits(r.left, oldBase.cx, 4), newBase.cx, 4);
                const int y = toPixels(toUnits(r.top, oldBase.cy, 8), newBase.cy, 8);
                const int width = toPixels(toUnits(r.right - r.left, oldBase.cx, 4), newBase.cx, 4);
                const int height = toPixels(toUnits(r.bottom - r.top, oldBase.cy, 8), newBase.cy, 8);
                SetWindowPos(child, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
                if (reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)) == oldFont)
                    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(newFont), FALSE);
            }
            if (scale.scaledFont) DeleteObject(scale.scaledFont);
            scale.scaledFont = newFont == scale.createdFont ? nullptr : newFont;
            scale.dpi = newDpi;
        }
    }
    SetWindowPos(dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(dialog, nullptr, TRUE);
}

void endDialogScale(HWND dialog, DialogScale& scale) {
    if (!scale.scaledFont) return;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)) == scale.scaledFont)
            SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(scale.createdFont), FALSE);
    DeleteObject(scale.scaledFont);
    scale.scaledFont = nullptr;
}
