// What a silent install and uninstall of orlivane-setup.exe leave behind,
// seen from inside the Windows they ran in. installer-test.sh runs this
// program in a fresh Wine prefix of its own, one phase at a time:
//   installer_checks --gtest_filter=Installed.*     after "setup /S"
//   installer_checks --gtest_filter=Uninstall.*     runs the uninstaller
//   installer_checks --gtest_filter=Uninstalled.*   after it
// The environment names the savers the setup was made from, as Windows
// paths: ORLIVANE_BUILT_SCR32, and ORLIVANE_BUILT_SCR64 on 64-bit Windows.
// The program is built for the Windows it checks: 64-bit for a 64-bit
// prefix, 32-bit for a 32-bit one, so System32 is never redirected here.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "win_test_support.h"

namespace {

const wchar_t uninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orlivane";
const wchar_t desktopKey[] = L"Control Panel\\Desktop";
const char damagedMessage[] = "Registry information is damaged. Please reinstall screen saver";

std::string narrow(const std::wstring& text) {
    std::string result;
    for (wchar_t c : text) result += static_cast<char>(c < 128 ? c : '?');
    return result;
}

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool running64BitWindows() {
#ifdef _WIN64
    return true;
#else
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    return wow64 != FALSE;
#endif
}

// One place a saver goes: the registry view whose programs read it, the
// folder it must lie in, and the built file it must be a copy of.
struct SaverPlace {
    const char* kind;
    REGSAM view;
    std::string folder;
    std::string builtScr;
    WORD machine;
};

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<SaverPlace> expectedPlaces() {
    char folder[MAX_PATH] = "";
    std::vector<SaverPlace> places;
    GetSystemDirectoryA(folder, MAX_PATH);
    if (running64BitWindows()) {
        places.push_back({"64-bit", KEY_WOW64_64KEY, folder, environment("ORLIVANE_BUILT_SCR64"),
                          IMAGE_FILE_MACHINE_AMD64});
        char wow64[MAX_PATH] = "";
        typedef UINT(WINAPI * GetWow64Folder)(LPSTR, UINT);
        GetWow64Folder getWow64Folder = reinterpret_cast<GetWow64Folder>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetSystemWow64DirectoryA")));
        if (getWow64Folder) getWow64Folder(wow64, MAX_PATH);
        places.push_back({"32-bit", KEY_WOW64_32KEY, wow64, environment("ORLIVANE_BUILT_SCR32"),
                          IMAGE_FILE_MACHINE_I386});
    } else {
        places.push_back({"32-bit", 0, folder, environment("ORLIVANE_BUILT_SCR32"), IMAGE_FILE_MACHINE_I386});
    }
    return places;
}

std::string scrIn(const SaverPlace& place) { return place.folder + "\\orlivane.scr"; }

struct RegValue {
    LONG status = ERROR_FILE_NOT_FOUND;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    std::wstring text() const {
        std::wstring result(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
        const size_t end = result.find(L'\0');
        return end == std::wstring::npos ? result : result.substr(0, end);
    }
};

RegValue readValue(HKEY root, const wchar_t* path, const wchar_t* name, REGSAM view = 0) {
    RegValue value;
    HKEY key = nullptr;
    value.status = RegOpenKeyExW(root, path, 0, KEY_READ | view, &key);
    if (value.status != ERROR_SUCCESS) return value;
    DWORD size = 0;
    value.status = RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size);
    if (value.status == ERROR_SUCCESS) {
        value.data.resize(size);
        value.status = RegQueryValueExW(key, name, nullptr, &value.type, value.data.data(), &size);
        value.data.resize(size);
    }
    RegCloseKey(key);
    return value;
}

bool fileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Machine field of a PE file's header, 0 when it is not one.
WORD peMachine(const std::vector<char>& bytes) {
    if (bytes.size() < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z') return 0;
    const DWORD peOffset = *reinterpret_cast<const DWORD*>(&bytes[0x3C]);
    if (peOffset + 6 > bytes.size() || std::string(&bytes[peOffset], 4) != std::string("PE\0\0", 4)) return 0;
    return *reinterpret_cast<const WORD*>(&bytes[peOffset + 4]);
}

// What a saver that shows no window shows instead, for the failure report.
std::string messageBoxText(const Process& process) {
    HWND box = waitForWindow(process.id, "#32770", "Orlivane", 0);
    if (!box) return "no message box either";
    char text[512] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return std::string("message box \"") + text + "\"";
}

// ---------------------------------------------------------------- installed

TEST(Installed, EachSaverIsACopyOfItsBuildInTheFolderItsInstallPathNames) {
    for (const SaverPlace& place : expectedPlaces()) {
        SCOPED_TRACE(place.kind);
        ASSERT_FALSE(place.folder.empty());
        ASSERT_FALSE(place.builtScr.empty()) << "the built saver is not named in the environment";

        const RegValue installPath = readValue(HKEY_LOCAL_MACHINE, orlivaneKeyPath, L"Install path", place.view);
        ASSERT_EQ(installPath.status, ERROR_SUCCESS) << "no \"Install path\" in this registry view";
        EXPECT_EQ(installPath.type, static_cast<DWORD>(REG_SZ));
        EXPECT_LE(installPath.data.size(), 520u) << "the saver reads at most 520 bytes";
        EXPECT_EQ(lower(narrow(installPath.text())), lower(place.folder));

        const std::vector<char> installed = fileBytes(narrow(installPath.text()) + "\\orlivane.scr");
        const std::vector<char> built = fileBytes(place.builtScr);
        ASSERT_FALSE(built.empty()) << place.builtScr;
        EXPECT_EQ(peMachine(installed), place.machine);
        EXPECT_TRUE(installed == built) << "orlivane.scr in " << place.folder << " is not the " << place.kind
                                        << " build (" << installed.size() << " bytes, built " << built.size()
                                        << ")";
    }
}

TEST(Installed, NothingGoesWhere32BitWindowsHasNoPlace) {
    if (running64BitWindows()) GTEST_SKIP() << "for 32-bit Windows";
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_FALSE(fileExists(std::string(windows) + "\\SysWOW64\\orlivane.scr"));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, L"Software\\Wow6432Node\\Corvanta\\Orlivane"));
}

