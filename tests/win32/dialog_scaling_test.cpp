// The dialogs at 150 % (144 dpi): the About logo and the font chooser's
// sample grow with the dialog instead of staying at their 96-dpi size; at
// 144 and 200 % (192 dpi) the settings dialog is laid out in its scaled
// font and its font-name line stays heavy. Wine takes the scale from the
// registry once, when a process starts, so those checks run in a child
// process of this suite started with LogPixels at that scale; the value is
// put back as soon as the child has read it.
//
// A dialog moved to a monitor of another scale gets WM_DPICHANGED, which
// Wine never sends by itself: the tests of DialogDpiChange send it to
// dialogs made at 96 dpi and check that each then is what a dialog made at
// the new scale is. Longer than most test files: each check measures the
// dialog from its own template and pixels (its controls' boxes, the ink of
// the font-name line), with helpers that both the scales a child starts at
// and the scale changes use.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialog_ids.h"
#include "dialog_test_driver.h"
#include "win32/dialog_dpi_win.h"
#include "win32/app_win.h"
#include "resource_ids.h"
#include "win32/dialogs_win.h"
#include "win_test_support.h"

namespace {

const char childVariable[] = "ORLIVANE_SCALED_CHILD";
const char scaleTakenEvent[] = "Local\\Orlivane.Test.ScaleTaken";
const wchar_t desktopKey[] = L"Control Panel\\Desktop";
constexpr int scaledDpi = 144;

// The scale the child was started at; 0 in the suite's own process.
int childDpi() {
    char text[16] = "";
    if (GetEnvironmentVariableA(childVariable, text, sizeof text) == 0) return 0;
    return std::atoi(text);
}
bool inChild() { return childDpi() != 0; }

// HKCU\Control Panel\Desktop\LogPixels set for the processes started while
// it lives, and put back as it was.
class LogPixelsSetting {
public:
    explicit LogPixelsSetting(DWORD dpi) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, desktopKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return;
        DWORD size = sizeof previous_, type = 0;
        hadValue_ = RegQueryValueExW(key, L"LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&previous_),
                                     &size) == ERROR_SUCCESS &&
                    type == REG_DWORD;
        set_ = RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi) ==
               ERROR_SUCCESS;
        RegCloseKey(key);
    }
    ~LogPixelsSetting() { restore(); }
    bool isSet() const { return set_; }
    void restore() {
        if (!set_) return;
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, desktopKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
        if (hadValue_) {
            RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous_), sizeof previous_);
        } else {
            RegDeleteValueW(key, L"LogPixels");
        }
        RegCloseKey(key);
        set_ = false;
    }

private:
    DWORD previous_ = 0;
    bool hadValue_ = false;
    bool set_ = false;
};

int screenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// In the child: the scale is read, the parent may put the registry back.
void tellParentTheScaleIsTaken() {
    HANDLE taken = OpenEventA(EVENT_MODIFY_STATE, FALSE, scaleTakenEvent);
    if (taken) {
        SetEvent(taken);
        CloseHandle(taken);
    }
}

// Runs this suite's tests that match filter in a child started at dpi.
void runScaledChild(int dpi, const char* filter) {
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, scaleTakenEvent);
    ASSERT_NE(taken, nullptr);
    ResetEvent(taken);
    LogPixelsSetting scale(static_cast<DWORD>(dpi));
    ASSERT_TRUE(scale.isSet());
    SetEnvironmentVariableA(childVariable, std::to_string(dpi).c_str());
    Process child = startProcess(std::string("\"") + self + "\" --gtest_filter=" + filter);
    SetEnvironmentVariableA(childVariable, nullptr);
    ASSERT_NE(child.handle, nullptr);
    HANDLE either[2] = {taken, child.handle};
    WaitForMultipleObjects(2, either, FALSE, 30000);
    scale.restore();
    CloseHandle(taken);
    EXPECT_EQ(waitPumping(child, 60000), 0) << "the checks at " << dpi << " dpi failed (their output is above)";
    EXPECT_EQ(screenDpi(), 96) << "this process keeps the scale it started with";
}

