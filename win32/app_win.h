// The Windows program's process-wide facts, made at start-up: the
// instance, the texts of the string table, the settings as loaded. Read by
// the window, the password hooks and the dialogs; the state of a running
// saver is its window's (SaverWindow), not this.
#pragma once

#include <windows.h>

#include "core/settings/saver_settings.h"

constexpr int appTextSize = 100;

struct App {
    HINSTANCE instance = nullptr;
    char noticeText[appTextSize] = "";
    char productName[appTextSize] = "";
    char windowClassName[appTextSize] = "";
    char versionText[appTextSize] = "";
    // Loaded once; a running saver never sees a later change.
    SaverSettings settings{};
};

extern App app;

// A message box under the product's name with the stop icon, owned by no
// window: how start-up and the password change report what stops them.
void showStopMessage(const char* text);

// Loads the four texts of the string table that start-up keeps.
void loadAppTexts(HINSTANCE instance);
