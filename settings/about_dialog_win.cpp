// The About dialog: product line, author line, notice line; the picture
// control of the template shows the logo by itself.
#include <windows.h>

#include "dialog_ids.h"
#include "host/app_win.h"
#include "resource_ids.h"
#include "settings/dialog_rules.h"
#include "settings/dialogs_win.h"

namespace {

BOOL onInitDialog(HWND dialog) {
    char line[512];
    formatProductLine(line, sizeof line, productName, versionText);
    SetDlgItemTextA(dialog, IDC_ABOUT_PRODUCT, line);
    // Loaded on each opening; the other two texts were loaded at start-up.
    if (LoadStringA(appInstance, IDS_AUTHOR, line, sizeof line) <= 0) line[0] = 0;
    SetDlgItemTextA(dialog, IDC_ABOUT_AUTHOR, line);
    SetDlgItemTextA(dialog, IDC_ABOUT_NOTICE, noticeText);
    return TRUE;
}

}  // namespace

INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return onInitDialog(dialog);
    case WM_COMMAND: {
        // IDCANCEL comes from Esc and the close box, though there is no such button.
        const int id = LOWORD(wParam);
        if (id != IDOK && id != IDCANCEL) return FALSE;
        EndDialog(dialog, id);
        return TRUE;
    }
    default: return FALSE;
    }
}
