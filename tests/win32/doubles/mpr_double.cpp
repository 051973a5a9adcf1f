// Stand-in for the system's MPR.DLL: PwdChangePasswordA records its
// arguments and answers what the test asks for. Built a second time without
// the entry point (PASSWORD_DOUBLE_WITHOUT_ENTRY), exporting only the wide
// variant, for a library that lacks it.
#include <windows.h>

#include <cstring>

#include "password_double_record.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        withPasswordDoubleRecord([](PasswordDoubleRecord& r) { InterlockedIncrement(&r.changeAttaches); });
    } else if (reason == DLL_PROCESS_DETACH) {
        withPasswordDoubleRecord([](PasswordDoubleRecord& r) { InterlockedIncrement(&r.changeDetaches); });
    }
    return TRUE;
}

#ifndef PASSWORD_DOUBLE_WITHOUT_ENTRY
extern "C" DWORD WINAPI PwdChangePasswordA(LPCSTR provider, HWND window, DWORD reserved1, DWORD reserved2) {
    DWORD answer = 0;
    withPasswordDoubleRecord([&](PasswordDoubleRecord& r) {
        InterlockedIncrement(&r.changeCalls);
        std::memset(r.changeProvider, 0, sizeof r.changeProvider);
        if (provider) lstrcpynA(r.changeProvider, provider, sizeof r.changeProvider);
        r.changeWindow = reinterpret_cast<uintptr_t>(window);
        r.changeReserved1 = reserved1;
        r.changeReserved2 = reserved2;
        answer = r.changeAnswer;
    });
    return answer;
}
#else
extern "C" DWORD WINAPI PwdChangePasswordW(LPCWSTR, HWND, DWORD, DWORD) { return 0; }
#endif
