// Entry point: start-up, choice of run mode, the window path and its
// message loop. GDI+ runs from its start-up to every exit after it.
#include <windows.h>

#include "win32/app_win.h"
#include "core/cli/command_line.h"
#include "win32/password_win.h"
#include "win32/saver_window_win.h"
#include "win32/scoped_gdi_win.h"
#include "resource_ids.h"
#include "win32/dialogs_win.h"
#include "core/settings/saver_settings.h"

namespace {

int runSaverWindow(SaverMode mode, HWND parentWindow, int showState) {
    if (!registerSaverClass(app.instance)) return 0;
    SaverWindowSetup setup;
    setup.mode = mode;
    setup.parentWindow = parentWindow;
    setup.settings = &app.settings;
    SaverWindow saver(setup);
    if (!createSaverWindow(saver, app.instance, showState)) return 0;
    HACCEL accelerators = LoadAcceleratorsA(app.instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));

    const bool fullScreen = mode == SaverMode::FullScreen;
    BOOL previousState = FALSE;
    if (fullScreen) SystemParametersInfoA(SPI_SCREENSAVERRUNNING, 1, &previousState, 0);

    MSG message;
    message.wParam = 0;
    // GetMessage gives -1 on an invalid call; looping on it would spin, so
    // the loop ends on anything but a positive result.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!TranslateAcceleratorA(message.hwnd, accelerators, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    if (fullScreen) SystemParametersInfoA(SPI_SCREENSAVERRUNNING, 0, &previousState, 0);
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showState) {
    app.instance = instance;
    loadAppTexts(instance);

    if (!checkInstallKey(systemRegistry())) {
        showStopMessage("Registry information is damaged. Please reinstall screen saver");
        return 1;
    }
    loadSettings(app.settings, systemRegistry());

    const ScopedGdiplus gdiplus;
    if (!gdiplus.started) {
        showStopMessage("Error loading GDI+ library.");
        return 1;
    }

    const ModeChoice choice = chooseSaverMode(GetCommandLineA());
    // A window handle travels between processes as its low 32 bits, sign-extended.
    HWND parentWindow = reinterpret_cast<HWND>(static_cast<intptr_t>(choice.parentWindow));
    if (!choice.runs) return choice.exitCode;

    switch (choice.mode) {
    case SaverMode::Configure:
        // Without a number the dialog is modal to the foreground window; a
        // number that names no window leaves it without an owner.
        runSettingsDialog(choice.foregroundOwner ? GetForegroundWindow()
                          : IsWindow(parentWindow) ? parentWindow
                                                   : nullptr);
        return 0;
    case SaverMode::ChangePassword:
        // A number that names no window is no owner for the system's
        // dialog: it then has none, as the settings dialog does.
        return changePassword(IsWindow(parentWindow) ? parentWindow : nullptr) ? 0 : 1;
    case SaverMode::Preview:
        if (!IsWindow(parentWindow)) return 1;
        return runSaverWindow(choice.mode, parentWindow, showState);
    case SaverMode::FullScreen:
        return runSaverWindow(choice.mode, parentWindow, showState);
    }
    return 0;
}
