// Entry point: start-up, choice of run mode, the window path and its
// message loop, and the shutdown of GDI+ on every exit after its start.
#include <windows.h>
#include <gdiplus.h>

#include "host/app_win.h"
#include "host/command_line.h"
#include "host/password_win.h"
#include "host/saver_window_win.h"
#include "resource_ids.h"
#include "settings/dialogs_win.h"
#include "settings/saver_settings.h"

namespace {

int gdiplusStarted = 0;
ULONG_PTR gdiplusToken = 0;

int finish(int exitCode) {
    if (gdiplusStarted) {
        Gdiplus::GdiplusShutdown(gdiplusToken);
        gdiplusStarted = 0;
    }
    return exitCode;
}

int runSaverWindow(int showState) {
    if (!registerSaverClass(appInstance)) return finish(0);
    if (!createSaverWindow(appInstance, showState)) return finish(0);
    HACCEL accelerators = LoadAcceleratorsA(appInstance, MAKEINTRESOURCEA(IDR_ACCELERATORS));

    const bool fullScreen = saverMode == SaverMode::FullScreen;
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
    return finish(static_cast<int>(message.wParam));
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showState) {
    appInstance = instance;
    loadAppTexts(instance);

    if (!checkInstallKey(systemRegistry())) {
        showStopMessage("Registry information is damaged. Please reinstall screen saver");
        return 1;
    }
    loadSettings(loadedSettings, systemRegistry());

    Gdiplus::GdiplusStartupInput input;  // version 1, no callback, background thread, codecs
    if (Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr) != Gdiplus::Ok) {
        showStopMessage("Error loading GDI+ library.");
        return 1;
    }
    gdiplusStarted = 1;

    const ModeChoice choice = chooseSaverMode(GetCommandLineA());
    // A window handle travels between processes as its low 32 bits, sign-extended.
    parentWindow = reinterpret_cast<HWND>(static_cast<intptr_t>(choice.parentWindow));
    if (!choice.runs) return finish(choice.exitCode);

    switch (choice.mode) {
    case SaverMode::Configure:
        // Without a number the dialog is modal to the foreground window; a
        // number that names no window leaves it without an owner.
        runSettingsDialog(choice.foregroundOwner ? GetForegroundWindow()
                          : IsWindow(parentWindow) ? parentWindow
                                                   : nullptr);
        return finish(0);
    case SaverMode::ChangePassword:
        return finish(changePassword(parentWindow) ? 0 : 1);
    case SaverMode::Preview:
        if (!IsWindow(parentWindow)) return finish(1);
        saverMode = choice.mode;
        return runSaverWindow(showState);
    case SaverMode::FullScreen:
        saverMode = choice.mode;
        return runSaverWindow(showState);
    }
    return finish(0);
}
