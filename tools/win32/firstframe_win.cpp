// orlivane-firstframe: starts a full-screen program and reports the time
// from CreateProcess to the moment its first frame shows on the screen,
// seen as the screen pixel at (2, 2) turning white (the saver's white dial
// ground, the bare window's white background). Then it ends the program
// with a key press.
//   orlivane-firstframe "<command line>" [runs]
// Prints one line per run and the median.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool cornerIsWhite() {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, 2, 2);
    ReleaseDC(nullptr, screen);
    return c == RGB(255, 255, 255);
}

// Milliseconds to the first white corner, or -1 when none came in 20 s.
double timeOneRun(const std::string& commandLine) {
    // Start from a black screen, so the white corner is the new program's.
    while (cornerIsWhite()) Sleep(50);
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return -1;
    }
    double ms = -1;
    for (;;) {
        QueryPerformanceCounter(&now);
        const double elapsed = 1000.0 * double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
        if (cornerIsWhite()) {
            ms = elapsed;
            break;
        }
        if (elapsed > 20000) break;
        Sleep(1);
    }
    // A key press ends both programs; wait for the window to go.
    Sleep(200);
    INPUT key[2] = {};
    key[0].type = key[1].type = INPUT_KEYBOARD;
    key[0].ki.wVk = key[1].ki.wVk = VK_SPACE;
    key[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, key, sizeof(INPUT));
    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: orlivane-firstframe \"<command line>\" [runs]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = timeOneRun(argv[1]);
        std::printf("run %d: %.0f ms\n", i + 1, ms);
        std::fflush(stdout);
        if (ms >= 0) times.push_back(ms);
        Sleep(300);
    }
    if (times.empty()) return 1;
    std::sort(times.begin(), times.end());
    std::printf("median %.0f ms to the first frame: %s\n", times[times.size() / 2], argv[1]);
    return 0;
}
