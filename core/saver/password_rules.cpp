#include "core/saver/password_rules.h"

// The system's own wording, typo included: users and support pages quote it.
const char missingChangeLibraryText[] = "File MPR.DLL not found! (This file needed for change password.)";
const char missingChangeEntryText[] =
    "Function PwdChangePasswordA in file MPR.DLL not fount! (This function needed for change password.)";

namespace {

// The part of the check that runs with the verifying flag set; every return
// leaves the key closed and the library released.
int32_t askForPassword(PasswordCheckPlatform& platform) {
    if (!platform.openDesktopKey()) return 1;
    uint32_t usePassword = 0;
    if (!platform.readUsePassword(&usePassword) || usePassword == 0) {
        platform.closeDesktopKey();
        return 1;
    }
    const bool loaded = platform.loadCheckLibrary();
    const bool found = loaded && platform.findCheckEntry();
    platform.closeDesktopKey();

    // A password that was set but cannot be checked must not lock the user
    // out: without the library or its entry point the saver closes.
    int32_t result = 1;
    if (found) result = platform.callCheck();
    if (loaded) platform.freeCheckLibrary();
    return result;
}

}  // namespace

int32_t decideCloseWithPassword(SaverMode mode, PasswordCheckPlatform& platform, bool* verifying) {
    if (mode != SaverMode::FullScreen) return 1;
    if (platform.platformId() != windows95Family) return 1;
    // Set before the key is read: the password dialog deactivates the saver,
    // and that close request must find the check already running.
    *verifying = true;
    const int32_t result = askForPassword(platform);
    *verifying = false;
    return result;
}

bool decidePasswordChange(PasswordChangePlatform& platform) {
    if (!platform.loadChangeLibrary()) {
        platform.showError(missingChangeLibraryText);
        return false;
    }
    if (!platform.findChangeEntry()) {
        platform.showError(missingChangeEntryText);
        platform.freeChangeLibrary();
        return false;
    }
    platform.callChange();
    platform.freeChangeLibrary();
    return true;
}
