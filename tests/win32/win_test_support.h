// Helpers shared by the Windows test executables that run under Wine.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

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

// waitProcess that keeps handling this thread's messages meanwhile, so a
// window of the other process that sends to ours (a preview child to its
// parent, an installer page) is never blocked by us. *elapsedMs, when
// given, is how long the wait took.
int waitPumping(Process& process, DWORD timeoutMs, DWORD* elapsedMs = nullptr);
// Handles this thread's messages for at least ms milliseconds.
void pumpMessagesFor(DWORD ms);
// The first child of parent with that class, polling (and handling this
// thread's messages) up to timeoutMs. Null when none appeared.
HWND waitForChild(HWND parent, const char* className, DWORD timeoutMs);

// Registers a plain window class of this test executable (a preview's
// host, a stand-in password dialog); asserts that it was registered.
void registerTestClass(const char* name, WNDPROC procedure);

// Top-level window of the given process whose class and caption match
// (either may be null), polling up to timeoutMs. Null when none appeared.
HWND waitForWindow(DWORD processId, const char* className, const char* caption, DWORD timeoutMs);

// Reads the text of the message box that the process shows under the
// product's caption ("Orlivane"), then dismisses it.
std::string takeMessageBox(const Process& process);

// The installer's key under HKEY_LOCAL_MACHINE and the user's settings key
// under HKEY_CURRENT_USER share this path. It is spelled out here, not taken
// from the program, so that a wrong path in the program fails the tests.
extern const wchar_t orlivaneKeyPath[];
bool keyExists(HKEY root, const wchar_t* path, REGSAM view = 0);
// One value under orlivaneKeyPath of root, creating the key; asserts that
// both steps succeed.
void writeRawValue(HKEY root, const wchar_t* name, DWORD type, const void* bytes, DWORD size);
void writeSettingDword(const wchar_t* name, DWORD value);
// REG_SZ of exactly the text's units, without a terminator.
void writeSettingText(const wchar_t* name, const std::wstring& text);
// The stored bytes and type of a value of the settings key; empty (type
// untouched) when the key or the value is missing.
std::vector<BYTE> readSettingValue(const wchar_t* name, DWORD* type);

// The installer's key in the registry view of the running test. Tests that
// change it restore it with InstallKeyGuard.
void writeInstallKey(const wchar_t* path);
void deleteInstallKey();
void deleteSettingsKey();
struct InstallKeyGuard {
    InstallKeyGuard();
    ~InstallKeyGuard();
};
