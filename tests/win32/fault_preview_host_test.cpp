// The preview's host process dies without closing its window: the display
// control panel crashes, or is ended from the task manager. The saver runs
// in a process of its own as a child window of the dead host's window and
// must still end, within a second, leaving no process behind.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>

#include "win_test_support.h"

namespace {

// Processes whose parent is the given process and whose image is the saver.
int saversStartedBy(DWORD parentId) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID == parentId && lstrcmpiA(entry.szExeFile, "orlivane.scr") == 0) ++count;
    }
    CloseHandle(snapshot);
    return count;
}

struct HostedPreview {
    Process host;
    HANDLE saver = nullptr;
    DWORD saverId = 0;
    HWND child = nullptr;
};

// Starts orlivane-previewhost with the built saver and waits until the
// preview child exists in the host's window.
void startHostedPreview(HostedPreview* preview) {
    const std::string commandLine =
        "\"" + windowsPath(ORLIVANE_PREVIEWHOST_PATH) + "\" --scr \"" + scrPath() + "\" --delay 200";
    preview->host = startProcess(commandLine);
    ASSERT_NE(preview->host.handle, nullptr);
    HWND hostWindow = waitForWindow(preview->host.id, "OrlivanePreviewHost", nullptr, 15000);
    ASSERT_NE(hostWindow, nullptr);
    preview->child = waitForChild(hostWindow, "ORLIVANE", 15000);
    ASSERT_NE(preview->child, nullptr) << "the saver made no preview child";
    GetWindowThreadProcessId(preview->child, &preview->saverId);
    ASSERT_NE(preview->saverId, preview->host.id) << "the preview runs in a process of its own";
    preview->saver = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, preview->saverId);
    ASSERT_NE(preview->saver, nullptr);
}

class FaultPreviewHost : public testing::Test {
protected:
    void SetUp() override { writeInstallKey(L"C:\\windows\\system32"); }
    void TearDown() override {
        // Whatever the outcome, nothing of this test may outlive it.
        if (preview.saver) {
            if (WaitForSingleObject(preview.saver, 0) == WAIT_TIMEOUT) TerminateProcess(preview.saver, 255);
            CloseHandle(preview.saver);
        }
        if (preview.host.handle) waitProcess(preview.host, 0);
    }
    HostedPreview preview;
};

TEST_F(FaultPreviewHost, SaverEndsWithinASecondWhenItsHostIsKilled) {
    startHostedPreview(&preview);
    if (HasFatalFailure()) return;
    Sleep(1200);  // a few frames and a timer tick: the preview is running
    ASSERT_EQ(WaitForSingleObject(preview.saver, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    const DWORD hostId = preview.host.id;
    ASSERT_TRUE(TerminateProcess(preview.host.handle, 9));
    ASSERT_EQ(WaitForSingleObject(preview.host.handle, 5000), WAIT_OBJECT_0);
    const DWORD start = GetTickCount();
    const DWORD waited = WaitForSingleObject(preview.saver, 5000);
    const DWORD elapsed = GetTickCount() - start;
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the saver was still running 5 s after its host died";
    std::printf("saver ended %lu ms after its host was killed\n", static_cast<unsigned long>(elapsed));
    EXPECT_LE(elapsed, 1000u);
    DWORD code = 259;
    GetExitCodeProcess(preview.saver, &code);
    EXPECT_EQ(code, 0u) << "it ends through its own quit message";
    EXPECT_EQ(saversStartedBy(hostId), 0) << "no saver process is left behind";
}

}  // namespace
