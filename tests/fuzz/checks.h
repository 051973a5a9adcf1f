// Checks shared by the fuzz targets that drive ByteString and the command
// line: the terminator invariant, equality with a model, the lines and the
// number read from each, and the mode choice against the slow model.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/reference.h"
#include "core/cli/byte_string.h"
#include "core/cli/command_line.h"

namespace checks {

inline void terminated(const ByteString& s, const char* what) {
    FUZZ_CHECK(s.c_str() != nullptr, "%s", what);
    FUZZ_CHECK(s.size() >= 0 && s.size() <= byteStringLimit, "%s: length %d", what, s.size());
    // Under ASan this read also proves that the buffer holds length + 1 bytes.
    FUZZ_CHECK(s.c_str()[s.size()] == 0, "%s: byte at length %d is not 0", what, s.size());
}

inline void equal(const ByteString& s, const std::string& model, const char* what) {
    terminated(s, what);
    // Compared in place: a copy of each text at every step would cost more
    // than the operation under test.
    FUZZ_CHECK(static_cast<size_t>(s.size()) == model.size() && std::memcmp(s.c_str(), model.data(), model.size()) == 0,
               "%s: %d bytes, model %zu", what, s.size(), model.size());
}

// The line count, and the given lines with the number read from each.
inline void lines(const ByteString& s, const std::string& model, const std::vector<int64_t>& indexes,
                  const char* what) {
    const int64_t count = reference::lineCount(model);
    FUZZ_CHECK(s.lineCount() == count, "%s: lineCount %d, model %lld", what, s.lineCount(), (long long)count);
    for (int64_t n : indexes) {
        if (n < INT32_MIN || n > INT32_MAX) continue;
        const ByteString line = s.lineAt(static_cast<int32_t>(n));
        const std::string expected = reference::lineAt(model, n);
        equal(line, expected, what);
        const int32_t number = parseNumber(line.c_str());
        FUZZ_CHECK(number == reference::parseNumber(expected), "%s: parseNumber of line %lld gave %d", what,
                   (long long)n, number);
    }
}

// Every line of a short text, and the indexes just outside its count.
inline std::vector<int64_t> allLines(const std::string& model) {
    const int64_t count = reference::lineCount(model);
    std::vector<int64_t> indexes = {-1, count, count + 1, INT32_MIN, INT32_MAX};
    for (int64_t n = 0; n < count && n < 64; ++n) indexes.push_back(n);
    if (count > 64) indexes.push_back(count - 1);
    return indexes;
}

inline bool sameMode(SaverMode mode, reference::Mode model) {
    switch (model) {
    case reference::Mode::FullScreen: return mode == SaverMode::FullScreen;
    case reference::Mode::Preview: return mode == SaverMode::Preview;
    case reference::Mode::Configure: return mode == SaverMode::Configure;
    case reference::Mode::ChangePassword: return mode == SaverMode::ChangePassword;
    }
    return false;
}

// chooseSaverMode of a zero-terminated command line against the model.
inline void modeChoice(const std::vector<char>& zeroTerminated) {
    const ModeChoice choice = chooseSaverMode(zeroTerminated.data());
    const reference::Choice expected =
        reference::chooseMode(std::string(zeroTerminated.data(), zeroTerminated.size() - 1));
    FUZZ_CHECK(sameMode(choice.mode, expected.mode), "mode %d", static_cast<int>(choice.mode));
    FUZZ_CHECK(static_cast<int64_t>(choice.parentWindow) == expected.window, "window %d, model %lld",
               choice.parentWindow, (long long)expected.window);
    FUZZ_CHECK(choice.foregroundOwner == expected.foregroundOwner, "foreground owner %d", choice.foregroundOwner);
    FUZZ_CHECK(choice.runs == expected.runs && choice.exitCode == expected.exitCode, "runs %d exit %d",
               choice.runs, choice.exitCode);
}

}  // namespace checks
