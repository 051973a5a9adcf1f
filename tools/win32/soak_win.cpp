// orlivane-soak: a day of the saver in minutes. A real saver window (a
// preview child of a window of the preview's size, or the full-screen
// window) gets one WM_TIMER per simulated second and paints through its own
// WM_PAINT: its tick plan decides each tick with the simulated time, which
// the frames read too. The second hand is on and the dial shows the date, so
// every tick paints and the dial is drawn again at each change of day; every
// hour passes through minute 7, the caption's minute.
//
//   orlivane-soak [--frames N] [--full-screen] [--start YYYY-MM-DD-HH:MM:SS]
//
// Prints the live drawing objects, the heap in use and the committed memory
// after the first simulated hour and at the end, and the differences. Ends
// with 0 when the live drawing objects are the same at the end as after the
// first hour and the heap in use has not grown by more than 16 KiB (less
// than one byte for each frame of the rest of a day: a leak on every frame
// shows), 1 otherwise, 2 on bad usage.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win32/app_win.h"
#include "win32/password_win.h"
#include "win32/saver_window_win.h"
#include "win32/scoped_gdi_win.h"
#include "win32/gdiplus_canvas_win.h"
#include "win32/surfaces_win.h"
#include "core/settings/saver_settings.h"

namespace {

constexpr long long heapTolerance = 16 * 1024;

ClockTime clockTimeOf(const SYSTEMTIME& t) {
    return ClockTime{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

// One second on, through the calendar (month ends, the day of the week).
void advanceOneSecond(SYSTEMTIME* time) {
    FILETIME file;
    SystemTimeToFileTime(time, &file);
    ULARGE_INTEGER ticks;
    ticks.LowPart = file.dwLowDateTime;
    ticks.HighPart = file.dwHighDateTime;
    ticks.QuadPart += 10000000ULL;
    file.dwLowDateTime = ticks.LowPart;
    file.dwHighDateTime = ticks.HighPart;
    FileTimeToSystemTime(&file, time);
}

struct Memory {
    long long liveObjects;
    long long created;
    long long released;
    unsigned long long heapBusyBytes;  // every heap of the process, blocks in use
    unsigned long long heapBusyBlocks;
    unsigned long long committedBytes;  // Wine leaves PrivateUsage 0; PagefileUsage is the commit
    unsigned long long workingSetBytes;
};

Memory measure() {
    Memory m{};
    const DrawingObjectCounts c = drawingObjectCounts();
    m.created = c.gdiplusCreated + c.fontsCreated;
    m.released = c.gdiplusReleased + c.fontsReleased;
    m.liveObjects = m.created - m.released;
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heap, &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                m.heapBusyBytes += entry.cbData;
                ++m.heapBusyBlocks;
            }
        }
        HeapUnlock(heap);
    }
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    m.committedBytes = counters.PagefileUsage;
    m.workingSetBytes = counters.WorkingSetSize;
    return m;
}

