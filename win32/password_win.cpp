// Password hooks of the Windows 95 family: the Win32 answers to the
// questions of password_rules. Both services belong to the system and are
// looked up at run time, since NT has neither PASSWORD.CPL nor a
// screen-saver provider in MPR.DLL.
#include "win32/password_win.h"

#include "win32/app_win.h"
#include "core/saver/password_rules.h"
#include "win32/saver_window_win.h"

namespace {

typedef BOOL(WINAPI* VerifyScreenSavePwdProc)(HWND);
typedef DWORD(WINAPI* PwdChangePasswordProc)(LPCSTR, HWND, DWORD, DWORD);

// GetProcAddress gives a generic function pointer; the entry points have
// their own signatures.
template <typename Proc>
Proc findProc(HMODULE library, const char* name) {
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

class Win32PasswordCheck final : public PasswordCheckPlatform {
public:
    explicit Win32PasswordCheck(HWND ownerWindow) : owner(ownerWindow) {}
    uint32_t platformId() override {
        OSVERSIONINFOA version = {};
        version.dwOSVersionInfoSize = sizeof version;  // 148: the record Windows 95 knows
        // A failed call leaves the platform id 0, which is not the 95 family.
        GetVersionExA(&version);
        return version.dwPlatformId;
    }
    bool openDesktopKey() override {
        return RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key) == ERROR_SUCCESS;
    }
    bool readUsePassword(uint32_t* value) override {
        DWORD data = *value;
        DWORD size = sizeof data;
        // The type is not looked at: any nonzero data of up to four bytes
        // means that a password is set.
        const LONG status =
            RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size);
        *value = data;
        return status == ERROR_SUCCESS;
    }
    void closeDesktopKey() override {
        RegCloseKey(key);
        key = nullptr;
    }
    bool loadCheckLibrary() override {
        library = LoadLibraryA("PASSWORD.CPL");
        return library != nullptr;
    }
    bool findCheckEntry() override {
        check = findProc<VerifyScreenSavePwdProc>(library, "VerifyScreenSavePwd");
        return check != nullptr;
    }
    // In full screen there is no parent, so the system's dialog has no owner.
    int32_t callCheck() override { return check(owner); }
    void freeCheckLibrary() override {
        FreeLibrary(library);
        library = nullptr;
        check = nullptr;
    }

private:
    HWND owner;
    HKEY key = nullptr;
    HMODULE library = nullptr;
    VerifyScreenSavePwdProc check = nullptr;
};

class Win32PasswordChange final : public PasswordChangePlatform {
public:
    explicit Win32PasswordChange(HWND ownerWindow) : owner(ownerWindow) {}
    bool loadChangeLibrary() override {
        library = LoadLibraryA("MPR.DLL");
        return library != nullptr;
    }
    bool findChangeEntry() override {
        change = findProc<PwdChangePasswordProc>(library, "PwdChangePasswordA");
        return change != nullptr;
    }
    void callChange() override { change("SCRSAVE", owner, 0, 0); }
    void freeChangeLibrary() override {
        FreeLibrary(library);
        library = nullptr;
        change = nullptr;
    }
    void showError(const char* text) override { showStopMessage(text); }

private:
    HWND owner;
    HMODULE library = nullptr;
    PwdChangePasswordProc change = nullptr;
};

}  // namespace

int verifyPasswordOnClose(SaverWindow& saver) {
    Win32PasswordCheck platform(saver.parentWindow);
    return decideCloseWithPassword(saver.state.saverMode, platform, &saver.state.verifyingPassword);
}

bool changePassword(HWND owner) {
    Win32PasswordChange platform(owner);
    return decidePasswordChange(platform);
}
