// The password hooks inside one process, against the project's stand-ins
// for PASSWORD.CPL and MPR.DLL. Started by password_verify_test and
// password_change_test, which make Wine present this executable as
// Windows 98 or as NT and pick the suites that fit; each suite checks first
// that the platform is the one it needs. Longer than most test files: the
// suites of both starters live in this one child, with the stand-ins'
// records and the fixtures they share.
#include <windows.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "win32/app_win.h"
#include "win32/password_win.h"
#include "win32/saver_window_win.h"
#include "password_double_record.h"
#include "win32/scoped_gdi_win.h"
#include "win32/surfaces_win.h"
#include "core/settings/saver_settings.h"
#include "win_test_support.h"

namespace {

// The saver of the running test, for the probe window that looks at it.
SaverWindow* currentSaver = nullptr;

// Path under HKEY_CURRENT_USER. UsePasswordValue opens it to read or delete the value and creates
// it when a test has to write one.
const char desktopKey[] = "Control Panel\\Desktop";
const char usePasswordValue[] = "ScreenSaveUsePassword";

// The size field has to be filled in before GetVersionExA accepts the structure. If the call
// failed, the zeroed structure would give 0, which is neither of the two platform ids the fixtures
// ask for, so SetUp would stop the test.
DWORD reportedPlatformId() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    return version.dwPlatformId;
}

// Each set of doubles has its own folder under the build's doubles path. The name picks one:
// "answering", "no-entry" or "none".
std::string doublesFolder(const char* name) {
    return windowsPath(std::string(ORLIVANE_PASSWORD_DOUBLES) + "/" + name);
}

// The "ScreenSaveUsePassword" value of the current user, put back as it was.
class UsePasswordValue {
public:
    // Reads the value with its type before a test changes it. If the key or the value is missing,
    // existed stays false and the destructor deletes whatever the test left behind.
    UsePasswordValue() {
        HKEY key = nullptr;
        if (RegOpenKeyA(HKEY_CURRENT_USER, desktopKey, &key) != ERROR_SUCCESS) return;
        original.resize(64);
        DWORD size = static_cast<DWORD>(original.size());
        existed = RegQueryValueExA(key, usePasswordValue, nullptr, &originalType, original.data(), &size) ==
                  ERROR_SUCCESS;
        // The query has put the number of bytes read into size. Cutting the buffer to that length
        // lets the destructor write back exactly what was there, not all 64 bytes.
        original.resize(existed ? size : 0);
        RegCloseKey(key);
    }
    // The type is restored along with the bytes, because the tests overwrite the value as
    // REG_DWORD, REG_BINARY and REG_SZ.
    ~UsePasswordValue() {
        if (existed) {
            set(originalType, original.data(), static_cast<DWORD>(original.size()));
        } else {
            remove();
        }
    }
    // Static, so a test can write without reaching for the fixture's saved copy. A failed
    // ASSERT_EQ returns from this function only; the calling test is marked as failed but runs on.
    static void set(DWORD type, const void* bytes, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, desktopKey, &key), ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(key, usePasswordValue, 0, type, static_cast<const BYTE*>(bytes), size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void setNumber(DWORD value) { set(REG_DWORD, &value, sizeof value); }
    // A missing key or value is no error here, since the value is then already absent.
    static void remove() {
        HKEY key = nullptr;
        if (RegOpenKeyA(HKEY_CURRENT_USER, desktopKey, &key) != ERROR_SUCCESS) return;
        RegDeleteValueA(key, usePasswordValue);
        RegCloseKey(key);
    }

private:
    bool existed = false;
    DWORD originalType = 0;
    std::vector<BYTE> original;
};

// The record the doubles write into, fresh for every test.
class DoubleRecord {
public:
    // The mapping is backed by the paging file and found by its name, which is how a double can
    // reach the same memory. If the name already exists, the existing mapping is opened with its
    // old contents, so the record is cleared explicitly.
    DoubleRecord() {
        mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(PasswordDoubleRecord),
                                     PASSWORD_DOUBLE_RECORD_NAME);
        if (mapping) {
            record = static_cast<PasswordDoubleRecord*>(
                MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(PasswordDoubleRecord)));
        }
        if (record) std::memset(record, 0, sizeof *record);
    }
    // Either step of the constructor may have failed, so both are tested before they are undone.
    ~DoubleRecord() {
        if (record) UnmapViewOfFile(record);
        if (mapping) CloseHandle(mapping);
    }
    // Does not check for null. The fixtures assert ready() in SetUp before a test body uses the
    // record.
    PasswordDoubleRecord* operator->() { return record; }
    bool ready() const { return record != nullptr; }

