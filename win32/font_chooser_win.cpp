// The font chooser: the system's TrueType families in a sorted list, a
// preview of the caller's sample text in the selected family, and "OK"
// writing the family back into the caller's control. It works in 8-bit
// text throughout and knows its caller only through the request.
#include <windows.h>

#include "dialog_ids.h"
#include "core/density.h"
#include "win32/dialogs_win.h"
#include "win32/dialog_dpi_win.h"
#include "win32/dialog_state_win.h"
#include "win32/scoped_gdi_win.h"

namespace {

struct Chooser {
    HFONT previewFont = nullptr;
    HWND parent = nullptr;
    const FontChooserRequest* request = nullptr;
    DialogScale scale;
};

constexpr int familyNameSize = 256;

int CALLBACK addFontFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM list) {
    if (!(fontType & TRUETYPE_FONTTYPE)) return 1;
    HWND box = reinterpret_cast<HWND>(list);
    // Wine enumerates a family once for each of its character sets: list it once.
    const LPARAM name = reinterpret_cast<LPARAM>(font->lfFaceName);
    if (SendMessageA(box, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), name) == LB_ERR) {
        SendMessageA(box, LB_ADDSTRING, 0, name);
    }
    return 1;
}

// The selected family's name; false when nothing is selected (an empty
// list) or the entry would not fit.
bool selectedFamily(HWND dialog, char (&name)[familyNameSize]) {
    HWND list = GetDlgItem(dialog, IDC_FONT_LIST);
    const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return false;
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR || length >= familyNameSize) return false;
    return SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name)) != LB_ERR;
}

void createPreviewFont(HWND dialog, Chooser& chooser) {
    if (chooser.previewFont) DeleteObject(chooser.previewFont);
    chooser.previewFont = nullptr;
    char name[familyNameSize];
    // With no family selected there is nothing to preview.
    if (!selectedFamily(dialog, name)) return;
    // A 40-pixel cell at 96 dpi, growing with the dialog on larger scales.
    const int height = scaledForDpi(40, chooser.scale.dpi);
    chooser.previewFont = CreateFontA(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, 0, name);
}

COLORREF colorOfControl(const Chooser& chooser, int controlId, COLORREF fallback) {
    if (controlId == 0) return fallback;
    return GetDlgItemInt(chooser.parent, controlId, nullptr, FALSE);
}

BOOL onInitDialog(HWND dialog, LPARAM parameter) {
    Chooser& chooser = makeDialogState<Chooser>(dialog);
    startDialogScale(dialog, chooser.scale);
    chooser.request = reinterpret_cast<const FontChooserRequest*>(parameter);
    HWND list = GetDlgItem(dialog, IDC_FONT_LIST);
    {
        ScopedWindowDC dc(dialog);
        // No family name: one callback per family, not per style.
        EnumFontFamiliesA(dc.dc, nullptr, addFontFamily, reinterpret_cast<LPARAM>(list));
    }
    chooser.parent = GetParent(dialog);

    char current[255] = "";
    GetDlgItemTextA(chooser.parent, chooser.request->fontNameControl, current, sizeof current);
    LRESULT match = SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current));
    if (match == LB_ERR) match = 0;
    SendMessageA(list, LB_SETCURSEL, match, 0);
    createPreviewFont(dialog, chooser);
    // The list has the focus, so the arrows and typing browse it at once.
    SetFocus(list);
    return FALSE;  // the focus is set: the dialog manager must not move it
}

void onPaint(HWND dialog, const Chooser& chooser) {
    PAINTSTRUCT paint;
    BeginPaint(dialog, &paint);
    // Without a family (an empty list) the preview stays as it is.
    if (chooser.previewFont) {
        HWND preview = GetDlgItem(dialog, IDC_FONT_PREVIEW);
        ScopedWindowDC dc(preview);
        RECT area;
        GetClientRect(preview, &area);
        const COLORREF back = colorOfControl(chooser, chooser.request->backColorControl, RGB(255, 255, 255));
        const COLORREF text = colorOfControl(chooser, chooser.request->textColorControl, RGB(0, 0, 0));
        SetTextColor(dc.dc, text);
        {
            ScopedGdiObject brush(CreateSolidBrush(back));
            FillRect(dc.dc, &area, static_cast<HBRUSH>(brush.object));
        }
        ScopedSelect font(dc.dc, chooser.previewFont);
        SetBkColor(dc.dc, back);
        DrawTextA(dc.dc, chooser.request->previewText, -1, &area, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    EndPaint(dialog, &paint);
}

void onOk(HWND dialog, const Chooser& chooser) {
    char name[familyNameSize];
    // An empty list leaves the caller's name as it was.
    if (selectedFamily(dialog, name)) SetDlgItemTextA(chooser.parent, chooser.request->fontNameControl, name);
    EndDialog(dialog, 1);
}

void onListNotice(HWND dialog, Chooser& chooser, int code) {
    if (code == LBN_SELCHANGE) {
        createPreviewFont(dialog, chooser);
        InvalidateRect(dialog, nullptr, FALSE);
    } else if (code == LBN_DBLCLK) {
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
}

void onCommand(HWND dialog, Chooser& chooser, int id, int code) {
    switch (id) {
    case IDOK: onOk(dialog, chooser); break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    case IDC_FONT_LIST: onListNotice(dialog, chooser, code); break;
    default: break;
    }
}

void onDpiChanged(HWND dialog, Chooser& chooser, WPARAM wParam, LPARAM lParam) {
    rescaleDialog(dialog, chooser.scale, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
    createPreviewFont(dialog, chooser);
}

void onDestroy(HWND dialog, Chooser& chooser) {
    if (chooser.previewFont) DeleteObject(chooser.previewFont);
    chooser.previewFont = nullptr;
    endDialogScale(dialog, chooser.scale);
}

}  // namespace

INT_PTR CALLBACK fontChooserDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return onInitDialog(dialog, lParam);
    Chooser* chooser = dialogState<Chooser>(dialog);
    if (!chooser) return FALSE;  // before WM_INITDIALOG
    switch (message) {
    case WM_PAINT: onPaint(dialog, *chooser); return FALSE;
    case WM_COMMAND: onCommand(dialog, *chooser, LOWORD(wParam), HIWORD(wParam)); return FALSE;
    case WM_DPICHANGED: onDpiChanged(dialog, *chooser, wParam, lParam); return TRUE;
    case WM_DESTROY: onDestroy(dialog, *chooser); return FALSE;
    case WM_NCDESTROY: dropDialogState<Chooser>(dialog); return FALSE;
    default: return FALSE;
    }
}
