// The settings dialog from its real template with its real procedure,
// driven with messages inside its own modal loop; the results are read
// back from its controls and from the registry of the private Wine prefix.
// Longer than most test files: every case drives the one dialog through
// the fixture they share (the registry's raw values, the stand-ins for the
// colour picker and the shell), and the template's layout is one table.
#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "build_config.h"
#include "dialog_ids.h"
#include "dialog_test_driver.h"
#include "win32/app_win.h"
#include "resource_ids.h"
#include "core/settings/dialog_rules.h"
#include "win32/dialogs_win.h"
#include "win_test_support.h"

namespace {

const char settingsCaption[] = "Settings of Orlivane";

struct RawValue {
    DWORD type = 0;
    std::vector<BYTE> bytes;
    bool operator==(const RawValue& other) const { return type == other.type && bytes == other.bytes; }
};

void storeSettings(DWORD color, DWORD seconds, DWORD logo, const std::wstring& font, const std::wstring& text) {
    writeSettingDword(L"Color of markers", color);
    writeSettingDword(L"Show seconds", seconds);
    writeSettingDword(L"Show logo", logo);
    writeSettingText(L"Name of font", font);
    writeSettingText(L"Logo text", text);
}

// Every value of the settings key, by name.
std::map<std::wstring, RawValue> readAll() {
    std::map<std::wstring, RawValue> values;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, orlivaneKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[300];
        DWORD nameSize = 300;
        RawValue value;
        value.bytes.resize(4096);
        DWORD size = static_cast<DWORD>(value.bytes.size());
        if (RegEnumValueW(key, index, name, &nameSize, nullptr, &value.type, value.bytes.data(), &size) !=
            ERROR_SUCCESS)
            break;
        value.bytes.resize(size);
        values[name] = value;
    }
    RegCloseKey(key);
    return values;
}

RawValue dwordForm(DWORD value) {
    return RawValue{REG_DWORD, {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)}};
}

RawValue textForm(const std::wstring& text) {
    RawValue value{REG_SZ, {}};
    for (wchar_t c : text) {
        value.bytes.push_back(BYTE(c & 0xFF));
        value.bytes.push_back(BYTE(c >> 8));
    }
    return value;
}

void expectStored(DWORD color, DWORD seconds, DWORD logo, const std::wstring& font, const std::wstring& text) {
    std::map<std::wstring, RawValue> values = readAll();
    EXPECT_EQ(values.size(), 5u);
    EXPECT_TRUE(values[L"Color of markers"] == dwordForm(color)) << "color";
    EXPECT_TRUE(values[L"Show seconds"] == dwordForm(seconds)) << "seconds";
    EXPECT_TRUE(values[L"Show logo"] == dwordForm(logo)) << "logo";
    EXPECT_TRUE(values[L"Name of font"] == textForm(font)) << "font";
    EXPECT_TRUE(values[L"Logo text"] == textForm(text)) << "logo text, " << values[L"Logo text"].bytes.size()
                                                         << " bytes stored";
}

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The one radio button of a group of three that is selected, 0 to 2, or -1.
int selectedOf(HWND dialog, int firstId) {
    int found = -1;
    for (int i = 0; i < 3; ++i) {
        if (checked(dialog, firstId + i)) found = found == -1 ? i : -2;
    }
    return found;
}

bool logoEditEnabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, IDC_LOGO_TEXT_EDIT)) != FALSE; }

// The colour the swatch button shows: its bitmap, which must cover the
// button's client area and be one solid colour.
COLORREF swatchColor(HWND dialog) {
    HWND button = GetDlgItem(dialog, IDC_MARKERS_COLOR);
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0));
    if (!bitmap) return CLR_INVALID;
    Capture capture = captureBitmap(bitmap);
    RECT area;
    GetClientRect(button, &area);
    EXPECT_EQ(capture.width, area.right);
    EXPECT_EQ(capture.height, area.bottom);
    if (capture.pixels.empty()) return CLR_INVALID;
    for (COLORREF p : capture.pixels) {
        if (p != capture.pixels[0]) return CLR_INVALID;
    }
    return capture.pixels[0];
}