TEST(DialogScaling, At150PercentTheLogoAndTheFontSampleGrowWithTheDialog) {
    if (inChild()) GTEST_SKIP() << "the child runs the scaled checks";
    runScaledChild(scaledDpi, "ScaledDialogs.*");
}

TEST(DialogScaling, At200PercentTheSettingsDialogIsLaidOutInItsScaledFont) {
    if (inChild()) GTEST_SKIP() << "the child runs the scaled checks";
    runScaledChild(192, "ScaledDialogs.TheSettingsDialog*");
}

// The box around the pixels of a capture that are not black (the logo's
// ground) or not white (the sample's ground).
struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

Box inkOf(const Capture& capture, COLORREF ground, int margin = 0) {
    Box box = {capture.width, capture.height, 0, 0};
    for (int y = margin; y < capture.height - margin; ++y) {
        for (int x = margin; x < capture.width - margin; ++x) {
            if (capture.at(x, y) == ground) continue;
            box.left = (std::min)(box.left, x);
            box.top = (std::min)(box.top, y);
            box.right = (std::max)(box.right, x + 1);
            box.bottom = (std::max)(box.bottom, y + 1);
        }
    }
    return box;
}

// The box around the logo's coloured letters: pixels of a clear hue, which
// neither its black ground nor the grey of the dialog around it has.
Box colouredBox(const Capture& capture) {
    Box box = {capture.width, capture.height, 0, 0};
    for (int y = 0; y < capture.height; ++y) {
        for (int x = 0; x < capture.width; ++x) {
            const COLORREF p = capture.at(x, y);
            const int r = GetRValue(p), g = GetGValue(p), b = GetBValue(p);
            if ((std::max)({r, g, b}) - (std::min)({r, g, b}) < 96) continue;
            box.left = (std::min)(box.left, x);
            box.top = (std::min)(box.top, y);
            box.right = (std::max)(box.right, x + 1);
            box.bottom = (std::max)(box.bottom, y + 1);
        }
    }
    return box;
}

class ScaledDialogs : public testing::Test {
protected:
    void SetUp() override {
        if (!inChild()) GTEST_SKIP() << "runs in the child started at 144 dpi";
        tellParentTheScaleIsTaken();
        ASSERT_EQ(screenDpi(), childDpi()) << "the child did not start at its scale";
        app.instance = GetModuleHandleA(nullptr);
        loadAppTexts(app.instance);
    }
};

