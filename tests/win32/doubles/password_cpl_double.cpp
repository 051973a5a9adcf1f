// Stand-in for the system's PASSWORD.CPL: VerifyScreenSavePwd answers what
// the test asks for and records its calls. Built a second time without the
// entry point (PASSWORD_DOUBLE_WITHOUT_ENTRY) for a library that lacks it.
#include <windows.h>

#include "password_double_record.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        withPasswordDoubleRecord([](PasswordDoubleRecord& r) { InterlockedIncrement(&r.checkAttaches); });
    } else if (reason == DLL_PROCESS_DETACH) {
        withPasswordDoubleRecord([](PasswordDoubleRecord& r) { InterlockedIncrement(&r.checkDetaches); });
    }
    return TRUE;
}

#ifndef PASSWORD_DOUBLE_WITHOUT_ENTRY
extern "C" BOOL WINAPI VerifyScreenSavePwd(HWND window) {
    LONG answer = 0;
    HWND target = nullptr;
    UINT message = WM_CLOSE;
    withPasswordDoubleRecord([&](PasswordDoubleRecord& r) {
        const LONG calls = InterlockedIncrement(&r.checkCalls);
        r.checkWindow = reinterpret_cast<uintptr_t>(window);
        answer = r.checkAnswer;
        if (calls == 1 && r.windowDuringCheck) {
            target = reinterpret_cast<HWND>(static_cast<uintptr_t>(r.windowDuringCheck));
            if (r.messageDuringCheck) message = r.messageDuringCheck;
        }
    });
    if (target) {
        // Sent with the record unmapped: the message may come back into a
        // second check, which maps the record itself.
        SendMessageA(target, message, 0, 0);
        withPasswordDoubleRecord([](PasswordDoubleRecord& r) { InterlockedIncrement(&r.messageSent); });
    }
    return answer;
}
#else
// A near miss of the real name, so the library still exports something.
extern "C" BOOL WINAPI VerifyScreenSavePassword(HWND) { return FALSE; }
#endif
