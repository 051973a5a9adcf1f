// The Linux hosts' settings file from the disk: where the environment puts
// it (settingsFilePath), its lines read by core/cli/settings_file.
#pragma once

#include "core/cli/settings_file.h"

// A file that is not there gives no settings and no warning. One that is
// there but cannot be read, is no regular file or is larger than
// settingsFileLimit gives one warning, and no settings.
SettingsFile loadSettingsFile(const char* xdgConfigHome, const char* home);
