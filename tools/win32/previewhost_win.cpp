// orlivane-previewhost: what the display control panel does for a screen
// saver's preview. It makes a top-level window whose client area is the
// preview size, starts "<saver> /p <client window number>", and can save
// what the preview shows, resize itself, and destroy itself while timing how
// long the saver takes to end.
//
//   orlivane-previewhost [--scr PATH] [--size WxH] [--shot FILE.bmp]
//                        [--delay MS] [--resize WxH] [--close-after MS]
//                        [--timeout MS]
//
// Without --close-after it runs until its window is closed. Prints one line
// per event ("started pid N", "preview child WxH", "shot FILE", "saver
// ended after N ms, exit code C") and ends with 0 when the saver ended within --timeout (default
// 1000 ms) of the host's window going away, 1 otherwise, 2 on bad usage.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/win32/snapshot_image_win.h"

namespace {

struct Options {
    std::string scr;
    int width = 152;
    int height = 112;
    std::string shot;
    int delayMs = 1500;
    int resizeWidth = 0;
    int resizeHeight = 0;
    int closeAfterMs = -1;
    int timeoutMs = 1000;
};

bool parseSize(const char* text, int* width, int* height) {
    return std::sscanf(text, "%dx%d", width, height) == 2 && *width >= 0 && *height >= 0;
}

std::string defaultScr() {
    // orlivane.scr sits one folder up from tools/ in a build tree.
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    size_t slash = s.find_last_of('\\');
    if (slash != std::string::npos) s.resize(slash);
    slash = s.find_last_of('\\');
    if (slash != std::string::npos) s.resize(slash);
    return s + "\\orlivane.scr";
}

bool parseOptions(int argc, char** argv, Options* o) {
    o->scr = defaultScr();
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return false;
        if (!std::strcmp(a, "--scr")) o->scr = v;
        else if (!std::strcmp(a, "--size")) { if (!parseSize(v, &o->width, &o->height)) return false; }
        else if (!std::strcmp(a, "--shot")) o->shot = v;
        else if (!std::strcmp(a, "--delay")) o->delayMs = std::atoi(v);
        else if (!std::strcmp(a, "--resize")) { if (!parseSize(v, &o->resizeWidth, &o->resizeHeight)) return false; }
        else if (!std::strcmp(a, "--close-after")) o->closeAfterMs = std::atoi(v);
        else if (!std::strcmp(a, "--timeout")) o->timeoutMs = std::atoi(v);
        else return false;
        ++i;
    }
    return true;
}

// Saves the host's client area as it is on the screen (the saver's child
// window included) as a 24-bit BMP. Under Wine a child window of another
// process is not shown, so there the picture is the host's background.
bool saveClientArea(HWND window, const std::string& file) {
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    const int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0) return false;

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
    const FrameImage image = readImage(memory, w, h);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    wchar_t path[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, path, MAX_PATH)) return false;
    return saveBmp(image, path);
}

LRESULT CALLBACK hostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void pumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < ms) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, &o)) {
        std::fprintf(stderr, "usage: orlivane-previewhost [--scr PATH] [--size WxH] [--shot FILE.bmp] [--delay MS] "
                             "[--resize WxH] [--close-after MS] [--timeout MS]\n");
        return 2;
    }
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = hostProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = "OrlivanePreviewHost";
    RegisterClassA(&windowClass);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame = {0, 0, o.width, o.height};
    AdjustWindowRect(&frame, style, FALSE);
    HWND host = CreateWindowExA(0, windowClass.lpszClassName, "Orlivane preview", style | WS_VISIBLE, 40, 40,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
    if (!host) return 1;
    pumpFor(100);

    char commandLine[MAX_PATH + 64];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\" /p %lu", o.scr.c_str(),
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(host)));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION saver = {};
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &saver)) {
        std::printf("could not start %s\n", o.scr.c_str());
        return 1;
    }
    CloseHandle(saver.hThread);
    std::printf("started pid %lu: %s\n", static_cast<unsigned long>(saver.dwProcessId), commandLine);
    std::fflush(stdout);

    pumpFor(static_cast<DWORD>(o.delayMs));
    if (o.resizeWidth > 0) {
        RECT resized = {0, 0, o.resizeWidth, o.resizeHeight};
        AdjustWindowRect(&resized, style, FALSE);
        SetWindowPos(host, nullptr, 0, 0, resized.right - resized.left, resized.bottom - resized.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        pumpFor(static_cast<DWORD>(o.delayMs));
    }
    if (HWND child = FindWindowExA(host, nullptr, nullptr, nullptr)) {
        RECT r;
        GetClientRect(child, &r);
        std::printf("preview child %ldx%ld\n", static_cast<long>(r.right), static_cast<long>(r.bottom));
    } else {
        std::printf("no preview child\n");
    }
    std::fflush(stdout);
    if (!o.shot.empty()) {
        std::printf(saveClientArea(host, o.shot) ? "shot %s\n" : "could not save %s\n", o.shot.c_str());
        std::fflush(stdout);
    }

    if (o.closeAfterMs >= 0) {
        pumpFor(static_cast<DWORD>(o.closeAfterMs));
        DestroyWindow(host);
    } else {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    const DWORD start = GetTickCount();
    const DWORD waited = WaitForSingleObject(saver.hProcess, static_cast<DWORD>(o.timeoutMs) + 4000);
    const DWORD elapsed = GetTickCount() - start;
    DWORD code = 259;
    GetExitCodeProcess(saver.hProcess, &code);
    if (waited != WAIT_OBJECT_0) {
        std::printf("saver still running after %lu ms; killed\n", static_cast<unsigned long>(elapsed));
        TerminateProcess(saver.hProcess, 255);
        CloseHandle(saver.hProcess);
        return 1;
    }
    std::printf("saver ended after %lu ms, exit code %lu\n", static_cast<unsigned long>(elapsed),
                static_cast<unsigned long>(code));
    CloseHandle(saver.hProcess);
    return elapsed <= static_cast<DWORD>(o.timeoutMs) ? 0 : 1;
}
