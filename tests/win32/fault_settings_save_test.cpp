// Saving the settings into a key that cannot be created: the store writes
// nothing and says nothing, and the settings dialog's OK still closes it.
// The key is made impossible to create by making its parent volatile: the
// registry refuses a lasting key under a volatile one
// (ERROR_CHILD_MUST_BE_VOLATILE), on Windows and in Wine alike.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_ids.h"
#include "dialog_test_driver.h"
#include "win32/app_win.h"
#include "resource_ids.h"
#include "win32/dialogs_win.h"
#include "core/settings/saver_settings.h"
#include "win_test_support.h"

namespace {

const wchar_t parentPath[] = L"Software\\Corvanta";

// Counts of what a key holds.
void keyContents(const wchar_t* path, DWORD* subkeys, DWORD* values) {
    *subkeys = *values = 0xFFFFFFFF;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, subkeys, nullptr, nullptr, values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
}

// The windows this thread creates while it is alive, by class name.
class WindowWatch {
public:
    WindowWatch() {
        created().clear();
        hook = SetWindowsHookExA(WH_CBT, onCbt, nullptr, GetCurrentThreadId());
    }
    ~WindowWatch() { UnhookWindowsHookEx(hook); }
    static std::vector<std::string>& created() {
        static std::vector<std::string> names;
        return names;
    }

private:
    static LRESULT CALLBACK onCbt(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            char name[64] = "";
            GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
            created().push_back(name);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook;
};

class FaultSettingsSave : public testing::Test {
protected:
    void SetUp() override {
        app.instance = GetModuleHandleA(nullptr);
        loadAppTexts(app.instance);
        writeInstallKey(L"C:\\windows\\system32");
        RegDeleteTreeW(HKEY_CURRENT_USER, parentPath);
        ASSERT_FALSE(keyExists(HKEY_CURRENT_USER, parentPath));
        HKEY parent = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, parentPath, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &parent, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(parent);
        // The premise: a lasting key cannot be made under it.
        HKEY probe = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, orlivaneKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &probe, nullptr),
                  ERROR_CHILD_MUST_BE_VOLATILE);
    }
    void TearDown() override {
        // A volatile parent left behind would make every later save of the
        // settings in this prefix fail until the registry is reloaded.
        RegDeleteTreeW(HKEY_CURRENT_USER, parentPath);
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, parentPath));
    }
};

TEST_F(FaultSettingsSave, TheStoreWritesNothingAndShowsNothing) {
    SaverSettings settings;
    setDefaultSettings(settings);
    settings.markersColor = 0x00112233;
    {
        WindowWatch watch;
        saveSettings(settings, systemRegistry());
        EXPECT_TRUE(WindowWatch::created().empty()) << "a window appeared: " << WindowWatch::created().front();
    }
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, orlivaneKeyPath));
    DWORD subkeys = 0, values = 0;
    keyContents(parentPath, &subkeys, &values);
    EXPECT_EQ(subkeys, 0u);
    EXPECT_EQ(values, 0u) << "nothing went astray into the parent";

    // What the saver would then load: the defaults.
    SaverSettings loaded;
    loadSettings(loaded, systemRegistry());
    EXPECT_EQ(loaded.markersColor, 0xC8C8C8u);
}

TEST_F(FaultSettingsSave, TheDialogsOkStillClosesItWithoutAMessage) {
    HWND owner = CreateWindowExA(0, "STATIC", "settings owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 app.instance, nullptr);
    ASSERT_NE(owner, nullptr);
    bool okPressed = false;
    DialogScript script;
    script.then("Settings of Orlivane", [&](HWND dialog) {
        // A change, so that there is something to lose.
        clickButton(dialog, IDC_SECONDS_OFF);
        okPressed = true;
        clickButton(dialog, IDOK);
    });
    INT_PTR result = 0;
    {
        WindowWatch watch;
        result = script.run(app.instance, IDD_SETTINGS, settingsDialogProc, owner, 0);
        int dialogs = 0;
        for (const std::string& name : WindowWatch::created()) dialogs += name == "#32770";
        EXPECT_EQ(dialogs, 1) << "only the settings dialog itself: no message box";
    }
    DestroyWindow(owner);
    EXPECT_TRUE(okPressed);
    EXPECT_EQ(result, IDOK) << "the dialog closed as after a successful save";
    EXPECT_EQ(DialogScript::topDialog(), nullptr) << "no dialog is left open";
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, orlivaneKeyPath));
}

}  // namespace
