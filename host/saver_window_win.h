// The saver window of the full-screen and preview modes.
#pragma once

#include <windows.h>

ATOM registerSaverClass(HINSTANCE instance);
// 1 when the window exists (shown and painted once), 0 when none was made.
int createSaverWindow(HINSTANCE instance, int showState);
LRESULT CALLBACK saverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Releases the surfaces (once) and posts the quit message with exit code 0.
void closeSaver();

// Seams for tests: the check asked before every close (the password hook by
// default) and the default window procedure.
extern int (*saverCloseCheck)();
extern WNDPROC saverDefaultProc;
