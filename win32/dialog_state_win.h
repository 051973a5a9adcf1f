// A dialog's own state record: made when the dialog opens, reached through
// DWLP_USER, gone with the dialog. A modal dialog nested in another (the
// font chooser in the settings dialog) so never shares a record with it.
#pragma once

#include <windows.h>

template <typename State>
State* dialogState(HWND dialog) {
    return reinterpret_cast<State*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// In WM_INITDIALOG, before anything reads the record.
template <typename State>
State& makeDialogState(HWND dialog) {
    State* state = new State();
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    return *state;
}

// In WM_NCDESTROY, the last message a dialog gets.
template <typename State>
void dropDialogState(HWND dialog) {
    delete dialogState<State>(dialog);
    SetWindowLongPtrA(dialog, DWLP_USER, 0);
}