private:
    HANDLE mapping = nullptr;
    PasswordDoubleRecord* record = nullptr;
};

// Common ground of the suites that call verifyPasswordOnClose. A derived class only names the
// platform it needs. Members are destroyed in reverse order: first the saver, then the record, and
// last savedValue, which puts the registry value back once nothing of the test is left.
class PasswordHookTest : public testing::Test {
protected:
    virtual DWORD neededPlatformId() const = 0;
    void SetUp() override {
        // Comes first, because on the wrong platform the expectations of the suite would not
        // apply. A failure leaves SetUp at once with saver still null, so a derived SetUp has to
        // test HasFatalFailure before it goes on.
        ASSERT_EQ(reportedPlatformId(), neededPlatformId())
            << "the parent test sets HKCU\\Software\\Wine\\AppDefaults\\password_check_child.exe Version";
        ASSERT_TRUE(record.ready());
        lstrcpyA(app.productName, "Orlivane");
        // A full-screen saver has no parent window.
        SaverWindowSetup setup;
        setup.mode = SaverMode::FullScreen;
        setup.settings = &app.settings;
        saver = std::make_unique<SaverWindow>(setup);
        // A borrowed pointer: the fixture's unique_ptr owns the saver, and TearDown clears this
        // one before the fixture is destroyed.
        currentSaver = saver.get();
        useDoubles("answering");
    }
    void TearDown() override {
        // Null restores the default DLL search order, so the folder of one test does not carry
        // over to the next.
        SetDllDirectoryA(nullptr);
        currentSaver = nullptr;
    }
    bool verifyingPassword() const { return saver->state.verifyingPassword; }

    // The folder searched for PASSWORD.CPL and MPR.DLL after this
    // executable's own folder, which holds neither.
    void useDoubles(const char* folder) { ASSERT_TRUE(SetDllDirectoryA(doublesFolder(folder).c_str())); }

    UsePasswordValue savedValue;
    DoubleRecord record;
    std::unique_ptr<SaverWindow> saver;
};

// VER_PLATFORM_WIN32_WINDOWS is what Windows 95 and 98 report. In this suite the password value is
// expected to be looked at on close.
class Windows95Family : public PasswordHookTest {
    DWORD neededPlatformId() const override { return VER_PLATFORM_WIN32_WINDOWS; }
};

// On NT the tests expect a close to be granted whatever the password value says.
class NtFamily : public PasswordHookTest {
    DWORD neededPlatformId() const override { return VER_PLATFORM_WIN32_NT; }
};