// What the fake colour picker saw and answers.
struct PickerCall {
    CHOOSECOLORA request;
    COLORREF customColors[16];
};
std::vector<PickerCall> pickerCalls;
BOOL pickerConfirms = TRUE;
COLORREF pickerAnswer = 0;

BOOL WINAPI fakeChooseColor(LPCHOOSECOLORA request) {
    PickerCall call;
    call.request = *request;
    for (int i = 0; i < 16; ++i) call.customColors[i] = request->lpCustColors[i];
    pickerCalls.push_back(call);
    // A user who edits the custom colours: the next opening must not see it.
    request->lpCustColors[0] = RGB(1, 2, 3);
    request->rgbResult = pickerAnswer;
    return pickerConfirms;
}

struct ShellCall {
    HWND owner;
    std::string verb, file;
    bool parameters, directory;
    INT show;
};
std::vector<ShellCall> shellCalls;

HINSTANCE WINAPI fakeShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                  INT show) {
    shellCalls.push_back(ShellCall{owner, verb ? verb : "(null)", file ? file : "(null)", parameters != nullptr,
                                   directory != nullptr, show});
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

class SettingsDialog : public testing::Test {
protected:
    void SetUp() override {
        app.instance = GetModuleHandleA(nullptr);
        loadAppTexts(app.instance);
        deleteSettingsKey();
        pickerCalls.clear();
        shellCalls.clear();
        pickerConfirms = TRUE;
        pickerAnswer = 0;
        chooseColorCall = fakeChooseColor;
        shellExecuteCall = fakeShellExecute;
        owner = CreateWindowExA(0, "STATIC", "settings owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                app.instance, nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override {
        DestroyWindow(owner);
        chooseColorCall = ChooseColorA;
        shellExecuteCall = ShellExecuteA;
        deleteSettingsKey();
        writeInstallKey(L"C:\\windows\\system32");
    }
    INT_PTR run(DialogScript& script) {
        return script.run(app.instance, IDD_SETTINGS, settingsDialogProc, owner, 0);
    }
    HWND owner = nullptr;
};

TEST_F(SettingsDialog, ShowsStoredValuesAndOkStoresThemAgain) {
    storeSettings(0x00336699, 0, 1, L"Tahoma", L"Hello");
    DialogScript script;
    script.then(settingsCaption, [&](HWND dialog) {
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner);
        EXPECT_EQ(dialogItemText(dialog, IDC_MARKERS_COLOR), "3368601");
        EXPECT_EQ(swatchColor(dialog), COLORREF(0x00336699));
        EXPECT_EQ(selectedOf(dialog, IDC_SECONDS_OFF), 0);
        EXPECT_EQ(selectedOf(dialog, IDC_LOGO_OFF), 1);
        EXPECT_EQ(dialogItemTextW(dialog, IDC_FONT_NAME), L"Tahoma");
        EXPECT_EQ(dialogItemTextW(dialog, IDC_LOGO_TEXT_EDIT), L"Hello");
        EXPECT_FALSE(logoEditEnabled(dialog));
        clickButton(dialog, IDOK);
    });
    EXPECT_EQ(run(script), IDOK);
    expectStored(0x00336699, 0, 1, L"Tahoma", L"Hello");
}

TEST_F(SettingsDialog, StoredModesSelectTheirRadioButtonsAndOddOnesSaveAsTwo) {
    struct Case {
        DWORD stored;
        int selected;
        DWORD saved;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {7, 2, 2}, {9, 2, 2}, {0xFFFFFFFF, 2, 2}};
    for (const Case& c : cases) {
        // The two groups get different values so a swap between them shows.
        const DWORD logo = c.stored == 1 ? 0 : 1;
        storeSettings(13158600, c.stored, logo, L"Goodfish", L"Q");
        DialogScript script;
        script.then(settingsCaption, [&](HWND dialog) {
            EXPECT_EQ(selectedOf(dialog, IDC_SECONDS_OFF), c.selected) << "seconds " << c.stored;
            EXPECT_EQ(selectedOf(dialog, IDC_LOGO_OFF), static_cast<int>(logo));
            clickButton(dialog, IDOK);
        });
        EXPECT_EQ(run(script), IDOK);
        expectStored(13158600, c.saved, logo, L"Goodfish", L"Q");

        storeSettings(13158600, logo, c.stored, L"Goodfish", L"Q");
        DialogScript logoScript;
        logoScript.then(settingsCaption, [&](HWND dialog) {
            EXPECT_EQ(selectedOf(dialog, IDC_LOGO_OFF), c.selected) << "logo " << c.stored;
            EXPECT_EQ(logoEditEnabled(dialog), c.selected == 2) << "logo " << c.stored;
            clickButton(dialog, IDOK);
        });
        EXPECT_EQ(run(logoScript), IDOK);
        expectStored(13158600, logo, c.saved, L"Goodfish", L"Q");
    }
}

TEST_F(SettingsDialog, OkWithoutAKeyCreatesItWithAllFiveDefaults) {
    ASSERT_FALSE(keyExists(HKEY_CURRENT_USER, orlivaneKeyPath));
    DialogScript script;
    script.then(settingsCaption, [&](HWND dialog) {
        EXPECT_EQ(dialogItemText(dialog, IDC_MARKERS_COLOR), "13158600");
        EXPECT_EQ(swatchColor(dialog), COLORREF(0xC8C8C8));
        EXPECT_EQ(selectedOf(dialog, IDC_SECONDS_OFF), 1);
        EXPECT_EQ(selectedOf(dialog, IDC_LOGO_OFF), 2);
        EXPECT_TRUE(logoEditEnabled(dialog));
        clickButton(dialog, IDOK);
    });
    EXPECT_EQ(run(script), IDOK);
    expectStored(13158600, 1, 2, L"Goodfish", L"QUARTZ");
}

TEST_F(SettingsDialog, CancelSavesNothingEvenWithoutAKey) {
    DialogScript script;
    script.then(settingsCaption, [&](HWND dialog) {
        clickButton(dialog, IDC_SECONDS_OFF);
        SendDlgItemMessageW(dialog, IDC_LOGO_TEXT_EDIT, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"changed"));
        clickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(script), IDCANCEL);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, orlivaneKeyPath));
}

