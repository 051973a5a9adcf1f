// The screen-saver password hooks of the Windows 95 family, as decisions
// over what the platform answers. The platform is asked one question at a
// time, and only when the answer can still change the outcome: on the NT
// family the registry is never read, without a password no library is
// loaded. password_win.cpp answers the questions with Win32 calls; native
// tests answer them with a recording fake. Platform-free.
#pragma once

#include <cstdint>

#include "core/cli/command_line.h"

// OSVERSIONINFOA::dwPlatformId of Windows 95, 98 and Me
// (VER_PLATFORM_WIN32_WINDOWS). Only there does the system keep a
// screen-saver password for the saver to check.
constexpr uint32_t windows95Family = 1;

// What the close-time check asks of the platform, in the order it asks.
class PasswordCheckPlatform {
public:
    virtual ~PasswordCheckPlatform() = default;
    virtual uint32_t platformId() = 0;
    // HKEY_CURRENT_USER "Control Panel\Desktop"; true when it is open.
    virtual bool openDesktopKey() = 0;
    // "ScreenSaveUsePassword" from the open key into *value, which holds 0 on
    // entry and takes at most 4 bytes. False when the read fails (no such
    // value, or more data than 4 bytes).
    virtual bool readUsePassword(uint32_t* value) = 0;
    virtual void closeDesktopKey() = 0;
    // PASSWORD.CPL; true when it loaded.
    virtual bool loadCheckLibrary() = 0;
    // VerifyScreenSavePwd in the loaded library; true when it exists.
    virtual bool findCheckEntry() = 0;
    // Calls the entry point found; nonzero when the password was right.
    virtual int32_t callCheck() = 0;
    virtual void freeCheckLibrary() = 0;
};

// Nonzero when the saver may close, 0 when it must stay. *verifying is set
// from the moment the platform may run its password dialog until the
// answer is in, and cleared again on every way out.
int32_t decideCloseWithPassword(SaverMode mode, PasswordCheckPlatform& platform, bool* verifying);

// What the change of password asks of the platform.
class PasswordChangePlatform {
public:
    virtual ~PasswordChangePlatform() = default;
    // MPR.DLL; true when it loaded.
    virtual bool loadChangeLibrary() = 0;
    // PwdChangePasswordA in the loaded library; true when it exists.
    virtual bool findChangeEntry() = 0;
    // Calls it for the "SCRSAVE" provider; its result means nothing to us.
    virtual void callChange() = 0;
    virtual void freeChangeLibrary() = 0;
    // Tells the user why the password cannot be changed.
    virtual void showError(const char* text) = 0;
};

extern const char missingChangeLibraryText[];
extern const char missingChangeEntryText[];

// True when the system's password-change dialog was called.
bool decidePasswordChange(PasswordChangePlatform& platform);
