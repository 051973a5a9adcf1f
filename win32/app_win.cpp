#include "win32/app_win.h"

#include "resource_ids.h"

App app;

void showStopMessage(const char* text) { MessageBoxA(nullptr, text, app.productName, MB_OK | MB_ICONHAND); }

void loadAppTexts(HINSTANCE instance) {
    LoadStringA(instance, IDS_NOTICE, app.noticeText, appTextSize);
    LoadStringA(instance, IDS_PRODUCT_NAME, app.productName, appTextSize);
    LoadStringA(instance, IDS_WINDOW_CLASS, app.windowClassName, appTextSize);
    LoadStringA(instance, IDS_VERSION, app.versionText, appTextSize);
}