TEST_F(Windows95Family, WithoutAPasswordTheSaverClosesAndNoLibraryIsLoaded) {
    // The bytes are not zero, so only the length can make this case count as "no password".
    const BYTE eightBytes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    const BYTE zeroBytes[4] = {0, 0, 0, 0};
    struct Case {
        const char* what;
        DWORD type;
        const void* bytes;
        DWORD size;  // 0 with null bytes: the value is removed
    };
    const DWORD zero = 0;
    const Case cases[] = {
        {"value absent", REG_NONE, nullptr, 0},
        {"number 0", REG_DWORD, &zero, sizeof zero},
        {"four zero bytes of binary", REG_BINARY, zeroBytes, sizeof zeroBytes},
        {"more than 4 bytes", REG_BINARY, eightBytes, sizeof eightBytes},
    };
    record->checkAnswer = 0;  // would keep the saver, were it asked
    for (const Case& c : cases) {
        if (c.bytes) {
            UsePasswordValue::set(c.type, c.bytes, c.size);
        } else {
            UsePasswordValue::remove();
        }
        // A nonzero result lets the saver close; 0 keeps it running.
        EXPECT_NE(verifyPasswordOnClose(*saver), 0) << c.what;
        EXPECT_FALSE(verifyingPassword()) << c.what;
        EXPECT_EQ(record->checkAttaches, 0) << c.what;
        EXPECT_EQ(record->checkCalls, 0) << c.what;
        // GetModuleHandleA finds only libraries loaded in this process and does not load one, so
        // null shows that none was left behind.
        EXPECT_EQ(GetModuleHandleA("PASSWORD.CPL"), nullptr) << c.what;
    }
}

// Runs 4 stored values against 3 answers, 12 checks in all. Each must load the library, call it
// once and release it, so calls, attaches and detaches all end at 12.
TEST_F(Windows95Family, ThePasswordCheckDecidesAndIsReleasedAfterwards) {
    // Stored with its terminating zero: two bytes, 0x31 and 0x00. This value is shorter than a
    // DWORD and still has to count as set.
    const char text[] = "1";
    const BYTE binaryOne[4] = {1, 0, 0, 0};
    const DWORD one = 1;
    // Negative when read as a signed number and zero in its low bytes, so a test for "greater than
    // 0" or for the lowest byte alone would miss it.
    const DWORD highBit = 0x80000000u;
    struct Case {
        const char* what;
        DWORD type;
        const void* bytes;
        DWORD size;
    };
    const Case values[] = {
        {"number 1", REG_DWORD, &one, sizeof one},
        {"number 0x80000000", REG_DWORD, &highBit, sizeof highBit},
        {"binary 01 00 00 00", REG_BINARY, binaryOne, sizeof binaryOne},
        {"text \"1\" (its bytes are not 0)", REG_SZ, text, sizeof text},
    };
    // The record is not cleared between the passes, so its counters are compared with this running
    // total.
    LONG calls = 0;
    for (const Case& value : values) {
        UsePasswordValue::set(value.type, value.bytes, value.size);
        // 0 refuses the close. Both 1 and -1 accept it, which shows that any nonzero answer
        // counts, not just TRUE.
        for (LONG answer : {0L, 1L, -1L}) {
            record->checkAnswer = answer;
            const int result = verifyPasswordOnClose(*saver);
            ++calls;
            if (answer == 0) {
                EXPECT_EQ(result, 0) << value.what;
            } else {
                EXPECT_NE(result, 0) << value.what << ", answer " << answer;
            }
            EXPECT_FALSE(verifyingPassword()) << value.what;
            EXPECT_EQ(record->checkCalls, calls) << value.what;
            EXPECT_EQ(record->checkWindow, 0u) << "full screen has no parent window";
            // Equal totals after each pass mean that the load of this pass has already been
            // undone.
            EXPECT_EQ(record->checkDetaches, record->checkAttaches) << value.what;
            EXPECT_EQ(GetModuleHandleA("PASSWORD.CPL"), nullptr) << value.what;
        }
    }
    EXPECT_EQ(record->checkAttaches, calls) << "loaded for each check and released after it";
}

