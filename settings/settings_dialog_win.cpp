// Placeholder until the settings dialog lands: it closes at once.
#include "settings/dialogs_win.h"

INT_PTR CALLBACK settingsDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        EndDialog(dialog, 2);
        return TRUE;
    }
    return FALSE;
}
