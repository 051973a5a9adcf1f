// The virtual screen and the monitors as the system reports them, in the
// platform-free form that layoutViewports takes. Physical pixels when the
// process is per-monitor DPI aware, as the saver's manifest makes it.
#pragma once

#include <vector>

#include "core/saver/screen_layout.h"

// SM_XVIRTUALSCREEN, SM_YVIRTUALSCREEN, SM_CXVIRTUALSCREEN, SM_CYVIRTUALSCREEN.
ScreenRect virtualScreenRect();

// EnumDisplayMonitors over the whole virtual screen, in its order, with
// the primary flagged (MONITORINFOF_PRIMARY). Empty when it fails.
std::vector<MonitorInfo> displayMonitors();

// The two together: what the full-screen window lays its clocks out over.
struct DisplayLayout {
    ScreenRect virtualScreen;
    std::vector<MonitorInfo> monitors;
};
DisplayLayout systemDisplayLayout();