TEST_F(SettingsDialog, SetToDefaultThenCancelKeepsTheRegistryThenOkStoresDefaults) {
    storeSettings(0x00010203, 2, 0, L"Tahoma", L"mine");
    const std::map<std::wstring, RawValue> before = readAll();
    ASSERT_EQ(before.size(), 5u);

    auto setToDefault = [&](HWND dialog) {
        EXPECT_EQ(selectedOf(dialog, IDC_SECONDS_OFF), 2);
        EXPECT_FALSE(logoEditEnabled(dialog));
        clickButton(dialog, IDC_SET_DEFAULT);
        EXPECT_EQ(dialogItemText(dialog, IDC_MARKERS_COLOR), "13158600");
        EXPECT_EQ(swatchColor(dialog), COLORREF(0xC8C8C8));
        EXPECT_EQ(selectedOf(dialog, IDC_SECONDS_OFF), 1);
        EXPECT_EQ(selectedOf(dialog, IDC_LOGO_OFF), 2);
        EXPECT_TRUE(logoEditEnabled(dialog)) << "the rule follows the new Text: selection";
        EXPECT_EQ(dialogItemTextW(dialog, IDC_FONT_NAME), L"Goodfish");
        EXPECT_EQ(dialogItemTextW(dialog, IDC_LOGO_TEXT_EDIT), L"QUARTZ");
    };

    DialogScript cancelled;
    cancelled.then(settingsCaption, [&](HWND dialog) {
        setToDefault(dialog);
        clickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(cancelled), IDCANCEL);
    EXPECT_TRUE(readAll() == before);

    DialogScript confirmed;
    confirmed.then(settingsCaption, [&](HWND dialog) {
        setToDefault(dialog);
        clickButton(dialog, IDOK);
    });
    EXPECT_EQ(run(confirmed), IDOK);
    expectStored(13158600, 1, 2, L"Goodfish", L"QUARTZ");
}

TEST_F(SettingsDialog, TheLogoEditIsEnabledOnlyForTextAndKeepsItsText) {
    storeSettings(13158600, 1, 0, L"Goodfish", L"abc");
    DialogScript script;
    script.then(settingsCaption, [&](HWND dialog) {
        struct Step {
            int click;
            bool enabled;
        } steps[] = {{IDC_LOGO_TEXT, true}, {IDC_LOGO_DATE, false}, {IDC_LOGO_TEXT, true}, {IDC_LOGO_OFF, false}};
        EXPECT_FALSE(logoEditEnabled(dialog));
        for (const Step& step : steps) {
            clickButton(dialog, step.click);
            EXPECT_EQ(logoEditEnabled(dialog), step.enabled) << step.click;
            EXPECT_EQ(dialogItemTextW(dialog, IDC_LOGO_TEXT_EDIT), L"abc");
        }
        EXPECT_EQ(selectedOf(dialog, IDC_LOGO_OFF), 0);
        clickButton(dialog, IDOK);
    });
    EXPECT_EQ(run(script), IDOK);
    expectStored(13158600, 1, 0, L"Goodfish", L"abc");  // the disabled box's text is saved
}

TEST_F(SettingsDialog, TypingStopsAtTwentyCharactersButSetTextsStayWhole) {
    DialogScript script;
    script.then(settingsCaption, [&](HWND dialog) {
        HWND edit = GetDlgItem(dialog, IDC_LOGO_TEXT_EDIT);
        EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 20);
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        for (int i = 0; i < 25; ++i) SendMessageW(edit, WM_CHAR, L'a' + i, 0);
        EXPECT_EQ(dialogItemTextW(dialog, IDC_LOGO_TEXT_EDIT), L"abcdefghijklmnopqrst");
        clickButton(dialog, IDOK);
    });
    EXPECT_EQ(run(script), IDOK);
    expectStored(13158600, 1, 2, L"Goodfish", L"abcdefghijklmnopqrst");

    // A text set from outside the keyboard is not cut, and neither is a
    // longer stored one: both show and save whole.
    const std::wstring set(45, L'x');
    DialogScript setText;
    setText.then(settingsCaption, [&](HWND dialog) {
        SendDlgItemMessageW(dialog, IDC_LOGO_TEXT_EDIT, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(set.c_str()));
        clickButton(dialog, IDOK);
    });
    EXPECT_EQ(run(setText), IDOK);
    expectStored(13158600, 1, 2, L"Goodfish", set);

    std::wstring stored;
    for (int i = 0; i < 259; ++i) stored.push_back(static_cast<wchar_t>(L'A' + i % 26));
    writeSettingText(L"Logo text", stored);
    DialogScript longText;
    longText.then(settingsCaption, [&](HWND dialog) {
        EXPECT_EQ(dialogItemTextW(dialog, IDC_LOGO_TEXT_EDIT), stored);
        clickButton(dialog, IDOK);
    });
    EXPECT_EQ(run(longText), IDOK);
    expectStored(13158600, 1, 2, L"Goodfish", stored);
}

