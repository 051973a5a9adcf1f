// Resource numbers shared by the .rc files and the code. They are part of
// the program's outside interface and must not change.
#pragma once

#define IDS_AUTHOR 106
#define IDS_NOTICE 107
#define IDS_WINDOW_CLASS 126
#define IDS_PRODUCT_NAME 127
#define IDS_VERSION 128

#define IDR_ACCELERATORS 109
#define IDM_HELP_ACCELERATOR 104

#define IDD_FONT_CHOOSER 130
#define IDD_ABOUT 133
#define IDB_LOGO 135
#define IDD_SETTINGS 150
#define IDI_SAVER 201
