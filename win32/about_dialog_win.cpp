// The About dialog: product line, author line, notice line; the picture
// control of the template shows the logo by itself, and on a scale above
// 96 dpi the dialog gives it a copy grown with the frame.
#include <windows.h>

#include "dialog_ids.h"
#include "win32/app_win.h"
#include "resource_ids.h"
#include "core/settings/dialog_rules.h"
#include "win32/dialogs_win.h"
#include "win32/dialog_dpi_win.h"
#include "win32/dialog_state_win.h"
#include "win32/scoped_gdi_win.h"

namespace {

struct About {
    HBITMAP grownLogo = nullptr;   // the grown copy of the logo while the dialog shows it
    HBITMAP loadedLogo = nullptr;  // a fresh copy of the logo, after a change of scale
    DialogScale scale;
};

// The logo is drawn for 96 dpi; the dialog units make its frame larger on
// a larger scale, and the picture grows with it.
void growLogo(HWND dialog, About& about) {
    HWND picture = GetDlgItem(dialog, IDC_ABOUT_LOGO);
    HBITMAP logo = reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP drawn = {};
    if (!logo || !GetObjectA(logo, sizeof drawn, &drawn)) return;
    RECT frame;
    GetClientRect(picture, &frame);
    const PixelSize size = scaledPictureSize(PixelSize{drawn.bmWidth, drawn.bmHeight}, about.scale.dpi,
                                             PixelSize{frame.right, frame.bottom});
    if (size.width == drawn.bmWidth && size.height == drawn.bmHeight) return;

    ScopedWindowDC screen(picture);
    HBITMAP grown = CreateCompatibleBitmap(screen.dc, size.width, size.height);
    if (!grown) return;
    {
        ScopedMemoryDC from(screen.dc), to(screen.dc);
        ScopedSelect source(from.dc, logo), target(to.dc, grown);
        SetStretchBltMode(to.dc, HALFTONE);
        SetBrushOrgEx(to.dc, 0, 0, nullptr);  // HALFTONE needs it reset
        StretchBlt(to.dc, 0, 0, size.width, size.height, from.dc, 0, 0, drawn.bmWidth, drawn.bmHeight, SRCCOPY);
    }
    // The picture loaded from the template is ours once it is replaced.
    HGDIOBJ previous = reinterpret_cast<HGDIOBJ>(
        SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(grown)));
    if (previous) DeleteObject(previous);
    if (previous == about.loadedLogo) about.loadedLogo = nullptr;
    about.grownLogo = grown;
}

// At a new scale the logo grows afresh from the picture drawn for 96 dpi,
// not from a copy grown for the old scale.
void onDpiChanged(HWND dialog, About& about, WPARAM wParam, LPARAM lParam) {
    rescaleDialog(dialog, about.scale, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
    HBITMAP fresh = static_cast<HBITMAP>(LoadImageA(app.instance, MAKEINTRESOURCEA(IDB_LOGO), IMAGE_BITMAP, 0, 0, 0));
    if (!fresh) return;
    HGDIOBJ previous = reinterpret_cast<HGDIOBJ>(
        SendDlgItemMessageA(dialog, IDC_ABOUT_LOGO, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(fresh)));
    if (previous) DeleteObject(previous);
    about.grownLogo = nullptr;
    about.loadedLogo = fresh;
    growLogo(dialog, about);
}

void onDestroy(HWND dialog, About& about) {
    endDialogScale(dialog, about.scale);
    HBITMAP own = about.grownLogo ? about.grownLogo : about.loadedLogo;
    if (!own) return;
    SendDlgItemMessageA(dialog, IDC_ABOUT_LOGO, STM_SETIMAGE, IMAGE_BITMAP, 0);
    DeleteObject(own);
    about.grownLogo = nullptr;
    about.loadedLogo = nullptr;
}

BOOL onInitDialog(HWND dialog) {
    About& about = makeDialogState<About>(dialog);
    startDialogScale(dialog, about.scale);
    char line[512];
    formatProductLine(line, sizeof line, app.productName, app.versionText);
    SetDlgItemTextA(dialog, IDC_ABOUT_PRODUCT, line);
    // Loaded on each opening; the other two texts were loaded at start-up.
    if (LoadStringA(app.instance, IDS_AUTHOR, line, sizeof line) <= 0) line[0] = 0;
    SetDlgItemTextA(dialog, IDC_ABOUT_AUTHOR, line);
    SetDlgItemTextA(dialog, IDC_ABOUT_NOTICE, app.noticeText);
    growLogo(dialog, about);
    return TRUE;
}

}  // namespace

INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return onInitDialog(dialog);
    About* about = dialogState<About>(dialog);
    if (!about) return FALSE;  // before WM_INITDIALOG
    switch (message) {
    case WM_COMMAND: {
        // IDCANCEL comes from Esc and the close box, though there is no such button.
        const int id = LOWORD(wParam);
        if (id != IDOK && id != IDCANCEL) return FALSE;
        EndDialog(dialog, id);
        return TRUE;
    }
    case WM_DPICHANGED: onDpiChanged(dialog, *about, wParam, lParam); return TRUE;
    case WM_DESTROY: onDestroy(dialog, *about); return FALSE;
    case WM_NCDESTROY: dropDialogState<About>(dialog); return FALSE;
    default: return FALSE;
    }
}