TEST_F(ScaledDialogs, TheAboutLogoGrowsWithItsFrame) {
    HBITMAP drawn = static_cast<HBITMAP>(
        LoadImageA(app.instance, MAKEINTRESOURCEA(IDB_LOGO), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(drawn, nullptr);
    const Capture original = captureBitmap(drawn);
    DeleteObject(drawn);
    ASSERT_EQ(original.width, 203);
    const Box originalInk = colouredBox(original);

    DialogScript script;
    script.then("About", [&](HWND about) {
        EXPECT_EQ(windowDpi(about), scaledDpi);
        HWND picture = GetDlgItem(about, IDC_ABOUT_LOGO);
        RECT frame;
        GetClientRect(picture, &frame);
        // The dialog units grew the frame by about half.
        EXPECT_GE(frame.right, 203 * 14 / 10);
        EXPECT_GE(frame.bottom, 61 * 14 / 10);

        HBITMAP shownLogo = reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
        ASSERT_NE(shownLogo, nullptr);
        const Capture logo = captureBitmap(shownLogo);
        std::printf("frame %ldx%ld, logo %dx%d\n", frame.right, frame.bottom, logo.width, logo.height);
        EXPECT_LE(logo.width, frame.right);
        EXPECT_LE(logo.height, frame.bottom);
        EXPECT_TRUE(logo.width >= frame.right - 4 || logo.height >= frame.bottom - 4) << "it fills its frame";
        EXPECT_LE(std::abs(logo.width * 61 - logo.height * 203), 2 * 203) << "in its own proportions";

        // On the screen: the letters span half as much again as in the
        // bitmap drawn for 96 dpi, centred, in their colours.
        UpdateWindow(about);
        const Capture shown = captureWindow(picture);
        const Box ink = colouredBox(shown);
        const double grown = static_cast<double>(ink.width()) / originalInk.width();
        std::printf("letters %d pixels wide, %d at 96 dpi (x %.3f)\n", ink.width(), originalInk.width(), grown);
        EXPECT_GT(grown, 1.4);
        EXPECT_LT(grown, 1.6);
        EXPECT_GT(static_cast<double>(ink.height()) / originalInk.height(), 1.4);
        EXPECT_LE(std::abs(ink.left - (shown.width - ink.right)), 8) << "centred across";
        int red = 0, green = 0, blue = 0;
        for (COLORREF p : shown.pixels) {
            const int r = GetRValue(p), g = GetGValue(p), b = GetBValue(p);
            if (r > 180 && g < 120 && b < 120) ++red;
            if (g > 180 && r < 120 && b < 120) ++green;
            if (b > 180 && r < 160 && g < 160) ++blue;
        }
        EXPECT_GT(red, 40);
        EXPECT_GT(green, 40);
        EXPECT_GT(blue, 40);
        clickButton(about, IDOK);
    });
    EXPECT_EQ(script.run(app.instance, IDD_ABOUT, aboutDialogProc, nullptr, 0), IDOK);
}

// The sample text's box, drawn with a font of the given cell height into a
// white area of the given size, as the preview draws it.
Box sampleInk(const char* family, int cellHeight, int width, int height) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
    RECT area = {0, 0, width, height};
    FillRect(memory, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HFONT font = CreateFontA(cellHeight, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, 0, family);
    HGDIOBJ previousFont = SelectObject(memory, font);
    SetTextColor(memory, RGB(0, 0, 0));
    SetBkColor(memory, RGB(255, 255, 255));
    DrawTextA(memory, "I III V VII XI XI", -1, &area, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    SelectObject(memory, previousFont);
    DeleteObject(font);
    SelectObject(memory, previousBitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    const Box box = inkOf(captureBitmap(bitmap), RGB(255, 255, 255));
    DeleteObject(bitmap);
    return box;
}

// The font chooser as the settings dialog opens it: from a caller whose
// name control holds the family, with the sample text of the numerals.
// Runs script over it and gives the dialog's result (-1 when the caller
// could not be made).
INT_PTR runFontChooser(HINSTANCE instance, DialogScript& script) {
    const int nameControl = 301;
    HWND caller = CreateWindowExA(0, "STATIC", "caller", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr, nullptr,
                                  instance, nullptr);
    if (!caller) {
        ADD_FAILURE() << "no caller window";
        return -1;
    }
    HWND name = CreateWindowExA(0, "STATIC", "Liberation Sans", WS_CHILD, 0, 0, 10, 10, caller,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(nameControl)), instance, nullptr);
    EXPECT_NE(name, nullptr);
    FontChooserRequest request = {"I III V VII XI XI", 0, 0, nameControl};
    const INT_PTR result =
        script.run(instance, IDD_FONT_CHOOSER, fontChooserDialogProc, caller, reinterpret_cast<LPARAM>(&request));
    DestroyWindow(caller);
    return result;
}

TEST_F(ScaledDialogs, TheFontSampleGrowsWithTheDialog) {
    DialogScript script;
    script.then("Font chooser", [&](HWND chooser) {
        HWND preview = GetDlgItem(chooser, IDC_FONT_PREVIEW);
        UpdateWindow(chooser);
        const Capture shown = captureWindow(preview);
        ASSERT_GT(shown.width, 0);
        const Box ink = inkOf(shown, RGB(255, 255, 255), 1);  // inside the frame's one pixel
        // The same text in the same family, in a 40-pixel cell (the 96-dpi
        // size) and in one half as high again.
        const Box small = sampleInk("Liberation Sans", 40, shown.width, shown.height);
        const Box large = sampleInk("Liberation Sans", 60, shown.width, shown.height);
        std::printf("sample %dx%d; 40-pixel cell %dx%d, 60-pixel cell %dx%d\n", ink.width(), ink.height(),
                    small.width(), small.height(), large.width(), large.height());
        EXPECT_EQ(ink.width(), large.width());
        EXPECT_EQ(ink.height(), large.height());
        EXPECT_GE(ink.height(), small.height() * 14 / 10);
        const int cellTop = (shown.height - 60) / 2;
        EXPECT_GE(ink.top, cellTop - 1);
        EXPECT_LE(ink.bottom, cellTop + 61);
        clickButton(chooser, IDCANCEL);
    });
    EXPECT_EQ(runFontChooser(app.instance, script), 0);
}

// --- the settings dialog at a scale, made there or moved there -------------

// The dialog's template font, MS Shell Dlg 8, as the dialog manager makes
// it for a scale.
int dialogFontHeight(int dpi) { return -MulDiv(8, dpi, 72); }

// The base units of a font the way the dialog manager works them out: the
// 52 letters' average width, rounded, and the cell height.
SIZE baseUnitsOf(HFONT font) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);
    SIZE extent = {};
    GetTextExtentPoint32A(screen, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &extent);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return SIZE{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

struct TemplateControl {
    int id;
    int x, y, width, height;
};
// The settings template's controls, in dialog units.
const TemplateControl settingsControls[] = {
    {IDC_MARKERS_COLOR, 81, 24, 50, 14}, {IDC_SECONDS_OFF, 155, 15, 43, 9},  {IDC_SECONDS_NORMAL, 155, 27, 43, 9},
    {IDC_SECONDS_FULL_BACK, 155, 39, 43, 9}, {IDC_LOGO_OFF, 15, 71, 43, 9}, {IDC_LOGO_DATE, 15, 83, 43, 9},
    {IDC_LOGO_TEXT, 15, 95, 31, 9},      {IDC_LOGO_TEXT_EDIT, 48, 93, 85, 13}, {IDC_SELECT_FONT, 151, 131, 50, 14},
    {IDOK, 218, 7, 50, 14},              {IDC_SET_DEFAULT, 218, 23, 50, 14}, {IDC_ABOUT, 218, 39, 50, 14},
    {IDC_HOME_PAGE, 218, 55, 50, 14},    {IDCANCEL, 218, 81, 50, 14},        {IDC_FONT_NAME, 15, 134, 134, 10},
};

// The settings dialog as a dialog made at dpi is: its font the template's
// at that scale, every control where the base units of that font put it,
// each control in the dialog font but the font-name line, which is a
// heavy copy of it.
void expectSettingsDialogAt(HWND dialog, int dpi) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    // The font the dialog's controls show (the dialog manager's own record
    // of its font, WM_GETFONT of the dialog, keeps the one it made).
    HFONT dialogFont = reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, IDOK, WM_GETFONT, 0, 0));
    ASSERT_NE(dialogFont, nullptr);
    LOGFONTA base = {};
    GetObjectA(dialogFont, sizeof base, &base);
    EXPECT_EQ(base.lfHeight, dialogFontHeight(dpi));
    const SIZE units = baseUnitsOf(dialogFont);
    std::printf("%d dpi: dialog font %ld (%s), base units %ldx%ld\n", dpi, base.lfHeight, base.lfFaceName, units.cx,
                units.cy);
    for (const TemplateControl& c : settingsControls) {
        HWND control = GetDlgItem(dialog, c.id);
        ASSERT_NE(control, nullptr) << c.id;
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, MulDiv(c.x, units.cx, 4)) << c.id;
        EXPECT_EQ(r.top, MulDiv(c.y, units.cy, 8)) << c.id;
        EXPECT_EQ(r.right - r.left, MulDiv(c.width, units.cx, 4)) << c.id;
        EXPECT_EQ(r.bottom - r.top, MulDiv(c.height, units.cy, 8)) << c.id;
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        if (c.id != IDC_FONT_NAME) {
            EXPECT_EQ(font, dialogFont) << c.id;
        }
    }
    HFONT lineFont = reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, IDC_FONT_NAME, WM_GETFONT, 0, 0));
    ASSERT_NE(lineFont, nullptr);
    ASSERT_NE(lineFont, dialogFont);
    LOGFONTA line = {};
    GetObjectA(lineFont, sizeof line, &line);
    EXPECT_GE(line.lfWeight, FW_BOLD);
    EXPECT_EQ(line.lfHeight, base.lfHeight);
    EXPECT_STREQ(line.lfFaceName, base.lfFaceName);
    // What the font mapper gives for it: a bold face of the family.
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, lineFont);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(screen, sizeof face, face);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    std::printf("%d dpi: font-name line %ld, weight %ld, mapped to %s of weight %ld\n", dpi, line.lfHeight,
                line.lfWeight, face, metrics.tmWeight);
    EXPECT_GE(metrics.tmWeight, FW_BOLD) << face;
}