// Two ways for the check to be impossible. With "none" no library is loaded, so 0 attaches are
// expected; with "no-entry" it loads but lacks the function, so 1 attach and 1 detach. In both the
// saver must close, or the user could not get out of it.
TEST_F(Windows95Family, APasswordThatCannotBeCheckedLetsTheSaverClose) {
    UsePasswordValue::setNumber(1);
    struct Case {
        const char* folder;
        LONG attaches;
    };
    for (const Case& c : {Case{"none", 0}, Case{"no-entry", 1}}) {
        useDoubles(c.folder);
        // The expected counts are per case, so both counters start again at 0.
        record->checkAttaches = 0;
        record->checkDetaches = 0;
        EXPECT_NE(verifyPasswordOnClose(*saver), 0) << c.folder;
        EXPECT_FALSE(verifyingPassword()) << c.folder;
        EXPECT_EQ(record->checkAttaches, c.attaches) << c.folder;
        EXPECT_EQ(record->checkDetaches, c.attaches) << c.folder;
        EXPECT_EQ(GetModuleHandleA("PASSWORD.CPL"), nullptr) << c.folder;
    }
}

TEST_F(Windows95Family, ThePreviewNeverAsks) {
    // SetUp built a full-screen saver; only the mode is switched. The password is set and the
    // double would refuse, so a granted close can only come from the mode.
    saver->state.saverMode = SaverMode::Preview;
    UsePasswordValue::setNumber(1);
    record->checkAnswer = 0;
    EXPECT_NE(verifyPasswordOnClose(*saver), 0);
    EXPECT_FALSE(verifyingPassword());
    EXPECT_EQ(record->checkAttaches, 0);
    EXPECT_EQ(record->checkCalls, 0);
}

