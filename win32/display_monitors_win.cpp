#include "win32/display_monitors_win.h"

#include <windows.h>

namespace {

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT rect, LPARAM list) {
    MONITORINFO info;
    info.cbSize = sizeof info;
    info.dwFlags = 0;
    // Without the flags the monitor still counts; it is just not primary.
    if (!GetMonitorInfoW(monitor, &info)) info.dwFlags = 0;
    reinterpret_cast<std::vector<MonitorInfo>*>(list)->push_back(
        MonitorInfo{ScreenRect{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top},
                    (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    return TRUE;
}

}  // namespace

ScreenRect virtualScreenRect() {
    return ScreenRect{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                      GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::vector<MonitorInfo> displayMonitors() {
    std::vector<MonitorInfo> monitors;
    if (!EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&monitors))) monitors.clear();
    return monitors;
}

DisplayLayout systemDisplayLayout() { return DisplayLayout{virtualScreenRect(), displayMonitors()}; }
