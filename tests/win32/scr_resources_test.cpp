// What Windows reads about the built orlivane.scr without running it: the
// version block of the file's properties, the name in the screen-saver list
// and the application manifest, read back through the system's own calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win_test_support.h"

namespace {

// Each test gets its own copy of the saver's version resource. SetUp fills the block, and the
// tests query it by path through VerQueryValueW, which hands back pointers into that buffer
// instead of copies, so the block must not be resized while such a pointer is in use.
class ScrVersionBlock : public testing::Test {
protected:
    void SetUp() override {
        const std::wstring path = wide(scrPath());
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        // A fatal failure in SetUp makes googletest skip the test body, so no query runs on an
        // empty block.
        ASSERT_GT(size, 0u) << "no version block in " << scrPath();
        block.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    }
    // Looks up one string of the table 040904B0, that is language 0x0409 with code page 0x04B0. A
    // name that is absent comes back as "(missing)", so the comparison fails with readable text
    // and no null pointer is read.
    std::wstring text(const wchar_t* name) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        wchar_t* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || !value) {
            return L"(missing)";
        }
        return std::wstring(value);
    }
    std::vector<BYTE> block;
};

TEST_F(ScrVersionBlock, FixedPartSaysVersion2Point2OfAnApplication) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // The high word holds the major number and the low word the minor: MAKELONG(2, 2) is
    // 0x00020002, version 2.2. The LS half holds the last two parts, both zero.
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(2, 2)));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, static_cast<DWORD>(MAKELONG(2, 2)));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileFlags & VS_FF_DEBUG, 0u);
}

TEST_F(ScrVersionBlock, TranslationIsUsEnglishUnicode) {
    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    // The length is in bytes: one language and code page pair is two WORDs.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    // 1200 is 0x04B0, so this pair spells the table name 040904B0 that text() queries.
    EXPECT_EQ(translation[1], 1200);
}

TEST_F(ScrVersionBlock, NamesTheProductTheMakerAndTheVersion) {
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
    };
    const Case cases[] = {
        {L"ProductName", L"Orlivane"},        {L"CompanyName", L"Corvanta"},
        {L"ProductVersion", L"2.02"},         {L"FileVersion", L"2.02"},
        {L"OriginalFilename", L"orlivane.scr"}, {L"LegalCopyright", L"Copyright (c) 2026 Corvanta"},
    };
    for (const Case& c : cases) {
        // The names are plain ASCII, so copying them character by character gives a narrow string
        // for the failure message.
        EXPECT_EQ(text(c.name), c.value) << std::string(c.name, c.name + lstrlenW(c.name));
    }
    const std::wstring description = text(L"FileDescription");
    EXPECT_NE(description.find(L"Orlivane"), std::wstring::npos);
    EXPECT_NE(description.find(L"screen saver"), std::wstring::npos);
}

// Loads the saver as data only: its resources, none of its code.
struct ScrAsData {
    HMODULE module = LoadLibraryExW(wide(scrPath()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // Also runs when an ASSERT returns early from a test.
    ~ScrAsData() {
        if (module) FreeLibrary(module);
    }
};

TEST(ScrResources, String1NamesTheSaverForTheScreenSaverList) {
    ScrAsData scr;
    ASSERT_NE(scr.module, nullptr);
    wchar_t name[100] = L"";
    // The count leaves out the terminating null: "Orlivane" has 8 characters.
    EXPECT_EQ(LoadStringW(scr.module, 1, name, 100), 8);
    EXPECT_STREQ(name, L"Orlivane");
}

// Returns a copy, so the text outlives the module; empty when the resource is not there. The
// length comes from SizeofResource because resource data need not end in a null.
std::string manifestOf(HMODULE module) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    if (!found) return "";
    HGLOBAL loaded = LoadResource(module, found);
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    return bytes ? std::string(bytes, SizeofResource(module, found)) : "";
}

// Whitespace-free form, so that a check does not depend on line breaks.
std::string squeezed(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') result += c;
    }
    return result;
}

TEST(ScrResources, ManifestAsksForPerMonitorDpiAndCommonControls6) {
    ScrAsData scr;
    ASSERT_NE(scr.module, nullptr);
    const std::string manifest = squeezed(manifestOf(scr.module));
    ASSERT_FALSE(manifest.empty()) << "no RT_MANIFEST resource 1";
    // Squeezing also removes the blank between a tag and its attribute, so "<dpiAware xmlns=" is
    // searched for as "<dpiAwarexmlns=".
    EXPECT_NE(manifest.find("<dpiAwarexmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>"),
              std::string::npos);
    EXPECT_NE(manifest.find("<dpiAwarenessxmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2,"
                            "PerMonitor</dpiAwareness>"),
              std::string::npos);
    // Matches only when version directly follows name in the manifest.
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\"version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("<requestedExecutionLevellevel=\"asInvoker\""), std::string::npos);
}

// The loader's own parser must accept the manifest (a malformed one stops
// the program from starting at all on Windows), and under it comctl32 must
// come from the side-by-side store of common controls 6. The file, not
// DllGetVersion, tells: Wine's version 6 reports itself as 5.81.
TEST(ScrResources, UnderItsManifestTheSaverGetsCommonControls6) {
    const std::wstring path = wide(scrPath());
    ACTCTXW context = {};
    context.cbSize = sizeof context;
    // Without this flag lpResourceName is ignored.
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = path.c_str();
    context.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE handle = CreateActCtxW(&context);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    ULONG_PTR cookie = 0;
    // Activation applies to the calling thread, so comctl32 has to be loaded before
    // DeactivateActCtx takes the context away again.
    ASSERT_TRUE(ActivateActCtx(handle, &cookie));
    HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    char file[MAX_PATH] = "";
    // The path must be read while the module is still loaded. If loading failed, file stays empty
    // and both searches below fail.
    if (comctl) GetModuleFileNameA(comctl, file, MAX_PATH);
    if (comctl) FreeLibrary(comctl);
    DeactivateActCtx(0, cookie);
    ReleaseActCtx(handle);
    std::string loaded = file;
    // Lower-cased so that the spelling of the path does not matter: "WinSxS" becomes "winsxs".
    for (char& c : loaded) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    EXPECT_NE(loaded.find("\\winsxs\\"), std::string::npos) << file;
    // The search text stops after "_6.", so any build of version 6 matches.
    EXPECT_NE(loaded.find("microsoft.windows.common-controls_6595b64144ccf1df_6."), std::string::npos) << file;
}

}  // namespace
