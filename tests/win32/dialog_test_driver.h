// Drives a real modal dialog from inside its own modal loop: a thread timer,
// which the dialog manager dispatches like any message, waits for the
// dialog named by each step to be the topmost enabled dialog of the thread
// and then runs the step on it. Nested modal dialogs (the font chooser, the
// colour picker, About) run their own loops, which dispatch the same timer,
// so a step may open one and later steps act on it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class DialogScript {
public:
    // Runs act on the dialog captioned caption once it is on top.
    DialogScript& then(const char* caption, std::function<void(HWND)> act) {
        steps_.push_back(Step{caption, std::move(act)});
        return *this;
    }

    // DialogBoxParamA with the given template and procedure; the result is
    // the dialog's. A script that stalls cancels every open dialog and fails.
    INT_PTR run(HINSTANCE instance, int templateId, DLGPROC procedure, HWND owner, LPARAM parameter) {
        current() = this;
        deadline_ = GetTickCount() + 15000;
        const UINT_PTR timer = SetTimer(nullptr, 0, 10, onTick);
        const INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), owner, procedure, parameter);
        KillTimer(nullptr, timer);
        current() = nullptr;
        EXPECT_EQ(next_, steps_.size()) << "the dialog ended before every step ran";
        return result;
    }

    // The topmost visible, enabled dialog window of this thread.
    static HWND topDialog() {
        HWND found = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), findTop, reinterpret_cast<LPARAM>(&found));
        return found;
    }

    static std::string captionOf(HWND window) {
        char text[256] = "";
        GetWindowTextA(window, text, sizeof text);
        return text;
    }

private:
    struct Step {
        std::string caption;
        std::function<void(HWND)> act;
    };

    static DialogScript*& current() {
        static DialogScript* script = nullptr;
        return script;
    }

    static BOOL CALLBACK findTop(HWND window, LPARAM parameter) {
        char className[64] = "";
        GetClassNameA(window, className, sizeof className);
        if (lstrcmpA(className, "#32770") != 0 || !IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
        *reinterpret_cast<HWND*>(parameter) = window;
        return FALSE;
    }

    static void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
        DialogScript* script = current();
        if (!script) return;
        HWND top = topDialog();
        if (!top) return;
        if (script->next_ < script->steps_.size()) {
            Step& step = script->steps_[script->next_];
            if (captionOf(top) == step.caption) {
                // Advance first: the step may run a nested modal loop, in
                // which later ticks take the following steps.
                ++script->next_;
                step.act(top);
                script->deadline_ = GetTickCount() + 15000;
                return;
            }
        }
        if (static_cast<LONG>(GetTickCount() - script->deadline_) > 0) {
            if (!script->stalled_) {
                ADD_FAILURE() << "dialog script stalled at step " << script->next_ << " with \"" << captionOf(top)
                              << "\" on top";
                script->stalled_ = true;
            }
            PostMessageA(top, WM_COMMAND, IDCANCEL, 0);
        }
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    DWORD deadline_ = 0;
    bool stalled_ = false;
};

inline std::string dialogItemText(HWND dialog, int id) {
    char text[1024] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

inline std::wstring dialogItemTextW(HWND dialog, int id) {
    wchar_t text[1024] = L"";
    GetDlgItemTextW(dialog, id, text, 1024);
    return text;
}

// The dialog's client area is the template's size in dialog units.
inline void expectClientInUnits(HWND dialog, int width, int height) {
    RECT client;
    GetClientRect(dialog, &client);
    RECT units = {0, 0, width, height};
    MapDialogRect(dialog, &units);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
}

// A control sits where its template line puts it. The dialog manager maps
// position and size apart, as MapDialogRect maps each field, so the right
// edge is the mapped x plus the mapped width.
inline void expectControlInUnits(HWND dialog, int id, int x, int y, int width, int height) {
    HWND control = GetDlgItem(dialog, id);
    ASSERT_NE(control, nullptr) << id;
    RECT expected = {x, y, width, height};
    MapDialogRect(dialog, &expected);
    expected.right += expected.left;
    expected.bottom += expected.top;
    RECT actual;
    GetWindowRect(control, &actual);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, expected.left) << id;
    EXPECT_EQ(actual.top, expected.top) << id;
    EXPECT_EQ(actual.right, expected.right) << id;
    EXPECT_EQ(actual.bottom, expected.bottom) << id;
}

inline void clickButton(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// 32-bit pixels of a window's client area as COLORREF values, row by row.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline Capture captureBitmap(HBITMAP bitmap) {
    Capture capture;
    BITMAP info = {};
    if (!GetObjectA(bitmap, sizeof info, &info)) return capture;
    capture.width = info.bmWidth;
    capture.height = info.bmHeight;
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = info.bmWidth;
    format.bmiHeader.biHeight = -info.bmHeight;  // top-down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> raw(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, info.bmHeight, raw.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    capture.pixels.resize(raw.size());
    // DIB pixels are 0x00RRGGBB; COLORREF is 0x00BBGGRR.
    for (size_t i = 0; i < raw.size(); ++i) {
        const DWORD p = raw[i];
        capture.pixels[i] = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    return capture;
}

inline Capture captureWindow(HWND window) {
    RECT area;
    GetClientRect(window, &area);
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, area.right, area.bottom);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, area.right, area.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    Capture capture = captureBitmap(bitmap);
    DeleteObject(bitmap);
    return capture;
}