TEST_F(SettingsDialog, AConfirmedPickChangesTheSwatchAndACancelledOneDoesNot) {
    DialogScript script;
    script.then(settingsCaption, [&](HWND dialog) {
        pickerAnswer = 0x00123456;
        clickButton(dialog, IDC_MARKERS_COLOR);
        EXPECT_EQ(dialogItemText(dialog, IDC_MARKERS_COLOR), "1193046");
        EXPECT_EQ(swatchColor(dialog), COLORREF(0x00123456));

        pickerConfirms = FALSE;
        pickerAnswer = 0x00FFFFFF;
        clickButton(dialog, IDC_MARKERS_COLOR);
        EXPECT_EQ(dialogItemText(dialog, IDC_MARKERS_COLOR), "1193046");
        EXPECT_EQ(swatchColor(dialog), COLORREF(0x00123456));

        ASSERT_EQ(pickerCalls.size(), 2u);
        // Each opening starts on the colour the swatch shows at that moment.
        const COLORREF startsOn[] = {13158600, 0x00123456};
        for (size_t n = 0; n < pickerCalls.size(); ++n) {
            const PickerCall& call = pickerCalls[n];
            EXPECT_EQ(call.request.lStructSize, sizeof(CHOOSECOLORA));
            EXPECT_EQ(call.request.hwndOwner, dialog);
            EXPECT_EQ(call.request.Flags, static_cast<DWORD>(CC_ANYCOLOR | CC_RGBINIT));
            EXPECT_EQ(call.request.rgbResult, startsOn[n]) << n;
            for (int i = 0; i < 16; ++i) EXPECT_EQ(call.customColors[i], pickerCustomColors[i]) << i;
        }
        clickButton(dialog, IDOK);
    });
    EXPECT_EQ(run(script), IDOK);
    expectStored(0x00123456, 1, 2, L"Goodfish", L"QUARTZ");
}

