// The settings file of the Linux hosts, platform-free: where it lies, and
// its lines as settings for the hack options' parser (which reads them as
// it reads the same options on the command line). One "name = value" a
// line, each name an option's that is a setting (markers-color, seconds,
// logo, text, font), without its dash; blanks around the name and the
// value do not count. A blank line, and a line whose first character
// other than a blank is '#', say nothing. The value is the rest of the
// line as it stands, with no quoting, so that a text may hold any
// character and a colour may begin with '#'.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/cli/hack_options.h"

struct SettingsFile {
    std::vector<SettingText> settings;  // in the order of the lines, labelled "PATH:LINE: name"
    // The lines that are no "name = value", and what kept the file from
    // being read: one line each, starting "orlivane: ".
    std::vector<std::string> warnings;
};

// The most of it that is read: a settings file is a few lines.
constexpr size_t settingsFileLimit = 64 * 1024;

// path is how the warnings name the file.
SettingsFile readSettingsFile(const std::string& path, const std::string& contents);

// $XDG_CONFIG_HOME/orlivane/orlivane.conf, or ~/.config/orlivane/orlivane.conf
// where XDG_CONFIG_HOME is unset, empty or relative (the XDG base directory
// specification ignores a relative path there); the home folder is HOME's.
// Empty when the file would be relative too: no absolute HOME either.
std::string settingsFilePath(const char* xdgConfigHome, const char* home);

// A warning about the file ("orlivane: PATH: what") or about one of its
// lines ("orlivane: PATH:LINE: what"); line 0 for the file.
std::string settingsFileWarning(const std::string& path, int line, const std::string& what);
