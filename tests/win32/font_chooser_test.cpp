// The font chooser from its real template with its real procedure. Most
// tests give it a plain test window as the caller, holding the controls
// that a request names; the last one goes through the settings dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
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

// Each script step is given the caption of the dialog it belongs to. Most tests use this one
// throughout, and the last one alternates it with the settings dialog's caption.
const char chooserCaption[] = "Font chooser";
// Ids of the three static controls in the test caller. A request names controls by these ids, and
// the chooser reads the name and the colours from their text.
const int nameControl = 301, backControl = 302, textControl = 303;

// Reads the families in list order, so a position in the vector is also an index into the list
// box; indexOf and chooseEntry depend on that. If the message fails, the count is LB_ERR (-1), the
// loop does not run and the result is empty.
std::vector<std::string> listedFamilies(HWND chooser) {
    HWND list = GetDlgItem(chooser, IDC_FONT_LIST);
    std::vector<std::string> names;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXT is not told the size of the buffer, so the buffer must be larger than any
        // family name in the list. A LOGFONTA face name takes at most 32 bytes.
        char name[256] = "";
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name));
        names.push_back(name);
    }
    return names;
}

std::string selectedFamily(HWND chooser) {
    HWND list = GetDlgItem(chooser, IDC_FONT_LIST);
    const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // With no selection a text comes back that is no family name, so a failed comparison prints
    // something readable.
    if (index == LB_ERR) return "(none)";
    char name[256] = "";
    SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name));
    return name;
}

// Selects an entry as a click on it would: the list tells the dialog.
void chooseEntry(HWND chooser, int index) {
    HWND list = GetDlgItem(chooser, IDC_FONT_LIST);
    // LB_SETCURSEL sends no LBN_SELCHANGE when a program uses it, so the notification has to be
    // sent by hand; without it the dialog would not hear of the change. An index of -1 clears the
    // selection.
    SendMessageA(list, LB_SETCURSEL, index, 0);
    SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDC_FONT_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// Matches the whole name, including case. The result is -1 when the family is missing, and
// chooseEntry would take that as "select nothing", so several tests check the index first.
int indexOf(HWND chooser, const std::string& family) {
    std::vector<std::string> names = listedFamilies(chooser);
    auto at = std::find(names.begin(), names.end(), family);
    return at == names.end() ? -1 : static_cast<int>(at - names.begin());
}

// Font types of the system's families, by their own enumeration.
int CALLBACK collectType(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM parameter) {
    // The parameter is the address of the vector in systemFamilies. That local is still alive
    // here, because the enumeration calls back before it returns.
    auto* types = reinterpret_cast<std::vector<std::pair<std::string, DWORD>>*>(parameter);
    types->push_back({font->lfFaceName, type});
    // A nonzero result keeps the enumeration going; 0 would stop it after the first family.
    return 1;
}

// Keeps repeated names as they come. Callers either collect them in a set or count them in a map,
// so this must not remove duplicates itself.
std::vector<std::pair<std::string, DWORD>> systemFamilies() {
    std::vector<std::pair<std::string, DWORD>> types;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesA(dc, nullptr, collectType, reinterpret_cast<LPARAM>(&types));
    ReleaseDC(nullptr, dc);
    return types;
}

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    // The comparison below reads prefix.size() characters from both strings, so a shorter text has
    // to be turned away first.
    if (text.size() < prefix.size()) return false;
    // Only the first prefix.size() characters of the text take part. For "liberation s" that is
    // 12, so "Liberation Sans" is compared as "Liberation S" and matches when case is ignored.
    return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, text.c_str(), static_cast<int>(prefix.size()),
                          prefix.c_str(), static_cast<int>(prefix.size())) == CSTR_EQUAL;
}

// The bounding box of the pixels of a capture that differ from its corner.
struct Ink {
    int left, top, right, bottom;  // right and bottom exclusive; left > right when there is none
    int count;
};

// The preview control draws its own one-pixel frame; the picture is inside.
constexpr int frame = 1;