// The clock draws only the low three bytes of the stored number; a set top
// byte would make GDI read a palette index and paint the swatch black. The
// stored number itself is kept until the user picks another colour.
TEST_F(SettingsDialog, AColourWithItsTopByteSetShowsAsTheClockDrawsIt) {
    for (DWORD stored : {0x01336699u, 0x02336699u, 0xFF336699u}) {
        storeSettings(stored, 1, 2, L"Goodfish", L"QUARTZ");
        pickerCalls.clear();
        pickerConfirms = FALSE;
        DialogScript script;
        script.then(settingsCaption, [&](HWND dialog) {
            EXPECT_EQ(dialogItemText(dialog, IDC_MARKERS_COLOR), std::to_string(stored));
            EXPECT_EQ(swatchColor(dialog), COLORREF(0x00336699)) << std::hex << stored;
            clickButton(dialog, IDC_MARKERS_COLOR);
            ASSERT_EQ(pickerCalls.size(), 1u);
            EXPECT_EQ(pickerCalls[0].request.rgbResult, COLORREF(0x00336699)) << "the picker starts on what shows";
            clickButton(dialog, IDOK);
        });
        EXPECT_EQ(run(script), IDOK);
        expectStored(stored, 1, 2, L"Goodfish", L"QUARTZ");
    }
}

TEST_F(SettingsDialog, HomePageOpensTheAddressAndLeavesTheDialogAsItWas) {
    storeSettings(255, 0, 1, L"Tahoma", L"x");
    DialogScript script;
    script.then(settingsCaption, [&](HWND dialog) {
        clickButton(dialog, IDC_HOME_PAGE);
        ASSERT_EQ(shellCalls.size(), 1u);
        EXPECT_EQ(shellCalls[0].owner, nullptr);
        EXPECT_EQ(shellCalls[0].verb, "open");
        EXPECT_EQ(shellCalls[0].file, ORLIVANE_HOME_PAGE);
        EXPECT_FALSE(shellCalls[0].parameters);
        EXPECT_FALSE(shellCalls[0].directory);
        EXPECT_EQ(shellCalls[0].show, SW_SHOWNORMAL);
    });
    script.then(settingsCaption, [&](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(dialogItemText(dialog, IDC_MARKERS_COLOR), "255");
        EXPECT_EQ(selectedOf(dialog, IDC_SECONDS_OFF), 0);
        EXPECT_EQ(selectedOf(dialog, IDC_LOGO_OFF), 1);
        EXPECT_EQ(dialogItemTextW(dialog, IDC_FONT_NAME), L"Tahoma");
        clickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(script), IDCANCEL);
}

TEST_F(SettingsDialog, TheFontNameShowsInAHeavyCopyOfTheDialogFont) {
    DialogScript script;
    script.then(settingsCaption, [&](HWND dialog) {
        HFONT lineFont = reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, IDC_FONT_NAME, WM_GETFONT, 0, 0));
        HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
        ASSERT_NE(lineFont, nullptr);
        ASSERT_NE(lineFont, dialogFont);
        LOGFONTA line = {}, base = {};
        GetObjectA(lineFont, sizeof line, &line);
        GetObjectA(dialogFont, sizeof base, &base);
        EXPECT_EQ(line.lfWeight, 1000);
        EXPECT_STREQ(line.lfFaceName, base.lfFaceName);
        EXPECT_EQ(line.lfHeight, base.lfHeight);
        clickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(script), IDCANCEL);
}

