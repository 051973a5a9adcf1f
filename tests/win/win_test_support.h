// Helpers shared by the Windows test executables that run under Wine.
#pragma once

#include <windows.h>

#include <string>

// Windows path of the built orlivane.scr (the build passes a Unix path,
// which Wine reaches through drive Z:).
std::string scrPath();
// Windows form of a Unix path (Z:\...).
std::string windowsPath(const std::string& unixPath);
// The same text in wide characters; for the ASCII paths of the build tree.
inline std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Starts a command line; waits at most timeoutMs. Returns the exit code, or
// -1 when the process had to be killed or could not start.
struct Process {
    HANDLE handle = nullptr;
    DWORD id = 0;
};
Process startProcess(const std::string& commandLine);
int waitProcess(Process& process, DWORD timeoutMs);
int runProcess(const std::string& commandLine, DWORD timeoutMs);

// Top-level window of the given process whose class and caption match
// (either may be null), polling up to timeoutMs. Null when none appeared.
HWND waitForWindow(DWORD processId, const char* className, const char* caption, DWORD timeoutMs);

// Reads the text of the message box that the process shows under the
// product's caption ("Orlivane"), then dismisses it.
std::string takeMessageBox(const Process& process);

// The installer's key in the registry view of the running test. Tests that
// change it restore it with InstallKeyGuard.
void writeInstallKey(const wchar_t* path);
void deleteInstallKey();
void deleteSettingsKey();
struct InstallKeyGuard {
    InstallKeyGuard();
    ~InstallKeyGuard();
};