TEST(Installed, TheProgramsListNamesTheProductAndItsUninstaller) {
    const REGSAM view = running64BitWindows() ? KEY_WOW64_64KEY : 0;
    EXPECT_EQ(readValue(HKEY_LOCAL_MACHINE, uninstallKey, L"DisplayName", view).text(), L"Orlivane");
    EXPECT_EQ(readValue(HKEY_LOCAL_MACHINE, uninstallKey, L"DisplayVersion", view).text(), L"2.02");
    EXPECT_EQ(readValue(HKEY_LOCAL_MACHINE, uninstallKey, L"Publisher", view).text(), L"Corvanta");

    const std::wstring uninstall = readValue(HKEY_LOCAL_MACHINE, uninstallKey, L"UninstallString", view).text();
    ASSERT_GE(uninstall.size(), 3u);
    ASSERT_EQ(uninstall.front(), L'"') << narrow(uninstall);
    const std::string program = narrow(uninstall.substr(1, uninstall.find(L'"', 1) - 1));
    EXPECT_TRUE(fileExists(program)) << program;
    EXPECT_EQ(readValue(HKEY_LOCAL_MACHINE, uninstallKey, L"QuietUninstallString", view).text(), uninstall + L" /S");
}

// Making Orlivane current is a question of the finish page, which a silent
// install does not ask.
TEST(Installed, ASilentInstallLeavesTheCurrentScreenSaverAlone) {
    EXPECT_EQ(readValue(HKEY_CURRENT_USER, desktopKey, L"SCRNSAVE.EXE").status, ERROR_FILE_NOT_FOUND);
}

TEST(Installed, EachSaverStartsFullScreenAndEndsOnAKeyWithExitCode0) {
    for (const SaverPlace& place : expectedPlaces()) {
        SCOPED_TRACE(place.kind);
        Process saver = startProcess("\"" + scrIn(place) + "\" /s");
        ASSERT_NE(saver.handle, nullptr) << scrIn(place);
        HWND window = waitForWindow(saver.id, "ORLIVANE", "Orlivane", 15000);
        if (!window) {
            EXPECT_NE(window, nullptr) << "no saver window appeared; " << messageBoxText(saver) << "; exit code "
                                       << waitProcess(saver, 5000);
            continue;
        }
        // Found as soon as it exists; it is shown a moment later.
        const DWORD start = GetTickCount();
        while (!IsWindowVisible(window) && GetTickCount() - start < 10000) Sleep(20);
        EXPECT_TRUE(IsWindowVisible(window));
        PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
        EXPECT_EQ(waitProcess(saver, 15000), 0);
    }
}