TEST_F(SettingsDialog, TemplateLayout) {
    struct Control {
        int id;
        const char* text;
        int x, y, width, height;
    } controls[] = {
        {IDC_MARKERS_COLOR, nullptr, 81, 24, 50, 14}, {IDC_SECONDS_OFF, "Off", 155, 15, 43, 9},
        {IDC_SECONDS_NORMAL, "Normal", 155, 27, 43, 9}, {IDC_SECONDS_FULL_BACK, "Full back", 155, 39, 43, 9},
        {IDC_LOGO_OFF, "Off", 15, 71, 43, 9},          {IDC_LOGO_DATE, "Date", 15, 83, 43, 9},
        {IDC_LOGO_TEXT, "Text:", 15, 95, 31, 9},       {IDC_LOGO_TEXT_EDIT, nullptr, 48, 93, 85, 13},
        {IDC_SELECT_FONT, "Select", 151, 131, 50, 14}, {IDOK, "OK", 218, 7, 50, 14},
        {IDC_SET_DEFAULT, "Set to default", 218, 23, 50, 14}, {IDC_ABOUT, "About", 218, 39, 50, 14},
        {IDC_HOME_PAGE, "Home page", 218, 55, 50, 14}, {IDCANCEL, "Cancel", 218, 81, 50, 14},
        {IDC_FONT_NAME, nullptr, 15, 134, 134, 10},
    };
    DialogScript script;
    script.then(settingsCaption, [&](HWND dialog) {
        expectClientInUnits(dialog, 275, 159);
        for (const Control& c : controls) {
            expectControlInUnits(dialog, c.id, c.x, c.y, c.width, c.height);
            if (c.text) {
                EXPECT_EQ(dialogItemText(dialog, c.id), c.text);
            }
        }
        // Tab order is template order: the children in creation order, and
        // which of them are tab stops.
        const int order[] = {IDC_MARKERS_COLOR, IDC_SECONDS_OFF, IDC_SECONDS_NORMAL, IDC_SECONDS_FULL_BACK,
                             IDC_LOGO_OFF, IDC_LOGO_DATE, IDC_LOGO_TEXT, IDC_LOGO_TEXT_EDIT, IDC_SELECT_FONT,
                             IDOK, IDC_SET_DEFAULT, IDC_ABOUT, IDC_HOME_PAGE, IDCANCEL,
                             IDC_STATIC, IDC_STATIC, IDC_STATIC, IDC_STATIC, IDC_FONT_NAME, IDC_STATIC};
        const bool tabStop[] = {true, true, true, true, true, true, true, true, true, true,
                                true, true, true, true, false, false, false, false, false, false};
        const char* statics[] = {"Markers:", "Color", "Show seconds", "Font of numbers", nullptr, "Logo"};
        HWND child = GetWindow(dialog, GW_CHILD);
        for (size_t i = 0; i < sizeof order / sizeof order[0]; ++i, child = GetWindow(child, GW_HWNDNEXT)) {
            ASSERT_NE(child, nullptr) << i;
            // A label's id -1 may come back as 0xFFFF or -1 depending on the template form.
            const int id = GetDlgCtrlID(child);
            EXPECT_EQ(order[i] == IDC_STATIC ? (id & 0xFFFF) == 0xFFFF : id == order[i], true) << i << ": " << id;
            // A radio button keeps WS_TABSTOP only while it is checked (the
            // button control moves it on BM_SETCHECK), so the tab lands on
            // the selected one of a group.
            char className[32] = "";
            GetClassNameA(child, className, sizeof className);
            const bool radio = lstrcmpiA(className, "Button") == 0 &&
                               (GetWindowLongA(child, GWL_STYLE) & 0x0F) == BS_AUTORADIOBUTTON;
            const bool expectStop = radio ? IsDlgButtonChecked(dialog, id) == BST_CHECKED : tabStop[i];
            EXPECT_EQ((GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP) != 0, expectStop) << i;
            if (i >= 14 && statics[i - 14]) {
                char text[64] = "";
                GetWindowTextA(child, text, sizeof text);
                EXPECT_STREQ(text, statics[i - 14]);
            }
        }
        EXPECT_EQ(child, nullptr) << "no other control";
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_MARKERS_COLOR) << "the first tab stop has the focus";
        const LONG style = GetWindowLongA(GetDlgItem(dialog, IDOK), GWL_STYLE);
        EXPECT_EQ(style & 0x0F, BS_DEFPUSHBUTTON);
        EXPECT_NE(GetWindowLongA(GetDlgItem(dialog, IDC_MARKERS_COLOR), GWL_STYLE) & BS_BITMAP, 0);
        clickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(script), IDCANCEL);
}

