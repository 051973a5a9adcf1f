// The built orlivane.scr, started as a separate process under Wine: the exit
// codes of start-up and the message it shows without the installer's key.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win_test_support.h"

namespace {

class ScrStartup : public testing::Test {
protected:
    void SetUp() override { writeInstallKey(L"C:\\windows\\system32"); }
    void TearDown() override { writeInstallKey(L"C:\\windows\\system32"); }
    int run(const std::string& arguments) { return runProcess("\"" + scrPath() + "\" " + arguments, 20000); }
};

TEST_F(ScrStartup, ModesWithoutAWindowNumberEndWithExitCode1) {
    for (const char* arguments : {"/c 5678", "/p:1234", "/p", "/a", "/c", "/p 0", "/c:0"}) {
        EXPECT_EQ(run(arguments), 1) << arguments;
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
