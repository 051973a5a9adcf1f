// Password hooks of the Windows 95 family.
#pragma once

#include <windows.h>

extern int verifyingPassword;

// Nonzero when the saver may close.
int verifyPasswordOnClose();
// True when the system's password-change dialog was called.
bool changePassword(HWND owner);
