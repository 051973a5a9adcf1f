/*
 * Works out where the settings file lies and splits its contents, already in memory, into labelled
 * names and values. Each line becomes a setting, a warning or nothing, and a bad line does not
 * stop the ones after it. Names are not checked against the options here; that is left to
 * parseHackCommandLine, which takes the settings as its underneath.
 */
#include "core/cli/settings_file.h"

namespace {

// The path's characters a warning shows: enough for any real path.
constexpr int shownPathLimit = 300;

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& text) {
    size_t start = 0, end = text.size();
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

// Null and the empty string count as not absolute, so an unset variable falls through to the next
// choice.
bool absolute(const char* path) { return path && path[0] == '/'; }

// A path of "/" becomes empty, so a HOME of "/" still gives "/.config" with one slash.
std::string withoutTrailingSlashes(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// "PATH:LINE: ", or "PATH: " for the file as a whole.
std::string place(const std::string& path, int line) {
    const std::string shown = shownValue(path.c_str(), shownPathLimit);
    return line > 0 ? shown + ":" + std::to_string(line) + ": " : shown + ": ";
}

}  // namespace

std::string settingsFileWarning(const std::string& path, int line, const std::string& what) {
    return hackMessage(place(path, line) + what);
}

SettingsFile readSettingsFile(const std::string& path, const std::string& contents) {
    SettingsFile file;
    size_t start = 0;
    // A byte-order mark is no part of the first name.
    if (contents.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    // The count goes up on skipped lines too, so warnings give the line number an editor shows.
    for (int number = 1; start < contents.size(); ++number) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        std::string line = contents.substr(start, end - start);
        // After a last line without a line break this is one past the size, which ends the loop.
        start = end + 1;
        // Must go before trimming, as blank does not count '\r' and it would stay on the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        // The parser reads values as C strings: a NUL would cut one short.
        if (text.find('\0') != std::string::npos) {
            file.warnings.push_back(settingsFileWarning(path, number, "the line holds a NUL byte; ignoring it"));
            continue;
        }
        // Only the first '=' splits: "text = a=b" has the value "a=b".
        const size_t equals = text.find('=');
        const std::string name = equals == std::string::npos ? "" : trimmed(text.substr(0, equals));
        // Catches both a line without '=' and one with nothing before it, such as "= 5".
        if (name.empty()) {
            file.warnings.push_back(settingsFileWarning(
                path, number, "expected name = value, not '" + shownValue(text.c_str()) + "'; ignoring the line"));
            continue;
        }
        // An empty value, as in "text =", is still passed on as a setting.
        file.settings.push_back(
            SettingText{place(path, number) + shownValue(name.c_str()), name, trimmed(text.substr(equals + 1))});
    }
    return file;
}

std::string settingsFilePath(const char* xdgConfigHome, const char* home) {
    std::string folder;
    if (absolute(xdgConfigHome)) {
        folder = withoutTrailingSlashes(xdgConfigHome);
    } else if (absolute(home)) {
        folder = withoutTrailingSlashes(home) + "/.config";
    } else {
        return "";
    }
    return folder + "/orlivane/orlivane.conf";
}
