// The configure mode end to end: the built orlivane.scr started as Windows
// starts it for the settings (no argument, /c, /c:<window>), the owner of
// its dialog, one dialog per session, and "OK" pressed through the real
// input path, as a user would.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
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

// Every settings dialog of Orlivane on the screen, of any process.
BOOL CALLBACK countSettingsDialog(HWND window, LPARAM count) {
    char className[64] = "", caption[64] = "";
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, caption, sizeof caption);
    if (lstrcmpA(className, "#32770") == 0 && lstrcmpA(caption, "Settings of Orlivane") == 0 &&
        IsWindowVisible(window))
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int settingsDialogsShown() {
    int count = 0;
    EnumWindows(countSettingsDialog, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Brings a window of this test to the foreground; Wine hands the
// activation over through the X server, so it may take a few rounds.
bool makeForeground(HWND window) {
    for (int i = 0; i < 40; ++i) {
        SetForegroundWindow(window);
        pumpMessagesFor(50);
        if (GetForegroundWindow() == window) return true;
    }
    return false;
}

// Whether the window becomes the foreground one within two seconds.
bool becomesForeground(HWND window) {
    for (int i = 0; i < 40 && GetForegroundWindow() != window; ++i) pumpMessagesFor(50);
    return GetForegroundWindow() == window;
}

// A handle as the command line writes it: its 32 bits as an unsigned number.
int64_t numberOf(HWND window) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)); }

// A window number that names no window: a window of ours, destroyed.
int64_t deadWindowNumber() {
    HWND window = CreateWindowExA(0, "STATIC", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    const int64_t number = numberOf(window);
    DestroyWindow(window);
    return number;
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
    // Starts the saver with these arguments and waits for its dialog.
    HWND startDialog(const std::string& arguments) {
        process = startProcess("\"" + scrPath() + "\"" + (arguments.empty() ? "" : " " + arguments));
        if (!process.handle) return nullptr;
        return waitForDialog(process.id, 20000);
    }
    // Cancels the dialog and expects the process to end with 0.
    void cancel(HWND dialog) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(waitPumping(process, 20000), 0);
        process = Process{};
    }
    HWND owner = nullptr;
    Process process;
};

TEST_F(ConfigureMode, TheDialogIsOwnedByTheNamedWindowAndOkThroughTheUiSavesAndEndsWithZero) {
    writeSettingDword(L"Show seconds", 7);
    HWND dialog = startDialog("/c:" + std::to_string(numberOf(owner)));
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
    HWND dialog = startDialog("/c:" + std::to_string(numberOf(owner)));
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

// Explorer's "Configure" starts the saver without an argument; /c alone, a
// number in the next token and the number 0 name no window either. Each
// makes the dialog modal to the window in the foreground.
TEST_F(ConfigureMode, WithoutAWindowNumberTheForegroundWindowOwnsTheDialog) {
    for (const char* arguments : {"", "/c", "/C", "/c 5678", "/c:0", "-c:4294967296"}) {
        ASSERT_TRUE(makeForeground(owner));
        HWND dialog = startDialog(arguments);
        ASSERT_NE(dialog, nullptr) << "[" << arguments << "] showed no dialog";
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner) << arguments;
        EXPECT_FALSE(IsWindowEnabled(owner)) << arguments;
        cancel(dialog);
        EXPECT_TRUE(IsWindowEnabled(owner)) << arguments;
    }
}

// The number is read as 64 bits of which the low 32 are the handle, so the
// same window written as a 64-bit number or below zero is still the owner.
TEST_F(ConfigureMode, TheLow32BitsOfTheNumberNameTheOwner) {
    const int64_t number = numberOf(owner);
    for (int64_t written : {number + 4294967296LL, number - 4294967296LL, number + 7 * 4294967296LL}) {
        HWND dialog = startDialog("/c:" + std::to_string(written));
        ASSERT_NE(dialog, nullptr) << written;
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner) << written;
        cancel(dialog);
    }
}

