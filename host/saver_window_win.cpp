// Placeholder until the saver window lands: behaves as a class that cannot
// be registered, which ends the program with exit code 0.
#include "host/saver_window_win.h"

ATOM registerSaverClass(HINSTANCE) { return 0; }
int createSaverWindow(HINSTANCE, int) { return 0; }
LRESULT CALLBACK saverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
void closeSaver() { PostQuitMessage(0); }
