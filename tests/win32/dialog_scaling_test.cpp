// The dialogs at 150 % (144 dpi): the About logo and the font chooser's
// sample grow with the dialog instead of staying at their 96-dpi size.
// Wine takes the scale from the registry once, when a process starts, so the
// checks run in a child process of this suite started with LogPixels at 144;
// the value is put back as soon as the child has read it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialog_ids.h"
#include "dialog_test_driver.h"
#include "win32/app_win.h"
#include "resource_ids.h"
#include "win32/dialogs_win.h"
#include "win_test_support.h"

namespace {

const char childVariable[] = "ORLIVANE_SCALED_CHILD";
const char scaleTakenEvent[] = "Local\\Orlivane.Test.ScaleTaken";
const wchar_t desktopKey[] = L"Control Panel\\Desktop";
constexpr int scaledDpi = 144;

bool inChild() { return GetEnvironmentVariableA(childVariable, nullptr, 0) > 0; }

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

TEST(DialogScaling, At150PercentTheLogoAndTheFontSampleGrowWithTheDialog) {
    if (inChild()) GTEST_SKIP() << "the child runs the scaled checks";
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, scaleTakenEvent);
    ASSERT_NE(taken, nullptr);
    LogPixelsSetting scale(scaledDpi);
    ASSERT_TRUE(scale.isSet());
    SetEnvironmentVariableA(childVariable, "1");
    Process child = startProcess(std::string("\"") + self + "\" --gtest_filter=ScaledDialogs.*");
    SetEnvironmentVariableA(childVariable, nullptr);
    ASSERT_NE(child.handle, nullptr);
    HANDLE either[2] = {taken, child.handle};
    WaitForMultipleObjects(2, either, FALSE, 30000);
    scale.restore();
    CloseHandle(taken);
    EXPECT_EQ(waitPumping(child, 60000), 0) << "the checks at 144 dpi failed (their output is above)";
    EXPECT_EQ(screenDpi(), 96) << "this process keeps the scale it started with";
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
        ASSERT_EQ(screenDpi(), scaledDpi) << "the child did not start at 150 %";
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

TEST_F(ScaledDialogs, TheFontSampleGrowsWithTheDialog) {
    const int nameControl = 301;
    HWND caller = CreateWindowExA(0, "STATIC", "caller", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr, nullptr,
                                  app.instance, nullptr);
    ASSERT_NE(caller, nullptr);
    HWND name = CreateWindowExA(0, "STATIC", "Liberation Sans", WS_CHILD, 0, 0, 10, 10, caller,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(nameControl)), app.instance, nullptr);
    ASSERT_NE(name, nullptr);
    FontChooserRequest request = {"I III V VII XI XI", 0, 0, nameControl};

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
    EXPECT_EQ(script.run(app.instance, IDD_FONT_CHOOSER, fontChooserDialogProc, caller,
                         reinterpret_cast<LPARAM>(&request)),
              0);
    DestroyWindow(caller);
}

}  // namespace
