// The settings dialog of the configure mode. Between messages the values
// being edited live in the controls themselves (the swatch's window text is
// the colour number); the dialog's own record is filled from them on "OK".
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include "build_config.h"
#include "dialog_ids.h"
#include "win32/app_win.h"
#include "win32/utf16_win.h"
#include "resource_ids.h"
#include "core/settings/dialog_rules.h"
#include "win32/dialogs_win.h"
#include "core/settings/saver_settings.h"
#include "win32/dialog_dpi_win.h"
#include "win32/dialog_state_win.h"
#include "win32/scoped_gdi_win.h"

namespace {

// comdlg32 and shell32 serve the settings dialog alone, so they are loaded
// when it first calls them, not with every start of the saver: comdlg32
// brings the print spooler, and under Wine the spooler brings CUPS, TLS and
// Kerberos libraries, megabytes of resident memory a running saver never
// uses. Each stays loaded for the process's life once it is.
template <typename Call>
Call systemCall(const char* dll, const char* name) {
    HMODULE module = LoadLibraryA(dll);
    return module ? reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

BOOL WINAPI systemChooseColor(LPCHOOSECOLORA request) {
    static const ChooseColorCall call = systemCall<ChooseColorCall>("comdlg32.dll", "ChooseColorA");
    return call ? call(request) : FALSE;
}

HINSTANCE WINAPI systemShellExecute(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                    INT show) {
    static const ShellExecuteCall call = systemCall<ShellExecuteCall>("shell32.dll", "ShellExecuteA");
    if (!call) return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_DLLNOTFOUND));
    return call(window, verb, file, parameters, directory, show);
}

}  // namespace

ChooseColorCall chooseColorCall = systemChooseColor;
ShellExecuteCall shellExecuteCall = systemShellExecute;

const FontChooserRequest fontChooserRequest = {"I III V VII XI XI", 0, 0, IDC_FONT_NAME};

int windowDpi(HWND window) {
    // Looked up at run time: older systems have no GetDpiForWindow.
    using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
    static const GetDpiForWindowCall getDpiForWindow = reinterpret_cast<GetDpiForWindowCall>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi != 0) return static_cast<int>(dpi);
    }
    ScopedWindowDC dc(window);
    return GetDeviceCaps(dc.dc, LOGPIXELSY);
}

namespace {

struct SettingsDialog {
    // A record of its own, loaded when the dialog opens: the process-wide
    // one stays as start-up loaded it.
    SaverSettings settings{};
    HFONT fontNameFont = nullptr;
    DialogScale scale;
};

// One settings dialog per session: the named object says that an Orlivane
// process (32- or 64-bit) shows one, and the window property marks which
// window it is, whatever its caption.
const char settingsDialogClaim[] = "Local\\Corvanta.Orlivane.SettingsDialog";
const char settingsDialogMark[] = "Corvanta.Orlivane.SettingsDialog";

void checkModeRadio(HWND dialog, int firstId, int32_t mode) {
    CheckRadioButton(dialog, firstId, firstId + 2, firstId + modeChoiceIndex(mode));
}

int32_t modeFromRadios(HWND dialog, int firstId) {
    return modeFromChoices(IsDlgButtonChecked(dialog, firstId + 1) == BST_CHECKED,
                           IsDlgButtonChecked(dialog, firstId + 2) == BST_CHECKED);
}

// The colour of the swatch's number as the clock draws it: a set top byte
// would make GDI read a palette index, which paints black.
COLORREF swatchColor(HWND dialog, int controlId) {
    return GetDlgItemInt(dialog, controlId, nullptr, FALSE) & 0x00FFFFFF;
}

void paintColorSwatch(HWND dialog, int controlId) {
    const COLORREF color = swatchColor(dialog, controlId);
    HWND button = GetDlgItem(dialog, controlId);
    RECT area;
    GetClientRect(button, &area);

    ScopedWindowDC dialogDC(dialog);
    HBITMAP bitmap = CreateCompatibleBitmap(dialogDC.dc, area.right, area.bottom);
    {
        ScopedMemoryDC memory(dialogDC.dc);
        ScopedSelect selected(memory.dc, bitmap);
        ScopedGdiObject brush(CreateSolidBrush(color));
        FillRect(memory.dc, &area, static_cast<HBRUSH>(brush.object));
    }
    // The bitmap must be out of the memory DC before the button draws it.
    HGDIOBJ previous = reinterpret_cast<HGDIOBJ>(
        SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    if (previous) DeleteObject(previous);
}

void settingsToControls(HWND dialog, const SaverSettings& settings) {
    checkModeRadio(dialog, IDC_SECONDS_OFF, settings.secondsMode);
    checkModeRadio(dialog, IDC_LOGO_OFF, settings.logoMode);
    SetDlgItemInt(dialog, IDC_MARKERS_COLOR, settings.markersColor, FALSE);
    paintColorSwatch(dialog, IDC_MARKERS_COLOR);
    SetDlgItemTextW(dialog, IDC_FONT_NAME, wide(settings.fontName));
    SetDlgItemTextW(dialog, IDC_LOGO_TEXT_EDIT, wide(settings.logoText));
}

void updateLogoTextEnable(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, IDC_LOGO_TEXT_EDIT), IsDlgButtonChecked(dialog, IDC_LOGO_TEXT) == BST_CHECKED);
}

