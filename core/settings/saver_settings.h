// The user's settings, their defaults, and their load and save over the
// registry seam. Platform-free.
#pragma once

#include <cstdint>

#include "core/settings/registry.h"
#include "core/text/text_units.h"

enum SecondsMode : int32_t { SecondsOff = 0, SecondsNormal = 1, SecondsFullBack = 2 };
enum LogoMode : int32_t { LogoOff = 0, LogoDate = 1, LogoText = 2 };

// Mode fields hold any 32-bit value that was stored; readers decide what an
// unknown value means.
struct SaverSettings {
    uint32_t markersColor;  // COLORREF 0x00BBGGRR
    char16_t fontName[textFieldUnits];
    int32_t secondsMode;
    int32_t logoMode;
    char16_t logoText[textFieldUnits];
};

extern const char16_t settingsKeyPath[];  // under both roots

void setDefaultSettings(SaverSettings& settings);
// 1 when the installer's key holds an "Install path" REG_SZ of at most 520 bytes.
int checkInstallKey(Registry& registry);
void loadSettings(SaverSettings& settings, Registry& registry);
void saveSettings(const SaverSettings& settings, Registry& registry);

