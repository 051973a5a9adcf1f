// Placeholder until the password hooks land: every close is granted and the
// change of password ends as when MPR.DLL is missing.
#include "host/password_win.h"

#include "host/app_win.h"

int verifyingPassword = 0;

int verifyPasswordOnClose() { return 1; }

bool changePassword(HWND) {
    MessageBoxA(nullptr, "File MPR.DLL not found! (This file needed for change password.)", productName,
                MB_OK | MB_ICONHAND);
    return false;
}