// A plain window that notes the flag each time a message reaches it.
std::vector<int> flagSeenByProbe;
LRESULT CALLBACK probeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // Stored as an int, so that a set flag can be compared with 1 in the test.
        flagSeenByProbe.push_back(currentSaver->state.verifyingPassword);
        // Answered here, because DefWindowProcA would destroy the window on WM_CLOSE.
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(Windows95Family, TheFlagIsSetWhileTheSystemChecks) {
    registerTestClass("PasswordFlagProbe", probeProc);
    // An assertion that fails inside the helper ends only the helper, so the test has to leave by
    // itself.
    if (HasFatalFailure()) return;
    HWND probe = CreateWindowA("PasswordFlagProbe", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(probe, nullptr);

    UsePasswordValue::setNumber(1);
    record->checkAnswer = 0;
    // The handle travels through the shared record as a number; the double sends its message to
    // this window while the check is running.
    record->windowDuringCheck = reinterpret_cast<uintptr_t>(probe);
    flagSeenByProbe.clear();
    EXPECT_EQ(verifyPasswordOnClose(*saver), 0);
    EXPECT_EQ(record->messageSent, 1);
    // Comparing the whole vector proves two things: exactly one close arrived, and the flag was
    // set at that moment.
    EXPECT_EQ(flagSeenByProbe, std::vector<int>{1});
    EXPECT_FALSE(verifyingPassword());

    // A class cannot be unregistered while one of its windows exists, so the window goes first.
    DestroyWindow(probe);
    UnregisterClassA("PasswordFlagProbe", GetModuleHandleA(nullptr));
}

TEST_F(NtFamily, EveryCloseIsGrantedWithoutAsking) {
    // With a password set and a check that refuses, any look at the
    // registry would end in a refusal.
    UsePasswordValue::setNumber(1);
    record->checkAnswer = 0;
    for (SaverMode mode : {SaverMode::FullScreen, SaverMode::Preview}) {
        saver->state.saverMode = mode;
        EXPECT_NE(verifyPasswordOnClose(*saver), 0);
        EXPECT_FALSE(verifyingPassword());
    }
    EXPECT_EQ(record->checkAttaches, 0);
    EXPECT_EQ(record->checkCalls, 0);
    EXPECT_EQ(GetModuleHandleA("PASSWORD.CPL"), nullptr);
}

// The real full-screen saver window of this process, closed by a key while
// a password is set.
class SaverWindowOnWindows95 : public Windows95Family {
protected:
    void SetUp() override {
        Windows95Family::SetUp();
        if (HasFatalFailure()) return;
        // GDI+ is started before the window is created and, in TearDown, outlives the saver.
        gdiplus = std::make_unique<ScopedGdiplus>();
        ASSERT_TRUE(gdiplus->started);
        app.instance = GetModuleHandleA(nullptr);
        lstrcpyA(app.windowClassName, "ORLIVANE");
        setDefaultSettings(app.settings);
        ASSERT_NE(registerSaverClass(app.instance), 0);

        // Any close request from here on is refused, so the activation
        // traffic of a new window cannot end it before the test starts.
        UsePasswordValue::setNumber(1);
        record->checkAnswer = 0;
        window = createSaverWindow(*saver, app.instance, SW_SHOWNORMAL);
        ASSERT_NE(window, nullptr);
        // Class and title together must find this very window. Another saver window left on the
        // desktop could be found instead and would make the result doubtful.
        ASSERT_EQ(window, FindWindowA("ORLIVANE", "Orlivane"));
        pumpFor(300);
        ASSERT_FALSE(takeQuit()) << "the saver closed before the test began";
        // Closes refused while the window settled may have been counted; the tests count from 0.
        record->checkCalls = 0;
    }
    void TearDown() override {
        // With the value gone, a close request raised while the window is being destroyed no
        // longer leads to a password check.
        UsePasswordValue::remove();
        if (window) DestroyWindow(window);
        // Discards a WM_QUIT left over from the window's end, which the next test would otherwise
        // take for its own.
        takeQuit();
        UnregisterClassA("ORLIVANE", app.instance);
        // The saver goes before GDI+ is shut down, since GDI+ objects must not outlive the
        // shutdown.
        saver.reset();
        gdiplus.reset();
        Windows95Family::TearDown();
    }

    // Dispatches messages for about the given time. The unsigned subtraction stays right when the
    // tick count wraps: from 0xFFFFFFF0 to 0x10 gives 0x20, that is 32 ms. Each message is looked
    // at before it is removed, so that a WM_QUIT stays in the queue.
    static void pumpFor(DWORD milliseconds) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < milliseconds) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
                if (message.message == WM_QUIT) return;  // left for takeQuit
                PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
                DispatchMessageA(&message);
            }
            Sleep(10);
        }
    }
    // Removes the quit message as well as reporting it, so a second call returns false unless
    // another one was posted.
    static bool takeQuit() {
        MSG message;
        bool quit = false;
        while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) quit = true;
        return quit;
    }
    // True when a WM_TIMER of timer 1 reaches the window within the time.
    bool timerTicks(DWORD milliseconds) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < milliseconds) {
            MSG message;
            // The tick is taken out of the queue and not dispatched, so the saver does not act on
            // it. Ticks of other timers are dropped and the wait goes on.
            if (PeekMessageA(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE) && message.wParam == 1) return true;
            Sleep(10);
        }
        return false;
    }
    // Sent, not posted: the window has handled the key, and with it any password check, before the
    // next expectation is read.
    void pressKey() { SendMessageA(window, WM_KEYDOWN, VK_SPACE, 0x00390001); }
    // Checks the traces that an accepted close leaves: a quit message, a destroyed window and
    // released surfaces. The flag must also be down again, or the next close request would be
    // ignored as if a check were still running.
    void expectStillRunning(const char* when) {
        EXPECT_FALSE(takeQuit()) << when;
        EXPECT_TRUE(IsWindow(window)) << when;
        EXPECT_NE(saver->state.clocks.at(0).surfaces.frameSurface, nullptr) << "surfaces released " << when;
        EXPECT_FALSE(verifyingPassword()) << when;
    }

    std::unique_ptr<ScopedGdiplus> gdiplus;
    HWND window = nullptr;
};

