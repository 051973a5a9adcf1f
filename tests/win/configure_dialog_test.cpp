// The configure mode end to end: the built orlivane.scr started with
// /c:<window>, its settings dialog owned by a real window of this test, and
// "OK" pressed through the real input path, as a user would.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win_test_support.h"

namespace {

const wchar_t keyPath[] = L"Software\\Corvanta\\Orlivane";

// Pumps this thread's messages while it waits: the dialog's modal loop
// sends its owner (our window) messages and waits for the answers.
void pumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < ms);
}

HWND waitForDialog(DWORD processId, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        HWND found = waitForWindow(processId, "#32770", "Settings of Orlivane", 0);
        if (found && IsWindowVisible(found)) return found;
        pumpFor(50);
    }
    return nullptr;
}

int waitWhilePumping(Process& process, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        if (WaitForSingleObject(process.handle, 0) == WAIT_OBJECT_0) break;
        pumpFor(50);
    }
    return waitProcess(process, 1000);
}

DWORD readDword(const wchar_t* name) {
    HKEY key = nullptr;
    DWORD value = 0xDEADBEEF, size = 4, type = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
    RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return type == REG_DWORD ? value : 0xDEADBEEF;
}

std::wstring readText(const wchar_t* name) {
    HKEY key = nullptr;
    wchar_t text[300] = L"";
    DWORD size = sizeof text - 2, type = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return L"(no key)";
    RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    text[size / 2] = 0;
    return type == REG_SZ ? text : L"(not REG_SZ)";
}

void storeDword(const wchar_t* name, DWORD value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    RegCloseKey(key);
}

// A left click at a point of the screen, through the system's input queue.
void clickAt(POINT point) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(point.x, 65535, width - 1);
        input.mi.dy = MulDiv(point.y, 65535, height - 1);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &inputs[0], sizeof(INPUT));
    pumpFor(100);
    SendInput(2, &inputs[1], sizeof(INPUT));
}

class ConfigureMode : public testing::Test {
protected:
    void SetUp() override {
        writeInstallKey(L"C:\\windows\\system32");
        deleteSettingsKey();
        owner = CreateWindowExA(0, "STATIC", "control panel stand-in", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300,
                                200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        pumpFor(200);
    }
    void TearDown() override {
        if (process.handle) waitProcess(process, 0);
        DestroyWindow(owner);
        deleteSettingsKey();
        writeInstallKey(L"C:\\windows\\system32");
    }
    HWND owner = nullptr;
    Process process;
};

TEST_F(ConfigureMode, TheDialogIsOwnedByTheNamedWindowAndOkThroughTheUiSavesAndEndsWithZero) {
    storeDword(L"Show seconds", 7);
    const unsigned number = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(owner));
    process = startProcess("\"" + scrPath() + "\" /c:" + std::to_string(number));
    ASSERT_NE(process.handle, nullptr);

    HWND dialog = waitForDialog(process.id, 20000);
    ASSERT_NE(dialog, nullptr) << "no settings dialog appeared";
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
    EXPECT_FALSE(IsWindowEnabled(owner)) << "the dialog is modal to its owner";
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1025, BM_GETCHECK, 0, 0), BST_CHECKED) << "stored 7 shows as Full back";

    HWND ok = GetDlgItem(dialog, IDOK);
    ASSERT_NE(ok, nullptr);
    RECT area;
    GetWindowRect(ok, &area);
    SetForegroundWindow(dialog);
    pumpFor(200);
    clickAt(POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2});

    EXPECT_EQ(waitWhilePumping(process, 20000), 0);
    EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner is enabled again";
    EXPECT_EQ(readDword(L"Color of markers"), 13158600u);
    EXPECT_EQ(readDword(L"Show seconds"), 2u);
    EXPECT_EQ(readDword(L"Show logo"), 2u);
    EXPECT_EQ(readText(L"Name of font"), L"Goodfish");
    EXPECT_EQ(readText(L"Logo text"), L"QUARTZ");
}

TEST_F(ConfigureMode, EscapeThroughTheKeyboardSavesNothingAndEndsWithZero) {
    const unsigned number = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(owner));
    process = startProcess("\"" + scrPath() + "\" /c:" + std::to_string(number));
    ASSERT_NE(process.handle, nullptr);
    HWND dialog = waitForDialog(process.id, 20000);
    ASSERT_NE(dialog, nullptr);
    SetForegroundWindow(dialog);
    pumpFor(200);
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    EXPECT_EQ(waitWhilePumping(process, 20000), 0);
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key), ERROR_SUCCESS) << "nothing saved";
    if (key) RegCloseKey(key);
}

}  // namespace