Ink inkOf(const Capture& capture) {
    // The box starts inside out, so the first differing pixel sets all four sides. A single pixel
    // at (5, 7) gives left 5, top 7, right 6, bottom 8 and count 1.
    Ink ink = {capture.width, capture.height, 0, 0, 0};
    // The first pixel inside the frame serves as the background colour, so the measurement holds
    // only while the text stays clear of that corner.
    const COLORREF back = capture.at(frame, frame);
    for (int y = frame; y < capture.height - frame; ++y) {
        for (int x = frame; x < capture.width - frame; ++x) {
            if (capture.at(x, y) == back) continue;
            ink.left = (std::min)(ink.left, x);
            ink.top = (std::min)(ink.top, y);
            ink.right = (std::max)(ink.right, x + 1);
            ink.bottom = (std::max)(ink.bottom, y + 1);
            ++ink.count;
        }
    }
    return ink;
}

// A new selection may only have marked the preview for painting. UpdateWindow has a pending paint
// of the dialog done now, so the capture does not show the picture from before the change.
Capture previewAfterRepaint(HWND chooser) {
    UpdateWindow(chooser);
    return captureWindow(GetDlgItem(chooser, IDC_FONT_PREVIEW));
}

// Plays the part of the settings dialog: a small caller window owns the name and colour controls,
// and each test fills them, runs the chooser modally over the caller and then reads the name
// control again. The modal result is 1 when the choice was accepted and 0 when it was cancelled.
class FontChooser : public testing::Test {
protected:
    void SetUp() override {
        app.instance = GetModuleHandleA(nullptr);
        caller = CreateWindowExA(0, "STATIC", "caller", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr, nullptr,
                                 app.instance, nullptr);
        ASSERT_NE(caller, nullptr);
        // The controls are created without WS_VISIBLE, since only their text matters. For a child
        // window the menu argument carries the control id.
        for (int id : {nameControl, backControl, textControl}) {
            CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, caller,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), app.instance, nullptr);
        }
        // Both colour ids are 0 here, meaning that no control supplies a colour; the preview is
        // then expected in black on white. The colour test replaces them before it runs the
        // dialog.
        request = FontChooserRequest{"I III V VII XI XI", 0, 0, nameControl};
    }
    void TearDown() override { DestroyWindow(caller); }

    void setCallerName(const char* name) { SetDlgItemTextA(caller, nameControl, name); }
    std::string callerName() { return dialogItemText(caller, nameControl); }
    INT_PTR run(DialogScript& script) {
        // The dialog receives the address of the fixture's request, so changes a test makes before
        // this call take effect, and the request outlives the modal run.
        return script.run(app.instance, IDD_FONT_CHOOSER, fontChooserDialogProc, caller,
                          reinterpret_cast<LPARAM>(&request));
    }

    HWND caller = nullptr;
    FontChooserRequest request;
    // Preview pixels carried from one script step to a later one, as the locals of a step are gone
    // by then.
    std::vector<COLORREF> before;
};

TEST_F(FontChooser, ListsOnlyTrueTypeFamiliesInOrder) {
    std::set<std::string> trueType, others;
    for (const auto& family : systemFamilies()) {
        (family.second & TRUETYPE_FONTTYPE ? trueType : others).insert(family.first);
    }
    ASSERT_FALSE(trueType.empty());
    // Wine's own raster fonts (System, Fixedsys, MS Sans Serif, ...) are
    // there when Debian's fonts-wine is installed; without it the system
    // may have no other family at all, and the set comparison below is
    // what shows the filter.
    std::printf("%zu TrueType families, %zu others\n", trueType.size(), others.size());
    setCallerName("Liberation Sans");
    DialogScript script;
    script.then(chooserCaption, [&](HWND chooser) {
        std::vector<std::string> names = listedFamilies(chooser);
        ASSERT_FALSE(names.empty());
        // Comparing sets shows that no family is missing or extra but hides order and repeats,
        // which the checks further down cover.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), trueType);
        for (const std::string& other : others) {
            EXPECT_EQ(std::count(names.begin(), names.end(), other), 0) << other;
        }
        EXPECT_NE(std::count(names.begin(), names.end(), "Liberation Sans"), 0);
        for (size_t i = 1; i < names.size(); ++i) {
            // Strictly ascending: each family once, although the system
            // enumerates some once per character set.
            EXPECT_LT(lstrcmpiA(names[i - 1].c_str(), names[i].c_str()), 0) << names[i - 1] << " / " << names[i];
        }
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
        clickButton(chooser, IDCANCEL);
    });
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(callerName(), "Liberation Sans") << "Cancel leaves the caller's name";
}

