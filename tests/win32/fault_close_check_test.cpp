// Close requests that arrive while a close is being verified. The system's
// password dialog runs a modal loop nested inside our WM_CLOSE handling, and
// it deactivates the saver as it appears; keys, clicks, a suspend, timer
// ticks and paints may come in meanwhile. None of those may start a second
// check or end the saver; only the answer of the one check counts.
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include "saver_test_support.h"

#include <cstring>
#include <memory>
#include <vector>

#include "win32/app_win.h"
#include "core/saver/password_rules.h"
#include "win32/password_win.h"
#include "win32/saver_window_win.h"
#include "win32/surfaces_win.h"
#include "core/settings/saver_settings.h"

namespace {

HWND saverWindow = nullptr;
SaverWindow* saver = nullptr;
bool insideCheck = false;
std::vector<WPARAM> deactivationsDuringCheck;

LRESULT CALLBACK recordingDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (insideCheck && (message == WM_ACTIVATE || message == WM_NCACTIVATE) && LOWORD(wParam) == 0)
        deactivationsDuringCheck.push_back(message);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The password services of the Windows 95 family with a password set; the
// check itself behaves like the system's dialog.
class ReentrantPasswordCheck final : public PasswordCheckPlatform {
public:
    int32_t answer = 0;
    int calls = 0;
    bool quitDuringCheck = false;
    bool verifyingDuringCheck = false;

    uint32_t platformId() override { return windows95Family; }
    bool openDesktopKey() override { return true; }
    bool readUsePassword(uint32_t* value) override {
        *value = 1;
        return true;
    }
    void closeDesktopKey() override {}
    bool loadCheckLibrary() override { return true; }
    bool findCheckEntry() override { return true; }
    void freeCheckLibrary() override {}

    int32_t callCheck() override {
        ++calls;
        insideCheck = true;
        verifyingDuringCheck = saver->state.verifyingPassword;
        // The dialog appears and takes the activation.
        HWND dialog = CreateWindowExA(WS_EX_TOPMOST, "FaultPasswordDialog", "Password", WS_POPUP | WS_VISIBLE, 100,
                                      100, 200, 100, nullptr, nullptr, app.instance, nullptr);
        SetActiveWindow(dialog);
        SetForegroundWindow(dialog);
        // Input and system requests reach the saver while it waits.
        SendMessageA(saverWindow, WM_CLOSE, 0, 0);
        SendMessageA(saverWindow, WM_KEYDOWN, VK_SPACE, 0);
        SendMessageA(saverWindow, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
        SendMessageA(saverWindow, WM_ACTIVATEAPP, FALSE, 0);
        PostMessageA(saverWindow, WM_CLOSE, 0, 0);
        PostMessageA(saverWindow, WM_LBUTTONDOWN, 0, 0);
        PostMessageA(saverWindow, WM_TIMER, 1, 0);
        InvalidateRect(saverWindow, nullptr, FALSE);
        // The dialog's modal loop.
        const DWORD start = GetTickCount();
        MSG msg;
        while (GetTickCount() - start < 300) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    quitDuringCheck = true;
                    continue;
                }
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(10);
        }
        DestroyWindow(dialog);
        insideCheck = false;
        return answer;
    }
};

int closeThroughCheck(SaverWindow& checked) {
    ReentrantPasswordCheck& platform = *static_cast<ReentrantPasswordCheck*>(checked.closeContext);
    return decideCloseWithPassword(checked.state.saverMode, platform, &checked.state.verifyingPassword);
}

class Environment : public SaverProcessEnvironment {
public:
    void SetUp() override {
        SaverProcessEnvironment::SetUp();
        registerTestClass("FaultPasswordDialog", dialogProc);
    }
};
testing::Environment* const environment = testing::AddGlobalTestEnvironment(new Environment);

class FaultCloseCheck : public testing::Test {
protected:
    void SetUp() override {
        deactivationsDuringCheck.clear();
        SaverWindowSetup setup;
        setup.mode = SaverMode::FullScreen;
        setup.settings = &app.settings;
        setup.closeCheck = closeThroughCheck;
        setup.closeContext = &check;
        setup.defaultProc = recordingDefault;
        owned = std::make_unique<SaverWindow>(setup);
        saver = owned.get();
        saverWindow = createSaverWindow(*saver, app.instance, SW_SHOWNORMAL);
        ASSERT_NE(saverWindow, nullptr);
        ASSERT_EQ(saverWindow, FindWindowA("ORLIVANE", "Orlivane"));
        SetForegroundWindow(saverWindow);
        takeQuit();
    }
    void TearDown() override {
        if (IsWindow(saverWindow)) DestroyWindow(saverWindow);
        takeQuit();
        saver = nullptr;
        owned.reset();
    }
    // What a frame surface of the saver holds: null once it was released.
    static CanvasSurface* frameSurface() { return saver->state.clocks.at(0).surfaces.frameSurface; }
    ReentrantPasswordCheck check;
    std::unique_ptr<SaverWindow> owned;
};

TEST_F(FaultCloseCheck, ARefusedPasswordWithCloseRequestsDuringTheCheckKeepsTheSaver) {
    check.answer = 0;
    SendMessageA(saverWindow, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(check.calls, 1) << "the requests during the check started no second one";
    EXPECT_TRUE(check.verifyingDuringCheck);
    EXPECT_FALSE(deactivationsDuringCheck.empty()) << "the dialog did deactivate the saver during the check";
    EXPECT_FALSE(check.quitDuringCheck);
    EXPECT_FALSE(takeQuit()) << "the saver stays";
    EXPECT_FALSE(saver->state.verifyingPassword);
    EXPECT_TRUE(IsWindow(saverWindow));
    EXPECT_NE(frameSurface(), nullptr) << "the surfaces are intact";

    // The next request asks again, once, and this time the answer is yes.
    check.answer = 1;
    SendMessageA(saverWindow, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(check.calls, 2);
    EXPECT_TRUE(takeQuit());
    EXPECT_EQ(frameSurface(), nullptr);
}

TEST_F(FaultCloseCheck, AnAcceptedPasswordEndsTheSaverOnceAfterTheCheck) {
    check.answer = 1;
    SendMessageA(saverWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(check.calls, 1);
    EXPECT_FALSE(check.quitDuringCheck) << "no request during the check ended the saver early";
    EXPECT_TRUE(takeQuit());
    EXPECT_FALSE(saver->state.verifyingPassword);
    EXPECT_EQ(frameSurface(), nullptr);
}

}  // namespace