void controlsToSettings(HWND dialog, SaverSettings& settings) {
    settings.markersColor = GetDlgItemInt(dialog, IDC_MARKERS_COLOR, nullptr, FALSE);
    settings.secondsMode = modeFromRadios(dialog, IDC_SECONDS_OFF);
    settings.logoMode = modeFromRadios(dialog, IDC_LOGO_OFF);
    GetDlgItemTextW(dialog, IDC_FONT_NAME, wide(settings.fontName), textFieldUnits);
    GetDlgItemTextW(dialog, IDC_LOGO_TEXT_EDIT, wide(settings.logoText), textFieldUnits);
}

// The font name shows in the dialog's own typeface at the heaviest weight:
// a copy of the dialog font as it is now, so that after a change of scale
// the line is made again from the rescaled font, still heavy.
void makeFontNameFont(HWND dialog, SettingsDialog& state) {
    HWND line = GetDlgItem(dialog, IDC_FONT_NAME);
    LOGFONTA description = {};
    GetObjectA(dialogFont(state.scale), sizeof description, &description);
    description.lfWeight = 1000;
    HFONT previous = state.fontNameFont;
    state.fontNameFont = CreateFontIndirectA(&description);
    SendMessageA(line, WM_SETFONT, reinterpret_cast<WPARAM>(state.fontNameFont), FALSE);
    if (previous) DeleteObject(previous);
}

void onDpiChanged(HWND dialog, SettingsDialog& state, WPARAM wParam, LPARAM lParam) {
    rescaleDialog(dialog, state.scale, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
    makeFontNameFont(dialog, state);
}

BOOL onInitDialog(HWND dialog) {
    SettingsDialog& state = makeDialogState<SettingsDialog>(dialog);
    SetPropA(dialog, settingsDialogMark, dialog);
    startDialogScale(dialog, state.scale);
    loadSettings(state.settings, systemRegistry());
    settingsToControls(dialog, state.settings);
    makeFontNameFont(dialog, state);
    SendDlgItemMessageA(dialog, IDC_LOGO_TEXT_EDIT, EM_LIMITTEXT, 20, 0);
    updateLogoTextEnable(dialog);
    return TRUE;  // the dialog manager focuses the first tab stop
}

void onOk(HWND dialog, SettingsDialog& state) {
    controlsToSettings(dialog, state.settings);
    saveSettings(state.settings, systemRegistry());
    EndDialog(dialog, IDOK);
}

void onSetDefault(HWND dialog, SettingsDialog& state) {
    setDefaultSettings(state.settings);
    settingsToControls(dialog, state.settings);
    updateLogoTextEnable(dialog);
}

void onPickColor(HWND dialog) {
    // Set afresh on every opening: custom colours made in the picker are
    // not kept. The picker starts on the current colour, so that its "OK"
    // alone keeps it.
    COLORREF customColors[pickerCustomColorCount];
    for (int i = 0; i < pickerCustomColorCount; ++i) customColors[i] = pickerCustomColors[i];
    CHOOSECOLORA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = dialog;
    request.rgbResult = swatchColor(dialog, IDC_MARKERS_COLOR);
    request.lpCustColors = customColors;
    request.Flags = CC_ANYCOLOR | CC_RGBINIT;
    if (!chooseColorCall(&request)) return;
    SetDlgItemInt(dialog, IDC_MARKERS_COLOR, request.rgbResult, FALSE);
    paintColorSwatch(dialog, IDC_MARKERS_COLOR);
    InvalidateRect(dialog, nullptr, FALSE);
}

void onCommand(HWND dialog, SettingsDialog& state, int id) {
    switch (id) {
    case IDOK: onOk(dialog, state); break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    case IDC_SELECT_FONT:
        DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_FONT_CHOOSER), dialog, fontChooserDialogProc,
                        reinterpret_cast<LPARAM>(&fontChooserRequest));
        break;
    case IDC_ABOUT: DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_ABOUT), dialog, aboutDialogProc, 0); break;
    case IDC_SET_DEFAULT: onSetDefault(dialog, state); break;
    // The address is a build constant: nothing from outside reaches the shell.
    case IDC_HOME_PAGE: shellExecuteCall(nullptr, "open", ORLIVANE_HOME_PAGE, nullptr, nullptr, SW_SHOWNORMAL); break;
    case IDC_LOGO_OFF:
    case IDC_LOGO_DATE:
    case IDC_LOGO_TEXT: updateLogoTextEnable(dialog); break;
    case IDC_MARKERS_COLOR: onPickColor(dialog); break;
    default: break;
    }
}