TEST_F(FontChooser, SelectsTheFirstFamilyThatBeginsWithTheNameInAnyCase) {
    // Families from fonts-liberation and fonts-dejavu-core, which the
    // project's machines install.
    struct Case {
        // What the caller's control holds when the chooser opens: a full name or just its
        // beginning, in any case.
        const char* current;
        const char* selected;
    } cases[] = {
        {"Liberation Sans", "Liberation Sans"},
        {"liberation sans", "Liberation Sans"},
        {"LIBERATION", "Liberation Mono"},  // Mono < Sans < Sans Narrow < Serif
        {"liberation s", "Liberation Sans"},
        {"Liberation Sans N", "Liberation Sans Narrow"},
        {"liberation se", "Liberation Serif"},
        {"dEjAvU sAnS m", "DejaVu Sans Mono"},
        {"DejaVu Serif", "DejaVu Serif"},
    };
    for (const Case& c : cases) {
        setCallerName(c.current);
        DialogScript script;
        script.then(chooserCaption, [&](HWND chooser) {
            EXPECT_EQ(selectedFamily(chooser), c.selected) << c.current;
            // It is the first such entry of the list, whatever the list holds.
            for (const std::string& family : listedFamilies(chooser)) {
                // Stops at the first match in list order. For "liberation s", Liberation Mono
                // fails at the twelfth character and Liberation Sans is met before Sans Narrow and
                // Serif.
                if (startsWithIgnoringCase(family, c.current)) {
                    EXPECT_EQ(family, c.selected) << c.current;
                    break;
                }
            }
            clickButton(chooser, IDOK);
        });
        EXPECT_EQ(run(script), 1);
        EXPECT_EQ(callerName(), c.selected) << "OK writes the selected family back";
    }
}

// The system lists some families once per character set (DejaVu's, under
// Wine); the chooser shows each once.
TEST_F(FontChooser, AFamilyEnumeratedForSeveralCharacterSetsIsListedOnce) {
    std::map<std::string, int> enumerated;
    for (const auto& family : systemFamilies()) {
        // Counts how often the system reports each TrueType family; a new map entry starts at 0.
        if (family.second & TRUETYPE_FONTTYPE) ++enumerated[family.first];
    }
    int repeated = 0;
    // Adds 1 for each family reported more than once. The sum is only printed, so the test also
    // holds on a system that repeats none.
    for (const auto& family : enumerated) repeated += family.second > 1;
    std::printf("%d TrueType families are enumerated more than once\n", repeated);
    setCallerName("Goodfish");
    DialogScript script;
    script.then(chooserCaption, [&](HWND chooser) {
        std::vector<std::string> names = listedFamilies(chooser);
        for (const auto& family : enumerated) {
            EXPECT_EQ(std::count(names.begin(), names.end(), family.first), 1) << family.first;
        }
        // Every expected family was found exactly once above, so equal sizes leave no room for an
        // entry the system did not report.
        EXPECT_EQ(names.size(), enumerated.size());
        clickButton(chooser, IDCANCEL);
    });
    EXPECT_EQ(run(script), 0);
}

// It opens on the current family with the list focused, so the arrow keys
// and typing browse the families at once, and the preview follows.
TEST_F(FontChooser, OpensOnTheCurrentFamilyWithTheListFocused) {
    setCallerName("Liberation Sans");
    DialogScript script;
    script.then(chooserCaption, [&](HWND chooser) {
        HWND list = GetDlgItem(chooser, IDC_FONT_LIST);
        EXPECT_EQ(GetFocus(), list);
        EXPECT_EQ(selectedFamily(chooser), "Liberation Sans");
        // The selection is scrolled into view.
        RECT item, client;
        const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
        SendMessageA(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
        GetClientRect(list, &client);
        EXPECT_GE(item.top, 0);
        // Item rectangles are in the list's client coordinates, so the two limits together require
        // the whole row to be visible, not just a part of it.
        EXPECT_LE(item.bottom, client.bottom);
        before = previewAfterRepaint(chooser).pixels;
        // A key press through the modal loop, as the keyboard sends it.
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_DOWN, 0);
        // Posted keys are handled only after this step returns to the modal loop, which is why
        // their effect is checked in a separate step.
        PostMessageA(GetFocus(), WM_KEYUP, VK_DOWN, 0);
    });
    script.then(chooserCaption, [&](HWND chooser) {
        const std::vector<std::string> names = listedFamilies(chooser);
        const int sans = indexOf(chooser, "Liberation Sans");
        // The down arrow needs an entry below Liberation Sans, and names[sans + 1] must exist.
        ASSERT_LT(sans + 1, static_cast<int>(names.size()));
        EXPECT_EQ(selectedFamily(chooser), names[sans + 1]) << "the down arrow moved to the next family";
        EXPECT_FALSE(previewAfterRepaint(chooser).pixels == before) << "the preview follows the keyboard";
        // A list box answers a typed character by moving to the next entry that begins with it,
        // wrapping past the end; from the Liberation families that leads back up to the D's.
        PostMessageA(GetFocus(), WM_CHAR, 'D', 0);
    });
    script.then(chooserCaption, [&](HWND chooser) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(selectedFamily(chooser).rfind("DejaVu", 0), 0u) << "typing jumps to " << selectedFamily(chooser);
        clickButton(chooser, IDOK);
    });
    EXPECT_EQ(run(script), 1);
    EXPECT_EQ(callerName().rfind("DejaVu", 0), 0u);
}