// The dark pixels of the font-name line as the screen shows it.
int lineInk(HWND dialog) {
    UpdateWindow(dialog);
    const Capture shown = captureWindow(GetDlgItem(dialog, IDC_FONT_NAME));
    int n = 0;
    for (COLORREF p : shown.pixels) n += GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 96;
    return n;
}

// The heavy line and the same text in the dialog font: the dark pixels of
// each on the screen.
struct LineInk {
    int heavy, regular;
};
LineInk lineInks(HWND dialog) {
    SetDlgItemTextA(dialog, IDC_FONT_NAME, "Liberation Sans");
    const int heavy = lineInk(dialog);
    HFONT dialogFont = reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, IDOK, WM_GETFONT, 0, 0));
    HFONT lineFont = reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, IDC_FONT_NAME, WM_GETFONT, 0, 0));
    SendDlgItemMessageA(dialog, IDC_FONT_NAME, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont), TRUE);
    const int regular = lineInk(dialog);
    SendDlgItemMessageA(dialog, IDC_FONT_NAME, WM_SETFONT, reinterpret_cast<WPARAM>(lineFont), TRUE);
    return LineInk{heavy, regular};
}

// Made at 144 or 192 dpi. (Wine draws its Tahoma, which MS Shell Dlg
// names, with the same pixels at weight 400 and 700 from 16 pixels up,
// though it reports the bold face: the ink is printed, not compared; see
// docs/reliability.md.)
TEST_F(ScaledDialogs, TheSettingsDialogIsLaidOutInItsScaledFontWithAHeavyFontName) {
    DialogScript script;
    script.then("Settings of Orlivane", [&](HWND dialog) {
        expectSettingsDialogAt(dialog, childDpi());
        const LineInk ink = lineInks(dialog);
        std::printf("%d dpi: ink of the line %d, in the dialog font %d\n", childDpi(), ink.heavy, ink.regular);
        clickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(script.run(app.instance, IDD_SETTINGS, settingsDialogProc, nullptr, 0), IDCANCEL);
}

class DialogDpiChange : public testing::Test {
protected:
    void SetUp() override {
        if (inChild()) GTEST_SKIP() << "runs in the suite's own process, at 96 dpi";
        ASSERT_EQ(screenDpi(), 96);
        app.instance = GetModuleHandleA(nullptr);
        loadAppTexts(app.instance);
    }
    // WM_DPICHANGED as the system sends it: the scale twice, and a
    // rectangle for the window at that scale.
    static LRESULT sendDpiChange(HWND dialog, int dpi, RECT suggested) {
        return SendMessageA(dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }
    static void expectWindowRect(HWND window, const RECT& want) {
        RECT got;
        GetWindowRect(window, &got);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.right, want.right);
        EXPECT_EQ(got.bottom, want.bottom);
    }
};

// 96 -> 144 -> 192 -> 96: at each the dialog takes the suggested rectangle
// and is what a dialog made at that scale is, the heavy line included; back
// at 96 every control is where it started.
TEST_F(DialogDpiChange, TheSettingsDialogFollowsEachScaleWithItsHeavyLine) {
    DialogScript script;
    script.then("Settings of Orlivane", [&](HWND dialog) {
        expectSettingsDialogAt(dialog, 96);
        // At 96 dpi Wine's Tahoma draws the heavy line heavier.
        const LineInk ink = lineInks(dialog);
        std::printf("96 dpi: ink of the line %d, in the dialog font %d\n", ink.heavy, ink.regular);
        EXPECT_GT(ink.heavy, ink.regular * 13 / 10);
        RECT start;
        GetWindowRect(dialog, &start);
        struct Step {
            int dpi;
            RECT suggested;
        } steps[] = {
            {144, {100, 50, 100 + 640, 50 + 420}},
            {192, {20, 30, 20 + 860, 30 + 560}},
            {96, start},
        };
        for (const Step& step : steps) {
            sendDpiChange(dialog, step.dpi, step.suggested);
            expectWindowRect(dialog, step.suggested);
            expectSettingsDialogAt(dialog, step.dpi);
        }
        clickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(script.run(app.instance, IDD_SETTINGS, settingsDialogProc, nullptr, 0), IDCANCEL);
}

// The logo grows from the picture drawn for 96 dpi at every new scale, and
// is that picture again back at 96.
TEST_F(DialogDpiChange, TheAboutLogoGrowsAtTheNewScaleAndShrinksBack) {
    DialogScript script;
    script.then("About", [&](HWND about) {
        HWND picture = GetDlgItem(about, IDC_ABOUT_LOGO);
        UpdateWindow(about);
        const Box at96 = colouredBox(captureWindow(picture));
        RECT start;
        GetWindowRect(about, &start);
        RECT suggested = {40, 40, 40 + (start.right - start.left) * 3 / 2, 40 + (start.bottom - start.top) * 3 / 2};
        sendDpiChange(about, 144, suggested);
        expectWindowRect(about, suggested);
        UpdateWindow(about);
        const Box at144 = colouredBox(captureWindow(picture));
        const double grown = static_cast<double>(at144.width()) / at96.width();
        std::printf("logo letters %d pixels wide at 96 dpi, %d after the change to 144 (x %.3f)\n", at96.width(),
                    at144.width(), grown);
        EXPECT_GT(grown, 1.4);
        EXPECT_LT(grown, 1.6);
        sendDpiChange(about, 96, start);
        expectWindowRect(about, start);
        UpdateWindow(about);
        const Box back = colouredBox(captureWindow(picture));
        EXPECT_EQ(back.width(), at96.width());
        EXPECT_EQ(back.height(), at96.height());
        clickButton(about, IDOK);
    });
    EXPECT_EQ(script.run(app.instance, IDD_ABOUT, aboutDialogProc, nullptr, 0), IDOK);
}

// The font chooser's sample is drawn in the cell of the new scale.
TEST_F(DialogDpiChange, TheFontSampleTakesTheCellOfTheNewScale) {
    DialogScript script;
    script.then("Font chooser", [&](HWND chooser) {
        RECT start;
        GetWindowRect(chooser, &start);
        RECT suggested = {0, 0, (start.right - start.left) * 3 / 2, (start.bottom - start.top) * 3 / 2};
        sendDpiChange(chooser, 144, suggested);
        expectWindowRect(chooser, suggested);
        HWND preview = GetDlgItem(chooser, IDC_FONT_PREVIEW);
        InvalidateRect(chooser, nullptr, TRUE);
        UpdateWindow(chooser);
        const Capture shown = captureWindow(preview);
        ASSERT_GT(shown.width, 0);
        const Box ink = inkOf(shown, RGB(255, 255, 255), 1);
        const Box large = sampleInk("Liberation Sans", 60, shown.width, shown.height);
        std::printf("sample after the change %dx%d; 60-pixel cell %dx%d\n", ink.width(), ink.height(),
                    large.width(), large.height());
        EXPECT_EQ(ink.width(), large.width());
        EXPECT_EQ(ink.height(), large.height());
        clickButton(chooser, IDCANCEL);
    });
    EXPECT_EQ(runFontChooser(app.instance, script), 0);
}

}  // namespace
