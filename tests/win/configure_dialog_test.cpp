// The configure mode end to end: the built orlivane.scr started with
// /c:<window>, its settings dialog owned by a real window of this test, and
// "OK" pressed through the real input path, as a user would.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win_test_support.h"

namespace {

HWND waitForDialog(DWORD processId, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        HWND found = waitForWindow(processId, "#32770", "Settings of Orlivane", 0);
        if (found && IsWindowVisible(found)) return found;
        pumpMessagesFor(50);
    }
    return nullptr;
}

DWORD readDword(const wchar_t* name) {
    DWORD type = 0;
    const std::vector<BYTE> bytes = readSettingValue(name, &type);
    if (type != REG_DWORD || bytes.size() != 4) return 0xDEADBEEF;
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | DWORD(bytes[3]) << 24;
}

std::wstring readText(const wchar_t* name) {
    DWORD type = 0;
    const std::vector<BYTE> bytes = readSettingValue(name, &type);
    if (type != REG_SZ) return L"(not REG_SZ)";
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
    return text.substr(0, text.find(L'\0'));  // a stored terminator is not part of the text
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
    pumpMessagesFor(100);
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
        pumpMessagesFor(200);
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
    writeSettingDword(L"Show seconds", 7);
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
    pumpMessagesFor(200);
    clickAt(POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2});

    EXPECT_EQ(waitPumping(process, 20000), 0);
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
    pumpMessagesFor(200);
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    EXPECT_EQ(waitPumping(process, 20000), 0);
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, orlivaneKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS) << "nothing saved";
    if (key) RegCloseKey(key);
}

}  // namespace
