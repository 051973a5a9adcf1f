// What the stand-ins for MPR.DLL and PASSWORD.CPL share with the tests that
// load them: a named file mapping that the test creates before the double
// is loaded (in its own process or in a child). The doubles record how they
// were called and answer what the test put here; without the mapping they
// answer 0 and record nothing.
#pragma once

#include <windows.h>

#include <cstdint>

#define PASSWORD_DOUBLE_RECORD_NAME "OrlivanePasswordDoubleRecord"

struct PasswordDoubleRecord {
    // PASSWORD.CPL
    LONG checkAttaches;  // DLL_PROCESS_ATTACH seen
    LONG checkDetaches;
    LONG checkCalls;  // VerifyScreenSavePwd calls
    LONG checkAnswer;
    uint64_t checkWindow;  // the window handle of the last call
    // When nonzero, the first call sends this window a message before it
    // answers, as the system's password dialog deactivates the saver:
    // messageDuringCheck (WM_CLOSE when 0) with wParam 0 and lParam 0.
    uint64_t windowDuringCheck;
    DWORD messageDuringCheck;
    LONG messageSent;

    // MPR.DLL
    LONG changeAttaches;
    LONG changeDetaches;
    LONG changeCalls;  // PwdChangePasswordA calls
    DWORD changeAnswer;
    char changeProvider[32];
    uint64_t changeWindow;
    uint64_t changeReserved1;
    uint64_t changeReserved2;
};

// Maps the record of the current test run; null when the test has not
// created it. The caller unmaps the view and closes the mapping.
inline PasswordDoubleRecord* openPasswordDoubleRecord(HANDLE* mapping) {
    *mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, PASSWORD_DOUBLE_RECORD_NAME);
    if (!*mapping) return nullptr;
    void* view = MapViewOfFile(*mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(PasswordDoubleRecord));
    if (!view) {
        CloseHandle(*mapping);
        *mapping = nullptr;
    }
    return static_cast<PasswordDoubleRecord*>(view);
}

// Runs action on the record when there is one. Looked up at every use: the
// test may create the record after the double was loaded.
template <typename Action>
void withPasswordDoubleRecord(Action action) {
    HANDLE mapping = nullptr;
    PasswordDoubleRecord* record = openPasswordDoubleRecord(&mapping);
    if (!record) return;
    action(*record);
    UnmapViewOfFile(record);
    CloseHandle(mapping);
}
