// For tests that run the saver window inside the test process: what
// start-up prepares before the window exists, and a look at the quit
// message that closeSaver posts.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "win32/app_win.h"
#include "win32/saver_window_win.h"
#include "win32/scoped_gdi_win.h"
#include "core/settings/saver_settings.h"
#include "win_test_support.h"

// Dispatches what is waiting in this thread's queue; true when a quit
// message was among it.
inline bool takeQuit() {
    MSG msg;
    bool quit = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = true;
        } else {
            DispatchMessageA(&msg);
        }
    }
    return quit;
}

// GDI+ running, the texts and instance start-up keeps, default settings and
// the saver's window class registered, as in the program before its window.
class SaverProcessEnvironment : public testing::Environment {
public:
    void SetUp() override {
        gdiplus = new ScopedGdiplus;
        ASSERT_TRUE(gdiplus->started);
        app.instance = GetModuleHandleA(nullptr);
        std::strcpy(app.windowClassName, "ORLIVANE");
        std::strcpy(app.productName, "Orlivane");
        setDefaultSettings(app.settings);
        ASSERT_NE(registerSaverClass(app.instance), 0);
    }
    void TearDown() override { delete gdiplus; }

private:
    ScopedGdiplus* gdiplus = nullptr;
};
