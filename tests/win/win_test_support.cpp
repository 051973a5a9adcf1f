#include "win_test_support.h"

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

const wchar_t installKey[] = L"Software\\Corvanta\\Orlivane";

}  // namespace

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
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, installKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExW(key, L"Install path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                       static_cast<DWORD>((lstrlenW(path) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
}

void deleteInstallKey() { RegDeleteKeyW(HKEY_LOCAL_MACHINE, installKey); }
void deleteSettingsKey() { RegDeleteKeyW(HKEY_CURRENT_USER, installKey); }

InstallKeyGuard::InstallKeyGuard() {}
InstallKeyGuard::~InstallKeyGuard() { writeInstallKey(L"C:\\windows\\system32"); }