void print(const char* when, const Memory& m) {
    std::printf("%-22s live drawing objects %lld (made %lld, released %lld); heap in use %llu bytes in %llu blocks; "
                "committed %llu KiB; working set %llu KiB\n",
                when, m.liveObjects, m.created, m.released, m.heapBusyBytes, m.heapBusyBlocks,
                m.committedBytes / 1024, m.workingSetBytes / 1024);
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Handles what the system sent meanwhile; WM_QUIT means the saver ended.
bool pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return false;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

bool parseStart(const char* text, SYSTEMTIME* time) {
    int year, month, day, hour, minute, second;
    if (std::sscanf(text, "%d-%d-%d-%d:%d:%d", &year, &month, &day, &hour, &minute, &second) != 6) return false;
    SYSTEMTIME t = {};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    FILETIME file;
    // The round trip checks the date and fills in the day of the week.
    if (!SystemTimeToFileTime(&t, &file) || !FileTimeToSystemTime(&file, time)) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 86400;
    bool fullScreen = false;
    // Six in the morning, so the day changes halfway, at the end of February.
    SYSTEMTIME start = {};
    parseStart("2026-02-28-06:00:00", &start);
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--full-screen")) {
            fullScreen = true;
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::atol(argv[++i]);
        } else if (!std::strcmp(argv[i], "--start") && i + 1 < argc && parseStart(argv[i + 1], &start)) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: orlivane-soak [--frames N] [--full-screen] [--start YYYY-MM-DD-HH:MM:SS]\n");
            return 2;
        }
    }
    const long firstHour = frames < 3600 ? frames : 3600;

    const ScopedGdiplus gdiplus;
    if (!gdiplus.started) {
        std::fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }
    app.instance = GetModuleHandleA(nullptr);
    std::strcpy(app.windowClassName, "ORLIVANE");
    std::strcpy(app.productName, "Orlivane");
    SaverSettings settings;
    setDefaultSettings(settings);
    settings.secondsMode = SecondsNormal;
    settings.logoMode = LogoDate;
    SYSTEMTIME simulated = start;
    HeldClock clock{clockTimeOf(simulated), formatShortDate};
    const FrameServices services = clock.services();

    SaverWindowSetup setup;
    setup.settings = &settings;
    setup.services = &services;
    // The saver ends on deactivation; nothing here should take it away.
    setup.closeCheck = [](SaverWindow&) { return 0; };
    HWND host = nullptr;
    if (fullScreen) {
        setup.mode = SaverMode::FullScreen;
    } else {
        WNDCLASSA hostClass = {};
        hostClass.lpfnWndProc = hostProc;
        hostClass.hInstance = app.instance;
        hostClass.lpszClassName = "OrlivaneSoakHost";
        RegisterClassA(&hostClass);
        RECT frame = {0, 0, 152, 112};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        host = CreateWindowExA(0, hostClass.lpszClassName, "Orlivane soak", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30,
                               frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, app.instance,
                               nullptr);
        setup.mode = SaverMode::Preview;
        setup.parentWindow = host;
    }
    SaverWindow saver(setup);
    if (!registerSaverClass(app.instance) || !createSaverWindow(saver, app.instance, SW_SHOWNORMAL)) {
        std::fprintf(stderr, "no saver window\n");
        return 1;
    }
    HWND window = saver.window;
    // This run keeps the time and sends the ticks itself. The window's own
    // timer may still fire now and then; it reads the simulated clock too,
    // and finds nothing new to show.
    KillTimer(window, 1);

    RECT client;
    GetClientRect(window, &client);
    std::printf("%ld frames, one per simulated second from %04u-%02u-%02u %02u:%02u:%02u, %s %ldx%ld "
                "(surfaces %dx%d), second hand on, date on the dial\n",
                frames, start.wYear, start.wMonth, start.wDay, start.wHour, start.wMinute, start.wSecond,
                fullScreen ? "full screen" : "preview", static_cast<long>(client.right),
                static_cast<long>(client.bottom), saver.state.clocks.at(0).surfaces.surfaceWidth,
                saver.state.clocks.at(0).surfaces.surfaceHeight);
    std::fflush(stdout);

    long dialFrames = 0;
    long captionFrames = 0;
    Memory afterFirstHour{};
    const DWORD began = GetTickCount();
    for (long frame = 0; frame < frames; ++frame) {
        clock.time = clockTimeOf(simulated);
        SendMessageA(window, WM_TIMER, 1, 0);
        if (saver.state.clocks.at(0).surfaces.dialDirty) ++dialFrames;
        if (simulated.wMinute == 7) ++captionFrames;
        UpdateWindow(window);
        if (!pump()) {
            std::printf("the saver ended at frame %ld\n", frame);
            return 1;
        }
        advanceOneSecond(&simulated);
        if (frame + 1 == firstHour) {
            afterFirstHour = measure();
            print("after the first hour:", afterFirstHour);
            std::fflush(stdout);
        }
    }
    const DWORD elapsed = GetTickCount() - began;
    const Memory atEnd = measure();
    print("at the end:", atEnd);
    std::printf("%ld frames in %.1f s (%.2f ms a frame); dial drawn on %ld frames; %ld frames in minute 7%s; "
                "simulated end %04u-%02u-%02u %02u:%02u:%02u\n",
                frames, elapsed / 1000.0, frames ? static_cast<double>(elapsed) / frames : 0.0, dialFrames,
                captionFrames, fullScreen ? " (with the caption)" : " (the preview shows no caption)",
                simulated.wYear, simulated.wMonth, simulated.wDay, simulated.wHour, simulated.wMinute,
                simulated.wSecond);
    const long long objectGrowth = atEnd.liveObjects - afterFirstHour.liveObjects;
    const long long heapGrowth =
        static_cast<long long>(atEnd.heapBusyBytes) - static_cast<long long>(afterFirstHour.heapBusyBytes);
    const long long commitGrowth =
        static_cast<long long>(atEnd.committedBytes) - static_cast<long long>(afterFirstHour.committedBytes);
    std::printf("growth after the first hour: live drawing objects %+lld, heap in use %+lld bytes, committed %+lld "
                "KiB\n",
                objectGrowth, heapGrowth, commitGrowth / 1024);

    DestroyWindow(window);
    if (host) DestroyWindow(host);
    pump();
    return objectGrowth == 0 && heapGrowth <= heapTolerance ? 0 : 1;
}
