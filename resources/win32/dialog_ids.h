// Control ids of the configure-mode dialogs, shared by dialogs.rc and the
// dialog procedures. Like the resource numbers, they are fixed.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Settings dialog
#define IDC_SELECT_FONT 4
#define IDC_ABOUT 7
#define IDC_SET_DEFAULT 8
#define IDC_HOME_PAGE 10
#define IDC_FONT_NAME 1005
#define IDC_LOGO_TEXT_EDIT 1013
#define IDC_SECONDS_OFF 1023
#define IDC_SECONDS_NORMAL 1024
#define IDC_SECONDS_FULL_BACK 1025
#define IDC_LOGO_OFF 1033
#define IDC_LOGO_DATE 1034
#define IDC_LOGO_TEXT 1035
#define IDC_MARKERS_COLOR 1043

// Font chooser
#define IDC_FONT_LIST 1006
#define IDC_FONT_PREVIEW 1008

// About dialog
#define IDC_ABOUT_PRODUCT 1009
#define IDC_ABOUT_AUTHOR 1010
#define IDC_ABOUT_NOTICE 1011
#define IDC_ABOUT_LOGO 1014
