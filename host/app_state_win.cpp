// Definitions of the process-wide state declared in app_win.h, apart from
// the entry point so that tests can link the program's parts without it.
#include "host/app_win.h"

#include "resource_ids.h"

HINSTANCE appInstance = nullptr;
char noticeText[appTextSize] = "";
char productName[appTextSize] = "";
char windowClassName[appTextSize] = "";
char versionText[appTextSize] = "";

void showStopMessage(const char* text) { MessageBoxA(nullptr, text, productName, MB_OK | MB_ICONHAND); }

void loadAppTexts(HINSTANCE instance) {
    LoadStringA(instance, IDS_NOTICE, noticeText, appTextSize);
    LoadStringA(instance, IDS_PRODUCT_NAME, productName, appTextSize);
    LoadStringA(instance, IDS_WINDOW_CLASS, windowClassName, appTextSize);
    LoadStringA(instance, IDS_VERSION, versionText, appTextSize);
}