TEST_F(FontChooser, AnUnknownNameSelectsTheFirstFamily) {
    for (const char* name : {"Goodfish", "", "zzzz no such family"}) {
        setCallerName(name);
        // Filled inside the step and compared after the dialog has closed, when the list can no
        // longer be read.
        std::string first;
        DialogScript script;
        script.then(chooserCaption, [&](HWND chooser) {
            first = listedFamilies(chooser).at(0);
            EXPECT_EQ(SendDlgItemMessageA(chooser, IDC_FONT_LIST, LB_GETCURSEL, 0, 0), 0) << name;
            clickButton(chooser, IDOK);
        });
        EXPECT_EQ(run(script), 1);
        EXPECT_EQ(callerName(), first);
    }
}

TEST_F(FontChooser, ADoubleClickActsAsOk) {
    setCallerName("Goodfish");
    DialogScript script;
    script.then(chooserCaption, [&](HWND chooser) {
        const int sans = indexOf(chooser, "Liberation Sans");
        // Rules out -1 for a missing family and also 0, the entry already selected for an unknown
        // name. The double click therefore has to bring a different family back.
        ASSERT_GT(sans, 0);
        HWND list = GetDlgItem(chooser, IDC_FONT_LIST);
        // A real double click selects the entry with its first click, so the selection comes
        // before LBN_DBLCLK. No button is pressed: the notification alone must end the dialog.
        chooseEntry(chooser, sans);
        SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDC_FONT_LIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
    });
    EXPECT_EQ(run(script), 1);
    EXPECT_EQ(callerName(), "Liberation Sans");
}

