// The settings store and the install-key check against the real registry of
// the private Wine prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/saver_settings.h"
#include "win_test_support.h"

namespace {

class SettingsStore : public testing::Test {
protected:
    void SetUp() override { deleteSettingsKey(); }
    void TearDown() override {
        deleteSettingsKey();
        writeInstallKey(L"C:\\windows\\system32");
    }
};

TEST_F(SettingsStore, LoadWithoutKeyGivesDefaults) {
    SaverSettings s = {};
    loadSettings(s, systemRegistry());
    EXPECT_EQ(s.markersColor, 0xC8C8C8u);
    EXPECT_EQ(std::u16string(s.fontName), u"Goodfish");
    EXPECT_EQ(s.secondsMode, 1);
    EXPECT_EQ(s.logoMode, 2);
    EXPECT_EQ(std::u16string(s.logoText), u"QUARTZ");
}

TEST_F(SettingsStore, SaveWritesTheStoredByteFormsAndLoadReadsThemBack) {
    SaverSettings s = {};
    setDefaultSettings(s);
    s.markersColor = 0x00112233;
    s.secondsMode = 2;
    s.logoMode = 0;
    s.logoText[0] = 0;
    saveSettings(s, systemRegistry());

    DWORD type = 0;
    std::vector<BYTE> color = readSettingValue(L"Color of markers", &type);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(color, (std::vector<BYTE>{0x33, 0x22, 0x11, 0x00}));
    std::vector<BYTE> font = readSettingValue(L"Name of font", &type);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(font.size(), 16u) << "no terminator is stored";
    EXPECT_EQ(readSettingValue(L"Logo text", &type).size(), 0u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

    SaverSettings back = {};
    loadSettings(back, systemRegistry());
    EXPECT_EQ(back.markersColor, 0x00112233u);
    EXPECT_EQ(back.secondsMode, 2);
    EXPECT_EQ(back.logoMode, 0);
    EXPECT_EQ(std::u16string(back.fontName), u"Goodfish");
    EXPECT_EQ(std::u16string(back.logoText), u"");
}

TEST_F(SettingsStore, OddValuesKeepTheirDefaults) {
    writeRawValue(HKEY_CURRENT_USER, L"Show seconds", REG_SZ, L"0", 4);
    const DWORD nine = 9;
    writeRawValue(HKEY_CURRENT_USER, L"Show logo", REG_DWORD, &nine, 4);
    std::wstring longName(261, L'a');
    writeRawValue(HKEY_CURRENT_USER, L"Name of font", REG_SZ, longName.c_str(), 522);
    std::wstring full(260, L'b');  // exactly 520 bytes, no zero unit
    writeRawValue(HKEY_CURRENT_USER, L"Logo text", REG_SZ, full.c_str(), 520);
    SaverSettings s = {};
    loadSettings(s, systemRegistry());
    EXPECT_EQ(s.secondsMode, 1);
    EXPECT_EQ(s.logoMode, 9);
    EXPECT_EQ(std::u16string(s.fontName), u"Goodfish");
    EXPECT_EQ(std::u16string(s.logoText), u"QUARTZ");

    writeRawValue(HKEY_CURRENT_USER, L"Logo text", REG_SZ, L"", 0);
    loadSettings(s, systemRegistry());
    EXPECT_EQ(std::u16string(s.logoText), u"");
}

TEST_F(SettingsStore, InstallKeyCheck) {
    deleteInstallKey();
    EXPECT_EQ(checkInstallKey(systemRegistry()), 0);
    writeInstallKey(L"");
    EXPECT_EQ(checkInstallKey(systemRegistry()), 1) << "an empty path passes";
    std::wstring longPath(261, L'p');
    writeRawValue(HKEY_LOCAL_MACHINE, L"Install path", REG_SZ, longPath.c_str(), 522);
    EXPECT_EQ(checkInstallKey(systemRegistry()), 0);
    writeRawValue(HKEY_LOCAL_MACHINE, L"Install path", REG_EXPAND_SZ, L"%x%", 8);
    EXPECT_EQ(checkInstallKey(systemRegistry()), 0);
    writeInstallKey(L"C:\\windows\\system32");
    EXPECT_EQ(checkInstallKey(systemRegistry()), 1);
}

}  // namespace