// A number that names no window (a closed control panel, a typo) still
// shows the settings, without an owner.
TEST_F(ConfigureMode, ANumberThatNamesNoWindowShowsTheDialogWithoutOwner) {
    for (int64_t number : {deadWindowNumber(), int64_t{4294967295}, int64_t{123456789}}) {
        ASSERT_FALSE(IsWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(number)))));
        HWND dialog = startDialog("/c:" + std::to_string(number));
        ASSERT_NE(dialog, nullptr) << number;
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), nullptr) << number;
        EXPECT_TRUE(IsWindowEnabled(owner));
        cancel(dialog);
    }
}

struct OwnedDialogSearch {
    DWORD processId;
    HWND owner;
    HWND found;
};

BOOL CALLBACK matchOwnedDialog(HWND window, LPARAM parameter) {
    OwnedDialogSearch& search = *reinterpret_cast<OwnedDialogSearch*>(parameter);
    DWORD id = 0;
    char className[16] = "";
    GetWindowThreadProcessId(window, &id);
    GetClassNameA(window, className, sizeof className);
    if (id != search.processId || lstrcmpA(className, "#32770") != 0 || GetWindow(window, GW_OWNER) != search.owner ||
        !IsWindowVisible(window))
        return TRUE;
    search.found = window;
    return FALSE;
}

// A dialog window of the process that the given window owns, within the time.
HWND waitForOwnedDialog(DWORD processId, HWND ownerWindow, DWORD timeoutMs) {
    OwnedDialogSearch search{processId, ownerWindow, nullptr};
    const DWORD start = GetTickCount();
    while (!search.found && GetTickCount() - start < timeoutMs) {
        EnumWindows(matchOwnedDialog, reinterpret_cast<LPARAM>(&search));
        if (!search.found) pumpMessagesFor(50);
    }
    return search.found;
}

// The colour button opens the system's colour dialog over the settings:
// the saver loads the common dialogs only when they are first asked for,
// and cancelling the colour changes nothing that is saved.
TEST_F(ConfigureMode, TheColourButtonOpensTheSystemColourDialogOverTheSettings) {
    const int markersColorButton = 1043;  // IDC_MARKERS_COLOR
    HWND dialog = startDialog("/c:" + std::to_string(numberOf(owner)));
    ASSERT_NE(dialog, nullptr);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(markersColorButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, markersColorButton)));
    HWND colours = waitForOwnedDialog(process.id, dialog, 20000);
    ASSERT_NE(colours, nullptr) << "no colour dialog appeared over the settings";
    EXPECT_FALSE(IsWindowEnabled(dialog)) << "the colour dialog is modal to the settings";
    PostMessageA(colours, WM_COMMAND, IDCANCEL, 0);
    for (int i = 0; i < 100 && IsWindow(colours); ++i) pumpMessagesFor(50);
    EXPECT_FALSE(IsWindow(colours));
    cancel(dialog);
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, orlivaneKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS) << "nothing saved";
    if (key) RegCloseKey(key);
}

// A second start while the dialog is open brings that dialog to the front
// and ends, instead of opening another whose "OK" would overwrite the
// first one's choice.
TEST_F(ConfigureMode, ASecondStartBringsTheOpenDialogToTheFront) {
    HWND dialog = startDialog("/c:" + std::to_string(numberOf(owner)));
    ASSERT_NE(dialog, nullptr);
    Process first = process;
    HWND other = CreateWindowExA(0, "STATIC", "some other window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 10, 200,
                                 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    for (const char* arguments : {"/c", "", "/c:4294967295"}) {
        ASSERT_TRUE(makeForeground(other));
        Process second = startProcess("\"" + scrPath() + "\" " + arguments);
        ASSERT_NE(second.handle, nullptr);
        EXPECT_EQ(waitPumping(second, 20000), 0) << arguments;
        EXPECT_TRUE(becomesForeground(dialog)) << arguments;
        EXPECT_EQ(settingsDialogsShown(), 1) << arguments;
    }
    DestroyWindow(other);
    process = first;
    cancel(dialog);

    // Once it is closed, the next start shows a dialog of its own again.
    HWND next = startDialog("/c");
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, dialog);
    cancel(next);
}

}  // namespace
