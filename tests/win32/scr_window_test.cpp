// The built orlivane.scr in its window modes, as separate processes: the
// full-screen window and the system's "saver running" flag, and the preview
// inside a window of this test that ends when that window is destroyed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win_test_support.h"

namespace {

// Asked from a fresh process each time: Wine keeps a process's first answer.
bool saverRunningFlag() { return runProcess("\"" + windowsPath(SPI_PROBE_PATH) + "\"", 15000) == 1; }

bool saverRunningFlagWithin(DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!saverRunningFlag()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(100);
    }
    return true;
}

// A process that ends at any moment of the wait cannot be running after it.
bool stillRunningAfter(const Process& process, DWORD ms) {
    pumpMessagesFor(ms);
    return WaitForSingleObject(process.handle, 0) == WAIT_TIMEOUT;
}

class ScrWindow : public testing::Test {
protected:
    void SetUp() override { writeInstallKey(L"C:\\windows\\system32"); }
    std::string scr(const std::string& arguments) { return "\"" + scrPath() + "\" " + arguments; }
};

TEST_F(ScrWindow, FullScreenSetsTheRunningFlagAndEndsOnAKey) {
    ASSERT_FALSE(saverRunningFlag());
    Process saver = startProcess(scr("/s"));
    ASSERT_NE(saver.handle, nullptr);
    HWND window = waitForWindow(saver.id, "ORLIVANE", "Orlivane", 15000);
    ASSERT_NE(window, nullptr);
    // The flag is set after the first paint, just before the loop; the first
    // paint draws the whole dial, which takes a while on a loaded machine.
    EXPECT_TRUE(saverRunningFlagWithin(10000));
    // System commands other than monitor power are swallowed.
    PostMessageA(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageA(window, WM_KEYUP, VK_SPACE, 0);
    Sleep(300);
    EXPECT_TRUE(IsWindow(window)) << "still running after key-up and system commands";
    PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(waitProcess(saver, 10000), 0);
    EXPECT_FALSE(saverRunningFlag()) << "cleared when the loop has ended";
}

TEST_F(ScrWindow, PreviewLivesInsideTheNamedWindowAndEndsWithIt) {
    registerTestClass("ScrWindowTestHost", DefWindowProcA);
    HWND host = CreateWindowExA(0, "ScrWindowTestHost", "preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200,
                                170, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(host, nullptr);
    const std::string arguments = "/p " + std::to_string(reinterpret_cast<uintptr_t>(host));
    Process saver = startProcess(scr(arguments));
    ASSERT_NE(saver.handle, nullptr);
    HWND child = waitForChild(host, "ORLIVANE", 15000);
    ASSERT_NE(child, nullptr);
    RECT hostClient, childRect;
    GetClientRect(host, &hostClient);
    GetClientRect(child, &childRect);
    EXPECT_EQ(childRect.right, hostClient.right);
    EXPECT_EQ(childRect.bottom, hostClient.bottom);
    EXPECT_FALSE(saverRunningFlag()) << "the preview never tells the system that a saver runs";
    PostMessageA(child, WM_KEYDOWN, VK_SPACE, 0);
    PostMessageA(child, WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(stillRunningAfter(saver, 700)) << "input does not end the preview";
    DWORD elapsed = 0;
    DestroyWindow(host);
    EXPECT_EQ(waitPumping(saver, 5000, &elapsed), 0);
    EXPECT_LE(elapsed, 1000u) << "the preview ends within a second of its parent";
}

}  // namespace
