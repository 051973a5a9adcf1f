// The screen-saver command line: our own tokenizer over the raw text, the
// lenient number reader, and the choice of run mode. Platform-free.
#pragma once

#include <cstdint>

#include "host/byte_string.h"

enum class SaverMode { FullScreen, Preview, Configure, ChangePassword };

// Tokens of the command line joined by CR LF; every token after the first
// non-empty one loses one leading '-' or '/'.
ByteString tokenizeCommandLine(const ByteString& commandLine);

// First run of decimal digits in the text, saturated at INT32_MAX; 0 when
// there is none. Never negative.
int32_t parseNumber(const char* text);

struct ModeChoice {
    SaverMode mode;
    uint32_t parentWindow;  // window number from the command line, 0 if none
    bool runs;              // false: end at once with exitCode, showing nothing
    int exitCode;
};

// Mode and window number for a raw command line (the program path first).
ModeChoice chooseSaverMode(const char* rawCommandLine);
