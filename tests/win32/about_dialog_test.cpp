// The About dialog from its real template with its real procedure: its
// texts, its logo and the three ways it closes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dialog_ids.h"
#include "dialog_test_driver.h"
#include "win32/app_win.h"
#include "resource_ids.h"
#include "win32/dialogs_win.h"
#include "win_test_support.h"

namespace {

const char aboutCaption[] = "About";

std::string tableString(int id) {
    char text[512] = "";
    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    return text;
}

void expectAboutTexts(HWND about) {
    EXPECT_EQ(dialogItemText(about, IDC_ABOUT_PRODUCT), "Orlivane version 2.02");
    const std::string author = tableString(IDS_AUTHOR);
    EXPECT_FALSE(author.empty());
    EXPECT_EQ(dialogItemText(about, IDC_ABOUT_AUTHOR), author);
    EXPECT_FALSE(std::string(app.noticeText).empty());
    EXPECT_EQ(dialogItemText(about, IDC_ABOUT_NOTICE), app.noticeText);
}

class AboutDialog : public testing::Test {
protected:
    void SetUp() override {
        app.instance = GetModuleHandleA(nullptr);
        loadAppTexts(app.instance);
    }
    INT_PTR run(DialogScript& script) { return script.run(app.instance, IDD_ABOUT, aboutDialogProc, nullptr, 0); }
};

TEST_F(AboutDialog, ShowsTheProductLineTheCreditAndTheNotice) {
    DialogScript script;
    script.then(aboutCaption, [&](HWND about) {
        expectAboutTexts(about);
        clickButton(about, IDOK);
    });
    EXPECT_EQ(run(script), IDOK);
}

TEST_F(AboutDialog, ShowsTheLogoBitmap) {
    DialogScript script;
    script.then(aboutCaption, [&](HWND about) {
        HWND picture = GetDlgItem(about, IDC_ABOUT_LOGO);
        HBITMAP logo = reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
        ASSERT_NE(logo, nullptr);
        Capture bitmap = captureBitmap(logo);
        EXPECT_EQ(bitmap.width, 203);
        EXPECT_EQ(bitmap.height, 61);
        // Outline letters of several colours on black.
        EXPECT_EQ(bitmap.at(0, 0), RGB(0, 0, 0));
        EXPECT_EQ(bitmap.at(202, 60), RGB(0, 0, 0));
        int red = 0, green = 0, blue = 0;
        for (COLORREF p : bitmap.pixels) {
            const int r = GetRValue(p), g = GetGValue(p), b = GetBValue(p);
            if (r > 180 && g < 120 && b < 120) ++red;
            if (g > 180 && r < 120 && b < 120) ++green;
            if (b > 180 && r < 160 && g < 160) ++blue;
        }
        EXPECT_GT(red, 20);
        EXPECT_GT(green, 20);
        EXPECT_GT(blue, 20);
        // And the screen shows it pixel for pixel, centred in the sunken
        // frame; the frame's client is about the bitmap's size, so any
        // margin or cut is a pixel or two.
        UpdateWindow(about);
        Capture shown = captureWindow(picture);
        ASSERT_GT(shown.width, 0);
        EXPECT_LE(std::abs(shown.width - 203), 4);
        EXPECT_LE(std::abs(shown.height - 61), 4);
        const int dx = shown.width / 2 - 203 / 2, dy = shown.height / 2 - 61 / 2;
        int differing = 0, compared = 0;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                const int bx = x - dx, by = y - dy;
                if (bx < 0 || by < 0 || bx >= 203 || by >= 61) continue;
                ++compared;
                differing += shown.at(x, y) != bitmap.at(bx, by);
            }
        }
        EXPECT_GT(compared, 195 * 55);
        EXPECT_EQ(differing, 0);
        EXPECT_NE(GetWindowLongA(picture, GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);
        clickButton(about, IDOK);
    });
    EXPECT_EQ(run(script), IDOK);
}

TEST_F(AboutDialog, EscapeAndTheCloseBoxEndItWithTwo) {
    DialogScript escape;
    escape.then(aboutCaption, [&](HWND about) {
        // Through the modal loop, as a real key press arrives.
        PostMessageA(GetFocus() ? GetFocus() : about, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(run(escape), IDCANCEL);

    DialogScript closeBox;
    closeBox.then(aboutCaption, [&](HWND about) { PostMessageA(about, WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(run(closeBox), IDCANCEL);
}

TEST_F(AboutDialog, OpensAgainAndAgainFromTheSettingsDialogWithoutChangingIt) {
    deleteSettingsKey();
    const char settingsCaption[] = "Settings of Orlivane";
    DialogScript script;
    for (int round = 0; round < 3; ++round) {
        script.then(settingsCaption, [&](HWND dialog) {
            EXPECT_EQ(dialogItemText(dialog, IDC_MARKERS_COLOR), "13158600");
            EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_SECONDS_NORMAL), BST_CHECKED);
            EXPECT_EQ(dialogItemText(dialog, IDC_FONT_NAME), "Goodfish");
            PostMessageA(dialog, WM_COMMAND, IDC_ABOUT, 0);
        });
        script.then(aboutCaption, [&](HWND about) {
            EXPECT_EQ(GetWindow(about, GW_OWNER), FindWindowA("#32770", settingsCaption));
            expectAboutTexts(about);
            clickButton(about, IDOK);
        });
    }
    script.then(settingsCaption, [&](HWND dialog) {
        EXPECT_EQ(dialogItemText(dialog, IDC_LOGO_TEXT_EDIT), "QUARTZ");
        clickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(script.run(app.instance, IDD_SETTINGS, settingsDialogProc, nullptr, 0), IDCANCEL);
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Corvanta\\Orlivane", 0, KEY_READ, &key), ERROR_SUCCESS)
        << "nothing was saved";
    if (key) RegCloseKey(key);
    writeInstallKey(L"C:\\windows\\system32");
}

TEST_F(AboutDialog, TemplateLayout) {
    struct Control {
        int id, x, y, width, height;
    } controls[] = {{IDOK, 151, 7, 50, 14},
                    {IDC_ABOUT_PRODUCT, 7, 53, 137, 12},
                    {IDC_ABOUT_AUTHOR, 7, 70, 137, 12},
                    {IDC_ABOUT_NOTICE, 7, 89, 137, 12}};
    DialogScript script;
    script.then(aboutCaption, [&](HWND about) {
        expectClientInUnits(about, 208, 108);
        for (const Control& c : controls) {
            expectControlInUnits(about, c.id, c.x, c.y, c.width, c.height);
            HWND control = GetDlgItem(about, c.id);
            if (c.id != IDOK) {
                EXPECT_NE(GetWindowLongA(control, GWL_STYLE) & SS_CENTER, 0) << c.id;
                EXPECT_NE(GetWindowLongA(control, GWL_EXSTYLE) & WS_EX_STATICEDGE, 0) << c.id;
            }
        }
        EXPECT_EQ(GetDlgItem(about, IDCANCEL), nullptr) << "no Cancel button";
        clickButton(about, IDOK);
    });
    EXPECT_EQ(run(script), IDOK);
}

}  // namespace
