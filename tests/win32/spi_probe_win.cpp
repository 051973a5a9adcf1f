// Exits with 1 when the system says a screen saver runs, 0 otherwise. A
// fresh process per question: a process may keep the first answer it got.
#include <windows.h>

int main() {
    BOOL running = FALSE;
    SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
    return running ? 1 : 0;
}
