// Dialog procedures of the configure mode, and the two seams through which
// the settings dialog reaches the platform's colour picker and shell, so
// that tests can answer them without a person.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstdint>

#include "core/text/text_units.h"

INT_PTR CALLBACK settingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The configure mode: the settings dialog, modal to owner (or to none).
// When another Orlivane process of this session shows one already, that one
// comes to the front instead, so two dialogs never overwrite each other's
// choice.
void runSettingsDialog(HWND owner);
INT_PTR CALLBACK fontChooserDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dots per inch that a window is drawn at: its monitor's where the
// system tells (Windows 10 1607 on), the system's otherwise. Pictures and
// sample text laid out for 96 dpi grow with it, as the dialog units do.
int windowDpi(HWND window);

// What a caller hands the font chooser as its creation parameter. The
// colours and the family name travel through controls of the caller's
// dialog, named by id; 0 means no such control (white back, black text).
struct FontChooserRequest {
    char previewText[textFieldUnits];
    int32_t backColorControl;
    int32_t textColorControl;
    int32_t fontNameControl;
};

// The request of the settings dialog's "Select" button.
extern const FontChooserRequest fontChooserRequest;

// ChooseColorA (comdlg32 loaded at the first call) unless a test puts its
// own answer in.
using ChooseColorCall = BOOL(WINAPI*)(LPCHOOSECOLORA);
extern ChooseColorCall chooseColorCall;

// ShellExecuteA (shell32 loaded at the first call) unless a test records the
// call instead of starting a browser.
using ShellExecuteCall = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
extern ShellExecuteCall shellExecuteCall;
