// Password hooks of the Windows 95 family.
#pragma once

#include <windows.h>

struct SaverWindow;

// Nonzero when the saver may close; the system's dialog, if any, is owned by
// the saver's parent window (none in full screen).
int verifyPasswordOnClose(SaverWindow& saver);
// True when the system's password-change dialog was called.
bool changePassword(HWND owner);
