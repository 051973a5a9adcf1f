// The change of password: orlivane.scr /a started beside the project's
// stand-in for MPR.DLL (with Wine told to prefer it over its own), and the
// message details checked from inside password_check_child.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "password_child_run.h"
#include "password_double_record.h"
#include "win_test_support.h"

namespace {

// Wine's own mpr.dll has the entry point; "native" makes the first
// mpr.dll of the search path win, "" makes the library unloadable.
const char preferOurMpr[] = "native";
const char noMpr[] = "";
// The saver's copy beside the doubles, under a name of its own so that the
// DLL overrides for it cannot reach another test's orlivane.scr.
const char saverCopyName[] = "orlivane-password.scr";

std::string doublesFolder(const char* name) {
    return windowsPath(std::string(ORLIVANE_PASSWORD_DOUBLES) + "/" + name);
}

class PasswordChange : public testing::Test {
protected:
    void SetUp() override {
        writeInstallKey(L"C:\\windows\\system32");
        mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(PasswordDoubleRecord),
                                     PASSWORD_DOUBLE_RECORD_NAME);
        ASSERT_NE(mapping, nullptr);
        record = static_cast<PasswordDoubleRecord*>(
            MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(PasswordDoubleRecord)));
        ASSERT_NE(record, nullptr);
        std::memset(record, 0, sizeof *record);
    }
    void TearDown() override {
        if (record) UnmapViewOfFile(record);
        if (mapping) CloseHandle(mapping);
    }

    // A copy of the saver in the folder of one set of doubles, since the
    // folder of the executable is searched first.
    std::string saverIn(const char* folder) {
        const std::string copy = doublesFolder(folder) + "\\" + saverCopyName;
        EXPECT_TRUE(CopyFileA(scrPath().c_str(), copy.c_str(), FALSE)) << copy;
        return copy;
    }
    Process start(const char* folder, const char* mprLoadOrder, const char* arguments) {
        const std::string saver = saverIn(folder);
        defaults.setDllOverride("mpr", mprLoadOrder);
        return startProcess("\"" + saver + "\" " + arguments);
    }
    int run(const char* folder, const char* mprLoadOrder, const char* arguments) {
        Process process = start(folder, mprLoadOrder, arguments);
        return waitProcess(process, 20000);
    }

    WineAppDefaults defaults{saverCopyName};
    HANDLE mapping = nullptr;
    PasswordDoubleRecord* record = nullptr;
};

TEST_F(PasswordChange, TheSystemsDialogGetsTheProviderAndTheWindow) {
    // A window of this process: a handle names the same window in every
    // process of the session.
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    const uint64_t number = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(owner));
    const std::string decimal = std::to_string(number);
    struct Case {
        std::string arguments;
        uint64_t window;
    };
    for (const Case& c : {Case{"/a " + decimal, number}, Case{"/a:" + decimal, number}, Case{"-A " + decimal, number}}) {
        for (DWORD answer : {0u, 1u, 0xFFFFFFFFu}) {
            std::memset(record, 0, sizeof *record);
            record->changeAnswer = answer;
            EXPECT_EQ(run("answering", preferOurMpr, c.arguments.c_str()), 0) << c.arguments << ", answer " << answer;
            EXPECT_EQ(record->changeCalls, 1) << c.arguments;
            EXPECT_STREQ(record->changeProvider, "SCRSAVE") << c.arguments;
            EXPECT_EQ(record->changeWindow, c.window) << c.arguments;
            EXPECT_EQ(record->changeReserved1, 0u) << c.arguments;
            EXPECT_EQ(record->changeReserved2, 0u) << c.arguments;
        }
    }
    DestroyWindow(owner);
}

// A number that names no window (none ever had it, or its window is gone)
// is not handed on as an owner: the system's dialog runs without one, and
// the exit code is that of a change that was called. Small numbers would
// not do: a handle whose high word is 0 (the 16-bit form) names whatever
// window holds that slot of the handle table, and the low slots often hold
// a window of some process of the session. These have a high word and a
// slot far above any the session fills.
TEST_F(PasswordChange, ANumberThatNamesNoWindowRunsTheChangeWithoutOwner) {
    HWND gone = CreateWindowExA(0, "STATIC", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(gone, nullptr);
    const std::string goneNumber = std::to_string(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(gone)));
    DestroyWindow(gone);
    ASSERT_FALSE(IsWindow(gone));
    for (const std::string& arguments : {std::string("/a 3456789"), std::string("/a:7654321"), std::string("-A 123456"),
                                         "/a " + goneNumber, std::string("/a 4294967295")}) {
        std::memset(record, 0, sizeof *record);
        record->changeAnswer = 1;
        EXPECT_EQ(run("answering", preferOurMpr, arguments.c_str()), 0) << arguments;
        EXPECT_EQ(record->changeCalls, 1) << arguments;
        EXPECT_STREQ(record->changeProvider, "SCRSAVE") << arguments;
        EXPECT_EQ(record->changeWindow, 0u) << arguments << ": no owner";
    }
}

TEST_F(PasswordChange, AMissingServiceIsReportedAndEndsWithExitCode1) {
    struct Case {
        const char* folder;
        const char* mprLoadOrder;
        const char* message;
    };
    const Case cases[] = {
        {"no-entry", preferOurMpr,
         "Function PwdChangePasswordA in file MPR.DLL not fount! (This function needed for change password.)"},
        {"none", noMpr, "File MPR.DLL not found! (This file needed for change password.)"},
    };
    for (const Case& c : cases) {
        Process process = start(c.folder, c.mprLoadOrder, "/a 99");
        ASSERT_NE(process.handle, nullptr) << c.folder;
        EXPECT_EQ(takeMessageBox(process), c.message) << c.folder;
        EXPECT_EQ(waitProcess(process, 15000), 1) << c.folder;
    }
}

TEST_F(PasswordChange, WithoutAWindowNumberNothingIsShownOrCalled) {
    for (const char* arguments : {"/a", "/a:0", "/a 0"}) {
        Process process = start("answering", preferOurMpr, arguments);
        ASSERT_NE(process.handle, nullptr) << arguments;
        // A message box would hold the process open until the timeout.
        EXPECT_EQ(waitProcess(process, 15000), 1) << arguments;
        EXPECT_EQ(record->changeCalls, 0) << arguments;
        EXPECT_EQ(record->changeAttaches, 0) << arguments;
    }
}

TEST(PasswordChangeInProcess, MessagesAreStopBoxesWithoutOwnerAndTheLibraryIsReleased) {
    EXPECT_EQ(runPasswordChild(nullptr, preferOurMpr, "ChangePassword.*"), 0);
    EXPECT_EQ(runPasswordChild(nullptr, noMpr, "ChangePasswordWithoutMpr.*"), 0);
}

}  // namespace