// The display settings' part: a window of ours that the preview lives in.
TEST(Installed, EachSaverPreviewsInsideAGivenWindowAndEndsWithIt) {
    registerTestClass("OrlivaneInstallerCheckHost", DefWindowProcA);
    for (const SaverPlace& place : expectedPlaces()) {
        SCOPED_TRACE(place.kind);
        HWND host = CreateWindowExA(0, "OrlivaneInstallerCheckHost", "preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    10, 10, 200, 160, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(host, nullptr);
        Process saver = startProcess("\"" + scrIn(place) + "\" /p " +
                                     std::to_string(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(host))));
        ASSERT_NE(saver.handle, nullptr);
        EXPECT_NE(waitForChild(host, "ORLIVANE", 15000), nullptr) << "no preview window appeared inside ours";
        DestroyWindow(host);
        EXPECT_EQ(waitPumping(saver, 15000), 0);
    }
}

// ---------------------------------------------------------------- uninstall

// As a user would have it before removing the program: settings of their
// own, and Orlivane as the current screen saver.
void setUpUsersChoices(const std::string& currentSaver) {
    writeSettingDword(L"Color of markers", 0x123456);
    if (testing::Test::HasFatalFailure()) return;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, desktopKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "SCRNSAVE.EXE", 0, REG_SZ, reinterpret_cast<const BYTE*>(currentSaver.c_str()),
                   static_cast<DWORD>(currentSaver.size() + 1));
    RegCloseKey(key);
}

TEST(Uninstall, TheQuietUninstallStringRemovesTheProgramsEntry) {
    const std::vector<SaverPlace> places = expectedPlaces();
    // Older display settings store the name in upper case; file names are
    // not case-sensitive, so it must still be recognised as ours.
    setUpUsersChoices(upper(scrIn(places.front())));

    const REGSAM view = running64BitWindows() ? KEY_WOW64_64KEY : 0;
    const std::wstring command = readValue(HKEY_LOCAL_MACHINE, uninstallKey, L"QuietUninstallString", view).text();
    ASSERT_FALSE(command.empty());
    Process uninstaller = startProcess(narrow(command));
    ASSERT_NE(uninstaller.handle, nullptr) << narrow(command);
    EXPECT_EQ(waitProcess(uninstaller, 60000), 0);
    // The uninstaller runs on from a copy of itself in the temporary folder;
    // removing the programs entry is the last thing it does.
    const DWORD start = GetTickCount();
    while (keyExists(HKEY_LOCAL_MACHINE, uninstallKey, view) && GetTickCount() - start < 60000) Sleep(100);
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, uninstallKey, view));
}

// -------------------------------------------------------------- uninstalled

TEST(Uninstalled, TheSaversAndTheInstallersKeyAreGoneInEveryView) {
    for (const SaverPlace& place : expectedPlaces()) {
        SCOPED_TRACE(place.kind);
        EXPECT_FALSE(fileExists(scrIn(place))) << scrIn(place);
        EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, orlivaneKeyPath, place.view));
    }
    const REGSAM view = running64BitWindows() ? KEY_WOW64_64KEY : 0;
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, uninstallKey, view));
}

TEST(Uninstalled, TheUninstallerAndItsFolderAreGone) {
    char programFiles[MAX_PATH] = "";
    ASSERT_NE(GetEnvironmentVariableA("ProgramFiles", programFiles, MAX_PATH), 0u);
    EXPECT_FALSE(fileExists(std::string(programFiles) + "\\Orlivane\\uninstall.exe"));
    EXPECT_FALSE(fileExists(std::string(programFiles) + "\\Orlivane"));
}

TEST(Uninstalled, TheUsersSettingsStayAndTheCurrentSaverIsForgotten) {
    const RegValue color = readValue(HKEY_CURRENT_USER, orlivaneKeyPath, L"Color of markers");
    ASSERT_EQ(color.status, ERROR_SUCCESS) << "the user's settings key went with the program";
    ASSERT_EQ(color.data.size(), 4u);
    EXPECT_EQ(*reinterpret_cast<const DWORD*>(color.data.data()), 0x123456u);
    EXPECT_EQ(readValue(HKEY_CURRENT_USER, desktopKey, L"SCRNSAVE.EXE").status, ERROR_FILE_NOT_FOUND)
        << "the current screen saver still names a removed file";
}

TEST(Uninstalled, EveryBuildOfTheSaverNowRefusesToStart) {
    for (const SaverPlace& place : expectedPlaces()) {
        SCOPED_TRACE(place.kind);
        Process saver = startProcess("\"" + place.builtScr + "\" /s");
        ASSERT_NE(saver.handle, nullptr) << place.builtScr;
        EXPECT_EQ(takeMessageBox(saver), damagedMessage);
        EXPECT_EQ(waitProcess(saver, 15000), 1);
    }
}

}  // namespace
