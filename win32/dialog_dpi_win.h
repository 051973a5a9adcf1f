// A dialog moved to a monitor of another scale (WM_DPICHANGED): its font
// made again for the new dots per inch at the template's point size, and
// every control placed where the dialog manager would have placed it had
// the dialog been created at that scale. The dialog then takes the
// rectangle the system suggests.
#pragma once

#include <windows.h>

struct DialogScale {
    int dpi = 96;                 // what the dialog is laid out for now
    int createdDpi = 96;          // what the dialog manager made it for
    int pointSize = 0;            // the template's, read back from the dialog font
    HFONT createdFont = nullptr;  // the dialog manager's own, which it deletes
    HFONT scaledFont = nullptr;   // ours, for a scale other than the first
};

// In WM_INITDIALOG: notes the scale and the font the dialog was made with,
// and asks a system that scales dialogs itself (Windows 10 1703 on, per
// monitor v2) to leave that to this code, so nothing is scaled twice.
void startDialogScale(HWND dialog, DialogScale& scale);

// WM_DPICHANGED: the new scale (LOWORD of wParam) and the suggested window
// rectangle (lParam). Controls that show the dialog font get the new one;
// a control with a font of its own keeps it, and its dialog makes that
// font again from the new dialog font (dialogFontFor).
void rescaleDialog(HWND dialog, DialogScale& scale, int newDpi, const RECT& suggested);

// The font the dialog's own controls show now. (WM_GETFONT of the dialog
// keeps answering the dialog manager's own.)
HFONT dialogFont(const DialogScale& scale);

// In WM_DESTROY: the controls get back the font the dialog manager made,
// which it deletes itself; ours goes.
void endDialogScale(HWND dialog, DialogScale& scale);

// The dialog's base units for a font, as the dialog manager works them out:
// the average width of the 52 letters, rounded, and the cell height.
SIZE dialogBaseUnits(HFONT font);
