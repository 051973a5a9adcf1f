// The close-time password check, run inside password_check_child so that
// Wine can present the process as Windows 98 (platform id 1) or as NT.
#include <windows.h>

#include <gtest/gtest.h>

#include "password_child_run.h"

namespace {

TEST(PasswordCheckOnWindows98, AsksThePasswordControlPanelOnlyWhenAPasswordIsSet) {
    EXPECT_EQ(runPasswordChild("win98", nullptr, "Windows95Family.*"), 0);
}

TEST(PasswordCheckOnWindows98, AWrongPasswordKeepsTheSaverWindowRunning) {
    EXPECT_EQ(runPasswordChild("win98", nullptr, "SaverWindowOnWindows95.*"), 0);
}

TEST(PasswordCheckOnNt, GrantsEveryCloseAtOnce) {
    EXPECT_EQ(runPasswordChild("win7", nullptr, "NtFamily.*"), 0);
}

}  // namespace
