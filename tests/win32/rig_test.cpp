// The Windows suites must really run under Wine: a rig that skipped them or
// ran them somewhere else must fail here instead of passing empty.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "win_test_support.h"

TEST(Rig, RunsUnderWine) {
    const char* expected = std::getenv("ORLIVANE_EXPECT_WINE");
    ASSERT_NE(expected, nullptr) << "not started through the project's Wine runner";
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    ASSERT_NE(ntdll, nullptr);
    typedef const char*(__cdecl * WineVersion)();
    WineVersion version = reinterpret_cast<WineVersion>(reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "wine_get_version")));
    ASSERT_NE(version, nullptr) << "ntdll has no wine_get_version: this is not Wine";
    std::printf("Wine %s\n", version());
}

TEST(Rig, TheSaverWasBuilt) {
    DWORD attributes = GetFileAttributesA(scrPath().c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << scrPath();
}
