// The built orlivane.scr, started as a separate process under Wine: the exit
// codes of start-up and the message it shows without the installer's key.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "win_test_support.h"

namespace {

class ScrStartup : public testing::Test {
protected:
    void SetUp() override { writeInstallKey(L"C:\\windows\\system32"); }
    void TearDown() override { writeInstallKey(L"C:\\windows\\system32"); }
    int run(const std::string& arguments) { return runProcess("\"" + scrPath() + "\" " + arguments, 20000); }
};

TEST_F(ScrStartup, PreviewAndPasswordWithoutAWindowNumberEndWithExitCode1) {
    for (const char* arguments : {"/p:1234", "/p", "/a", "/p 0", "/p 4294967296", "/p 18446744073709551616"}) {
        EXPECT_EQ(run(arguments), 1) << arguments;
    }
}

// A preview whose parent is gone (the control panel closed meanwhile) ends
// at once with 1 and creates no window.
TEST_F(ScrStartup, APreviewForAWindowThatIsGoneEndsWithExitCode1) {
    HWND window = CreateWindowExA(0, "STATIC", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    const uint32_t number = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
    DestroyWindow(window);
    for (const std::string& arguments : {"/p " + std::to_string(number), std::string("/p 4294967295")}) {
        Process process = startProcess("\"" + scrPath() + "\" " + arguments);
        ASSERT_NE(process.handle, nullptr);
        EXPECT_EQ(waitProcess(process, 20000), 1) << arguments;
    }
}

TEST_F(ScrStartup, WithoutTheInstallersKeyEveryModeShowsTheDamagedMessage) {
    for (const char* arguments : {"/s", "/c:5678", "/p 42", "/a 9"}) {
        deleteInstallKey();
        Process process = startProcess("\"" + scrPath() + "\" " + arguments);
        ASSERT_NE(process.handle, nullptr);
        EXPECT_EQ(takeMessageBox(process), "Registry information is damaged. Please reinstall screen saver")
            << arguments;
        EXPECT_EQ(waitProcess(process, 15000), 1) << arguments;
    }
}

}  // namespace