TEST_F(SaverWindowOnWindows95, AWrongPasswordKeepsTheSaverAndTheNextKeyAsksAgain) {
    pressKey();
    EXPECT_EQ(record->checkCalls, 1);
    expectStillRunning("after the first refusal");
    // Waits up to 2.5 seconds for a tick: a refused close must leave the animation running, not
    // just the window.
    EXPECT_TRUE(timerTicks(2500)) << "the timer stopped";

    pressKey();
    EXPECT_EQ(record->checkCalls, 2);
    expectStillRunning("after the second refusal");

    // SetUp left the answer at 0, so the first two keys were refused. From here on the double
    // accepts.
    record->checkAnswer = 1;
    pressKey();
    EXPECT_EQ(record->checkCalls, 3);
    EXPECT_TRUE(takeQuit()) << "a right password ends the saver";
    EXPECT_EQ(saver->state.clocks.at(0).surfaces.frameSurface, nullptr) << "the surfaces go with the accepted close";
    EXPECT_FALSE(verifyingPassword());
}

TEST_F(SaverWindowOnWindows95, CloseRequestsDuringTheCheckAreIgnored) {
    // As the system's password dialog does: a close, or the deactivation
    // that its own window causes, arrives while the check runs.
    for (UINT message : {static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_ACTIVATE)}) {
        record->checkCalls = 0;
        record->messageSent = 0;
        // This time the message goes to the saver's own window, so the close request arrives
        // nested inside the check that the key started.
        record->windowDuringCheck = reinterpret_cast<uintptr_t>(window);
        record->messageDuringCheck = message;
        pressKey();
        EXPECT_EQ(record->messageSent, 1) << message;
        // Still 1: the nested request must not open a second check within the first.
        EXPECT_EQ(record->checkCalls, 1) << "a second check started, message " << message;
        expectStillRunning(message == WM_CLOSE ? "after a nested WM_CLOSE" : "after a nested deactivation");
    }
}

// What the message box of a failed change showed, read from inside it.
struct ShownBox {
    int count = 0;
    std::string caption;
    std::string text;
    HWND owner = nullptr;
    HICON icon = nullptr;
};
// A hook procedure gets no pointer of the caller's choosing, so the result and the hook handle are
// globals that the fixture resets.
ShownBox shownBox;
HHOOK boxHook = nullptr;

// The box has static controls for both the icon and the text, so the class name is not enough and
// the style decides. The parameter is the address of the HICON to fill. FALSE ends the enumeration
// at the first match; without one the icon stays null.
BOOL CALLBACK findIcon(HWND child, LPARAM parameter) {
    char className[32] = "";
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") == 0 && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        *reinterpret_cast<HICON*>(parameter) = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        return FALSE;
    }
    return TRUE;
}

// The message box blocks the thread that shows it, so the test cannot answer it from outside. This
// hook runs on the same thread as the box is activated, when its controls already exist; it notes
// what they show and then presses OK.
LRESULT CALLBACK answerBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        char className[32] = "";
        GetClassNameA(box, className, sizeof className);
        // Only dialogs of this thread: under Wine the hook has also seen
        // the dialog of another program running on the same server.
        if (lstrcmpA(className, "#32770") == 0 && GetWindowThreadProcessId(box, nullptr) == GetCurrentThreadId()) {
            char text[512] = "";
            ++shownBox.count;
            GetWindowTextA(box, text, sizeof text);
            shownBox.caption = text;
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the message's static control
            shownBox.text = text;
            shownBox.owner = GetWindow(box, GW_OWNER);
            EnumChildWindows(box, findIcon, reinterpret_cast<LPARAM>(&shownBox.icon));
            // Posted, so that the box closes from its own message loop after the hook has
            // returned, not in the middle of its activation.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(boxHook, code, wParam, lParam);
}