void onDestroy(HWND dialog, SettingsDialog& state) {
    RemovePropA(dialog, settingsDialogMark);
    // The swatch's last bitmap goes with the dialog, as every one it replaced did.
    HGDIOBJ swatch = reinterpret_cast<HGDIOBJ>(SendDlgItemMessageA(dialog, IDC_MARKERS_COLOR, BM_SETIMAGE, IMAGE_BITMAP, 0));
    if (swatch) DeleteObject(swatch);
    SendDlgItemMessageA(dialog, IDC_FONT_NAME, WM_SETFONT, 0, FALSE);
    if (state.fontNameFont) DeleteObject(state.fontNameFont);
    state.fontNameFont = nullptr;
    endDialogScale(dialog, state.scale);
}

BOOL CALLBACK findMarkedDialog(HWND window, LPARAM found) {
    if (!GetPropA(window, settingsDialogMark)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The settings dialog that another process shows, waiting a little for one
// that is still being created; null when none appears.
HWND waitForRunningDialog(DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        HWND found = nullptr;
        EnumWindows(findMarkedDialog, reinterpret_cast<LPARAM>(&found));
        if (found || GetTickCount() - start >= timeoutMs) return found;
        Sleep(50);
    }
}

void bringToFront(HWND dialog) {
    // A colour picker, font chooser or About box open over it is what the
    // user was last working in.
    HWND popup = GetLastActivePopup(dialog);
    SetForegroundWindow(popup ? popup : dialog);
}

}  // namespace

void runSettingsDialog(HWND owner) {
    SetLastError(ERROR_SUCCESS);
    HANDLE claim = CreateMutexA(nullptr, FALSE, settingsDialogClaim);
    if (claim && GetLastError() == ERROR_ALREADY_EXISTS) {
        HWND running = waitForRunningDialog(5000);
        if (running) {
            bringToFront(running);
            CloseHandle(claim);
            return;
        }
        // The other process shows no dialog after all (it may hang): the
        // user asked for settings, so show them.
    }
    // The dialogs' controls are the manifest's common controls 6, whose
    // classes comctl32 registers when it loads. comdlg32 and shell32 used
    // to bring it in at start-up; they are loaded later now (systemCall),
    // and systems before Vista do not load it for a dialog by themselves.
    LoadLibraryA("comctl32.dll");
    DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_SETTINGS), owner, settingsDialogProc, 0);
    if (claim) CloseHandle(claim);
}

INT_PTR CALLBACK settingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return onInitDialog(dialog);
    SettingsDialog* state = dialogState<SettingsDialog>(dialog);
    if (!state) return FALSE;  // before WM_INITDIALOG
    switch (message) {
    case WM_COMMAND: onCommand(dialog, *state, LOWORD(wParam)); return FALSE;
    case WM_DPICHANGED: onDpiChanged(dialog, *state, wParam, lParam); return TRUE;
    case WM_DESTROY: onDestroy(dialog, *state); return FALSE;
    case WM_NCDESTROY: dropDialogState<SettingsDialog>(dialog); return FALSE;
    default: return FALSE;
    }
}