TEST_F(FontChooser, TheCloseBoxChangesNothing) {
    setCallerName("Goodfish");
    DialogScript script;
    script.then(chooserCaption, [&](HWND chooser) {
        // Moves off entry 0, the one selected at opening, so that closing has a choice to discard.
        chooseEntry(chooser, 1);
        SendMessageA(chooser, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(callerName(), "Goodfish");
}

TEST_F(FontChooser, ThePreviewIsRedrawnInEachSelectedFamily) {
    setCallerName("Liberation Sans");
    DialogScript script;
    script.then(chooserCaption, [&](HWND chooser) {
        Capture sans = previewAfterRepaint(chooser);
        ASSERT_GT(sans.width, 0);
        const int width = sans.width, height = sans.height;
        EXPECT_EQ(sans.at(frame, frame), RGB(255, 255, 255));
        EXPECT_EQ(sans.at(width - 1 - frame, height - 1 - frame), RGB(255, 255, 255));
        Ink ink = inkOf(sans);
        ASSERT_GT(ink.count, 0) << "nothing drawn";
        // One line in a 40-pixel cell, centred both ways.
        const int cellTop = (height - 40) / 2;
        EXPECT_GE(ink.top, cellTop - 1);
        EXPECT_LE(ink.bottom, cellTop + 41);
        EXPECT_GE(ink.bottom - ink.top, 20) << "numerals of a 40-pixel font";
        // Compares the left margin with the right one. In a preview 200 wide, ink from 30 to 169
        // leaves 30 and 31, a difference of 1.
        EXPECT_LE(std::abs(ink.left - (width - ink.right)), 2) << "centred across";
        bool onlyBlackInk = false;
        for (COLORREF p : sans.pixels) onlyBlackInk = onlyBlackInk || p == RGB(0, 0, 0);
        EXPECT_TRUE(onlyBlackInk) << "black text";

        const int narrow = indexOf(chooser, "Liberation Sans Narrow");
        ASSERT_GE(narrow, 0);
        chooseEntry(chooser, narrow);
        Capture narrowCapture = previewAfterRepaint(chooser);
        Ink narrowInk = inkOf(narrowCapture);
        ASSERT_GT(narrowInk.count, 0);
        // Asks for more than ten pixels of difference, so that a small change at the edges of the
        // glyphs is not enough to pass.
        EXPECT_LT(narrowInk.right - narrowInk.left, ink.right - ink.left - 10)
            << "the narrow face draws the same line narrower";
        EXPECT_LE(std::abs(narrowInk.left - (width - narrowInk.right)), 2);
        EXPECT_GE(narrowInk.top, cellTop - 1);
        EXPECT_LE(narrowInk.bottom, cellTop + 41);

        chooseEntry(chooser, indexOf(chooser, "Liberation Sans"));
        Capture again = previewAfterRepaint(chooser);
        // Equality of every pixel also shows that nothing of the narrow face was left behind by
        // the repaint.
        EXPECT_TRUE(again.pixels == sans.pixels) << "back to the first family, the first picture";
        clickButton(chooser, IDCANCEL);
    });
    EXPECT_EQ(run(script), 0);
}

TEST_F(FontChooser, ThePreviewTakesItsColoursFromTheCallersControls) {
    setCallerName("Liberation Sans");
    // The colour is stored as an unsigned decimal COLORREF, with red in the lowest byte: this blue
    // reads 16711680 and the yellow below reads 65535.
    SetDlgItemInt(caller, backControl, RGB(0, 0, 255), FALSE);
    SetDlgItemInt(caller, textControl, RGB(255, 255, 0), FALSE);
    request.backColorControl = backControl;
    request.textColorControl = textControl;
    DialogScript script;
    script.then(chooserCaption, [&](HWND chooser) {
        Capture capture = previewAfterRepaint(chooser);
        ASSERT_GT(capture.width, 0);
        EXPECT_EQ(capture.at(frame, frame), RGB(0, 0, 255));
        EXPECT_NE(std::count(capture.pixels.begin(), capture.pixels.end(), RGB(255, 255, 0)), 0);
        // White is the background when no control is named, so a single white pixel would mean
        // that the caller's colour was not used everywhere.
        EXPECT_EQ(std::count(capture.pixels.begin(), capture.pixels.end(), RGB(255, 255, 255)), 0);
        clickButton(chooser, IDCANCEL);
    });
    EXPECT_EQ(run(script), 0);
}

// With no family in the list nothing can be chosen: the preview is left
// alone and "OK" keeps the caller's name.
TEST_F(FontChooser, AnEmptyListDrawsNothingAndOkKeepsTheName) {
    setCallerName("Goodfish");
    DialogScript script;
    script.then(chooserCaption, [&](HWND chooser) {
        // Emptied after the dialog has filled the list, which gives the state of a system without
        // TrueType fonts.
        SendDlgItemMessageA(chooser, IDC_FONT_LIST, LB_RESETCONTENT, 0, 0);
        chooseEntry(chooser, -1);
        HWND preview = GetDlgItem(chooser, IDC_FONT_PREVIEW);
        {
            // Paints the preview green behind the dialog's back; any later drawing by the dialog
            // would show up as another colour.
            HDC dc = GetDC(preview);
            RECT area;
            GetClientRect(preview, &area);
            HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
            FillRect(dc, &area, green);
            DeleteObject(green);
            ReleaseDC(preview, dc);
        }
        // Forces a paint of the dialog without asking for the background to be erased, so the
        // green can disappear only if something draws over it.
        InvalidateRect(chooser, nullptr, FALSE);
        Capture capture = previewAfterRepaint(chooser);
        ASSERT_GT(capture.width, 0);
        int green = 0;
        for (int y = frame; y < capture.height - frame; ++y) {
            for (int x = frame; x < capture.width - frame; ++x) green += capture.at(x, y) == RGB(0, 128, 0);
        }
        // The control's own frame is left out on all sides: a 100 by 50 capture must hold 98 * 48
        // = 4704 green pixels.
        EXPECT_EQ(green, (capture.width - 2 * frame) * (capture.height - 2 * frame))
            << "the paint drew over the preview";
        clickButton(chooser, IDOK);
    });
    EXPECT_EQ(run(script), 1);
    EXPECT_EQ(callerName(), "Goodfish");
}

// Through the settings dialog's "Select": twice in a row, the second opening
// starts from the name that the first one wrote.
TEST(FontChooserFromSettings, OpensTwiceInARow) {
    app.instance = GetModuleHandleA(nullptr);
    loadAppTexts(app.instance);
    // Without saved settings the dialog opens with its defaults, which is where the first step's
    // "Goodfish" comes from.
    deleteSettingsKey();
    const char settingsCaption[] = "Settings of Orlivane";
    DialogScript script;
    script.then(settingsCaption, [&](HWND dialog) {
        EXPECT_EQ(dialogItemText(dialog, IDC_FONT_NAME), "Goodfish");
        // Posted, not sent: the chooser is modal, so a sent command would not return until it had
        // closed, and this step would still be running while the next one is due.
        PostMessageA(dialog, WM_COMMAND, IDC_SELECT_FONT, 0);
    });
    script.then(chooserCaption, [&](HWND chooser) {
        EXPECT_EQ(GetWindow(chooser, GW_OWNER), FindWindowA("#32770", settingsCaption));
        // The default name matches no listed family, so the chooser falls back to the first entry.
        EXPECT_EQ(SendDlgItemMessageA(chooser, IDC_FONT_LIST, LB_GETCURSEL, 0, 0), 0);
        chooseEntry(chooser, indexOf(chooser, "Liberation Sans"));
        clickButton(chooser, IDOK);
    });
    script.then(settingsCaption, [&](HWND dialog) {
        EXPECT_EQ(dialogItemText(dialog, IDC_FONT_NAME), "Liberation Sans");
        PostMessageA(dialog, WM_COMMAND, IDC_SELECT_FONT, 0);
    });
    script.then(chooserCaption, [&](HWND chooser) {
        EXPECT_EQ(selectedFamily(chooser), "Liberation Sans");
        EXPECT_NE(previewAfterRepaint(chooser).pixels.size(), 0u);
        EXPECT_GT(inkOf(previewAfterRepaint(chooser)).count, 0) << "the second opening draws its preview too";
        // Selects another family before cancelling, so the next step can tell a discarded choice
        // from one that was never made.
        chooseEntry(chooser, indexOf(chooser, "DejaVu Sans"));
        clickButton(chooser, IDCANCEL);
    });
    script.then(settingsCaption, [&](HWND dialog) {
        EXPECT_EQ(dialogItemText(dialog, IDC_FONT_NAME), "Liberation Sans") << "a cancelled chooser changes nothing";
        PostMessageA(dialog, WM_COMMAND, IDC_SELECT_FONT, 0);
    });
    script.then(chooserCaption, [&](HWND chooser) {
        HWND list = GetDlgItem(chooser, IDC_FONT_LIST);
        chooseEntry(chooser, indexOf(chooser, "DejaVu Sans"));
        SendMessageA(chooser, WM_COMMAND, MAKEWPARAM(IDC_FONT_LIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
    });
    script.then(settingsCaption, [&](HWND dialog) {
        EXPECT_EQ(dialogItemText(dialog, IDC_FONT_NAME), "DejaVu Sans");
        clickButton(dialog, IDOK);
    });
    // One modal run covers all seven steps: four in the settings dialog with three chooser
    // openings between them. Only the final OK saves.
    EXPECT_EQ(script.run(app.instance, IDD_SETTINGS, settingsDialogProc, nullptr, 0), IDOK);
    // Starts zeroed, so the font name compared below can come only from loading.
    SaverSettings saved = {};
    loadSettings(saved, systemRegistry());
    EXPECT_EQ(std::u16string(saved.fontName), u"DejaVu Sans");
    // Removes what OK saved, so that "DejaVu Sans" does not become the starting font of a later
    // test.
    deleteSettingsKey();
    writeInstallKey(L"C:\\windows\\system32");
}

}  // namespace
