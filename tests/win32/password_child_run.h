// Starts password_check_child with the suites a test picks, in the Windows
// version and with the MPR.DLL load order that the suites need, and gives its
// exit code (0 when every picked test passed; -1 when it had to be killed).
// The child's output goes to ours, so its failures show in the test log.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win_test_support.h"

inline std::string passwordChildPath() { return windowsPath(ORLIVANE_PASSWORD_CHILD); }

// What Wine reads per executable name, at the start of each process: the
// Windows version it reports and the DLL overrides. (WINEDLLOVERRIDES set
// in our own environment does not reach a child that we start.)
class WineAppDefaults {
public:
    explicit WineAppDefaults(const char* exeName) : path(std::string("Software\\Wine\\AppDefaults\\") + exeName) {
        clear();
    }
    ~WineAppDefaults() { clear(); }
    // "win98", "win7", ...
    void setVersion(const char* version) { setText(path, "Version", version); }
    // "native", "builtin", or "" for a library that cannot be loaded at all.
    void setDllOverride(const char* dll, const char* loadOrder) { setText(path + "\\DllOverrides", dll, loadOrder); }

private:
    static void setText(const std::string& keyPath, const char* name, const char* text) {
        HKEY key = nullptr;
        if (RegCreateKeyA(HKEY_CURRENT_USER, keyPath.c_str(), &key) != ERROR_SUCCESS) return;
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>(lstrlenA(text) + 1));
        RegCloseKey(key);
    }
    void clear() {
        RegDeleteKeyA(HKEY_CURRENT_USER, (path + "\\DllOverrides").c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
    }
    std::string path;
};

// windowsVersion null: Wine's default (NT); mprLoadOrder null: Wine's own
// MPR.DLL.
inline int runPasswordChild(const char* windowsVersion, const char* mprLoadOrder, const std::string& filter) {
    WineAppDefaults defaults("password_check_child.exe");
    if (windowsVersion) defaults.setVersion(windowsVersion);
    if (mprLoadOrder) defaults.setDllOverride("mpr", mprLoadOrder);
    std::string commandLine = "\"" + passwordChildPath() + "\" --gtest_filter=" + filter;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) return -1;
    CloseHandle(info.hThread);
    Process child;
    child.handle = info.hProcess;
    child.id = info.dwProcessId;
    return waitProcess(child, 120000);
}
