// The screen-saver command line: our own tokenizer over the raw text, the
// lenient number reader, and the choice of run mode. Platform-free.
#pragma once

#include <cstdint>

#include "core/cli/byte_string.h"

enum class SaverMode { FullScreen, Preview, Configure, ChangePassword };

// Tokens of the command line joined by CR LF; every token after the first
// non-empty one loses one leading '-' or '/'.
ByteString tokenizeCommandLine(const ByteString& commandLine);

// The window number in a token: the first run of decimal digits, negative
// when a '-' stands just before it, read as a 64-bit number. The result is
// its low 32 bits, which the caller sign-extends into a handle: that is how
// handles travel between 32- and 64-bit programs, so 4294967295 and -1 name
// the same window. 0 when there are no digits or they pass 2^64 - 1.
int32_t parseNumber(const char* text);

struct ModeChoice {
    SaverMode mode;
    int32_t parentWindow;    // low 32 bits of the window from the command line, 0 if none
    bool foregroundOwner;    // Configure without a window: the foreground window owns the dialog
    bool runs;               // false: end at once with exitCode, showing nothing
    int exitCode;
};

// Mode and window number for a raw command line (the program path first).
ModeChoice chooseSaverMode(const char* rawCommandLine);
