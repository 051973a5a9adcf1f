#include "win_test_support.h"

#include <gtest/gtest.h>

#include <vector>

std::string windowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string scrPath() { return windowsPath(ORLIVANE_SCR_PATH); }

Process startProcess(const std::string& commandLine) {
    Process process;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        return process;
    }
    CloseHandle(info.hThread);
    process.handle = info.hProcess;
    process.id = info.dwProcessId;
    return process;
}

int waitProcess(Process& process, DWORD timeoutMs) {
    if (!process.handle) return -1;
    int result = -1;
    if (WaitForSingleObject(process.handle, timeoutMs) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.handle, &code);
        result = static_cast<int>(code);
    } else {
        TerminateProcess(process.handle, 255);
        WaitForSingleObject(process.handle, 5000);
    }
    CloseHandle(process.handle);
    process.handle = nullptr;
    return result;
}

int runProcess(const std::string& commandLine, DWORD timeoutMs) {
    Process process = startProcess(commandLine);
    return waitProcess(process, timeoutMs);
}

int waitPumping(Process& process, DWORD timeoutMs, DWORD* elapsedMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (MsgWaitForMultipleObjects(1, &process.handle, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0) break;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        if (GetTickCount() - start > timeoutMs) break;
    }
    if (elapsedMs) *elapsedMs = GetTickCount() - start;
    return waitProcess(process, 0);
}

void pumpMessagesFor(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < ms);
}

HWND waitForChild(HWND parent, const char* className, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        HWND child = FindWindowExA(parent, nullptr, className, nullptr);
        if (child) return child;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        if (GetTickCount() - start > timeoutMs) return nullptr;
        Sleep(20);
    }
}

void registerTestClass(const char* name, WNDPROC procedure) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name;
    ASSERT_NE(RegisterClassA(&windowClass), 0) << name;
}

namespace {

struct WindowSearch {
    DWORD processId;
    const char* className;
    const char* caption;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM parameter) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId) return TRUE;
    char text[256];
    if (search->className) {
        GetClassNameA(window, text, sizeof text);
        if (lstrcmpA(text, search->className) != 0) return TRUE;
    }
    if (search->caption) {
        GetWindowTextA(window, text, sizeof text);
        if (lstrcmpA(text, search->caption) != 0) return TRUE;
    }
    search->found = window;
    return FALSE;
}

}  // namespace

const wchar_t orlivaneKeyPath[] = L"Software\\Corvanta\\Orlivane";

bool keyExists(HKEY root, const wchar_t* path, REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

void writeRawValue(HKEY root, const wchar_t* name, DWORD type, const void* bytes, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, orlivaneKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const LONG status = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(bytes), size);
    RegCloseKey(key);
    ASSERT_EQ(status, ERROR_SUCCESS) << "writing the value failed";
}

void writeSettingDword(const wchar_t* name, DWORD value) {
    writeRawValue(HKEY_CURRENT_USER, name, REG_DWORD, &value, sizeof value);
}

void writeSettingText(const wchar_t* name, const std::wstring& text) {
    writeRawValue(HKEY_CURRENT_USER, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() * sizeof(wchar_t)));
}

std::vector<BYTE> readSettingValue(const wchar_t* name, DWORD* type) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, orlivaneKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    std::vector<BYTE> bytes(2048);
    DWORD size = static_cast<DWORD>(bytes.size());
    const LONG status = RegQueryValueExW(key, name, nullptr, type, bytes.data(), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return {};
    bytes.resize(size);
    return bytes;
}

HWND waitForWindow(DWORD processId, const char* className, const char* caption, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        WindowSearch search{processId, className, caption, nullptr};
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (GetTickCount() - start > timeoutMs) return nullptr;
        Sleep(20);
    }
}

std::string takeMessageBox(const Process& process) {
    HWND box = waitForWindow(process.id, "#32770", "Orlivane", 15000);
    if (!box) return "(no message box captioned Orlivane)";
    char text[512] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the message's static control
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return text;
}

void writeInstallKey(const wchar_t* path) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, orlivaneKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExW(key, L"Install path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                       static_cast<DWORD>((lstrlenW(path) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
}

void deleteInstallKey() { RegDeleteKeyW(HKEY_LOCAL_MACHINE, orlivaneKeyPath); }
void deleteSettingsKey() { RegDeleteKeyW(HKEY_CURRENT_USER, orlivaneKeyPath); }

InstallKeyGuard::InstallKeyGuard() {}
InstallKeyGuard::~InstallKeyGuard() { writeInstallKey(L"C:\\windows\\system32"); }