// The platform's own picker, answered through its window: the numbers typed
// into its red, green and blue boxes come back as the swatch.
TEST_F(SettingsDialog, TheRealColorPickerAnswersThroughItsWindow) {
    chooseColorCall = ChooseColorA;
    const int redBox = 706, greenBox = 707, blueBox = 708;  // the picker's own control ids
    DialogScript script;
    script.then(settingsCaption, [&](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDC_MARKERS_COLOR, 0); });
    script.then("Color", [&](HWND picker) { PostMessageA(picker, WM_COMMAND, IDCANCEL, 0); });
    script.then(settingsCaption, [&](HWND dialog) {
        EXPECT_EQ(dialogItemText(dialog, IDC_MARKERS_COLOR), "13158600") << "a cancelled pick changes nothing";
        PostMessageA(dialog, WM_COMMAND, IDC_MARKERS_COLOR, 0);
    });
    // It opens on the current colour, so "OK" without a choice keeps it.
    script.then("Color", [&](HWND picker) {
        EXPECT_EQ(GetDlgItemInt(picker, redBox, nullptr, FALSE), 200u);
        EXPECT_EQ(GetDlgItemInt(picker, greenBox, nullptr, FALSE), 200u);
        EXPECT_EQ(GetDlgItemInt(picker, blueBox, nullptr, FALSE), 200u);
        PostMessageA(picker, WM_COMMAND, IDOK, 0);
    });
    script.then(settingsCaption, [&](HWND dialog) {
        EXPECT_EQ(dialogItemText(dialog, IDC_MARKERS_COLOR), "13158600") << "OK alone keeps the colour";
        EXPECT_EQ(swatchColor(dialog), COLORREF(0xC8C8C8));
        PostMessageA(dialog, WM_COMMAND, IDC_MARKERS_COLOR, 0);
    });
    script.then("Color", [&](HWND picker) {
        SetDlgItemInt(picker, redBox, 10, FALSE);
        SetDlgItemInt(picker, greenBox, 20, FALSE);
        SetDlgItemInt(picker, blueBox, 30, FALSE);
        PostMessageA(picker, WM_COMMAND, IDOK, 0);
    });
    script.then(settingsCaption, [&](HWND dialog) {
        EXPECT_EQ(dialogItemText(dialog, IDC_MARKERS_COLOR), std::to_string(RGB(10, 20, 30)));
        EXPECT_EQ(swatchColor(dialog), RGB(10, 20, 30));
        clickButton(dialog, IDOK);
    });
    EXPECT_EQ(run(script), IDOK);
    expectStored(RGB(10, 20, 30), 1, 2, L"Goodfish", L"QUARTZ");
}

}  // namespace