// The change of password: any platform, run with Wine told to prefer a
// native MPR.DLL (or to have none at all, for ChangePasswordWithoutMpr).
class ChangePassword : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(record.ready());
        lstrcpyA(app.productName, "Orlivane");
        shownBox = ShownBox();
        // The hook is limited to this thread. The module handle may be null because the procedure
        // belongs to this process.
        boxHook = SetWindowsHookExA(WH_CBT, answerBox, nullptr, GetCurrentThreadId());
        ASSERT_NE(boxHook, nullptr);
    }
    void TearDown() override {
        UnhookWindowsHookEx(boxHook);
        SetDllDirectoryA(nullptr);
    }
    void useDoubles(const char* folder) { ASSERT_TRUE(SetDllDirectoryA(doublesFolder(folder).c_str())); }
    // No window is created for this number. The test of the successful call expects 4242 to reach
    // the double unchanged.
    HWND someWindow() const { return reinterpret_cast<HWND>(static_cast<uintptr_t>(4242)); }
    // Expects exactly one box since SetUp, with the product name as its caption and no owner
    // window.
    void expectStopBox(const char* text) {
        EXPECT_EQ(shownBox.count, 1);
        EXPECT_EQ(shownBox.caption, "Orlivane");
        EXPECT_EQ(shownBox.text, text);
        EXPECT_EQ(shownBox.owner, nullptr);
        EXPECT_NE(shownBox.icon, nullptr) << "no icon";
        // Handles can be compared directly, because loading a system icon gives the same shared
        // handle each time.
        EXPECT_EQ(shownBox.icon, LoadIconA(nullptr, IDI_HAND)) << "not the stop icon";
    }
    DoubleRecord record;
};

using ChangePasswordWithoutMpr = ChangePassword;

TEST_F(ChangePassword, TheSystemsDialogIsCalledAndTheLibraryReleased) {
    useDoubles("answering");
    // Windows finds an already loaded module by its name before it searches any folder, so the
    // folder set above would have no effect.
    ASSERT_EQ(GetModuleHandleA("MPR.DLL"), nullptr) << "MPR.DLL is already loaded: the double cannot be reached";
    // The result tells whether the system's function was called, not what it answered: even
    // 0xFFFFFFFF has to give true.
    record->changeAnswer = 0xFFFFFFFFu;
    EXPECT_TRUE(changePassword(someWindow()));
    EXPECT_EQ(record->changeCalls, 1);
    EXPECT_STREQ(record->changeProvider, "SCRSAVE");
    EXPECT_EQ(record->changeWindow, 4242u);
    EXPECT_EQ(record->changeReserved1, 0u);
    EXPECT_EQ(record->changeReserved2, 0u);
    EXPECT_EQ(record->changeAttaches, 1);
    EXPECT_EQ(record->changeDetaches, 1);
    EXPECT_EQ(GetModuleHandleA("MPR.DLL"), nullptr);
    EXPECT_EQ(shownBox.count, 0);
}

TEST_F(ChangePassword, WithoutTheEntryPointTheUserIsToldAndTheLibraryReleased) {
    useDoubles("no-entry");
    EXPECT_FALSE(changePassword(someWindow()));
    expectStopBox(
        "Function PwdChangePasswordA in file MPR.DLL not fount! (This function needed for change password.)");
    // The library was found and loaded, and only the function is missing, so it has to be released
    // on this path too.
    EXPECT_EQ(record->changeAttaches, 1);
    EXPECT_EQ(record->changeDetaches, 1);
    EXPECT_EQ(GetModuleHandleA("MPR.DLL"), nullptr);
}

// A suite name of its own, because it needs another DLL override and so another run of this
// process. The filter "ChangePassword.*" does not match it, since the dot must follow the name
// directly.
TEST_F(ChangePasswordWithoutMpr, TheUserIsToldThatTheFileIsMissing) {
    useDoubles("none");
    EXPECT_FALSE(changePassword(someWindow()));
    expectStopBox("File MPR.DLL not found! (This file needed for change password.)");
    // Nothing was loaded, so there is nothing to release, unlike in the case of the missing
    // function.
    EXPECT_EQ(record->changeAttaches, 0);
    EXPECT_EQ(GetModuleHandleA("MPR.DLL"), nullptr);
}

}  // namespace
