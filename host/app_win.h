// Process-wide state of the Windows program, set at start-up and read by
// the window, the password hooks and the dialogs.
#pragma once

#include <windows.h>

#include "host/command_line.h"

constexpr int appTextSize = 100;

extern HINSTANCE appInstance;
extern char noticeText[appTextSize];
extern char productName[appTextSize];
extern char windowClassName[appTextSize];
extern char versionText[appTextSize];

// A message box under the product's name with the stop icon, owned by no
// window: how start-up and the password change report what stops them.
void showStopMessage(const char* text);

// Loads the four texts of the string table that start-up keeps.
void loadAppTexts(HINSTANCE instance);
