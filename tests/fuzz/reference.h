// Slow, obvious models of the byte string and the command-line handling,
// written straight from the rules they follow, against which the fuzz
// targets compare the real code. They share no code with it: std::string
// instead of ByteString, index loops instead of memchr, and every rule spelt
// out where the real code folds two into one. reference.cpp is built without
// libFuzzer's coverage hooks: on a 16 MiB text its byte loops would
// otherwise cost seconds and tell the fuzzer nothing about the real code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A failed invariant is a crash as far as libFuzzer is concerned: it saves
// the input and stops.
#define FUZZ_CHECK(condition, ...)                                                   \
    do {                                                                             \
        if (!(condition)) {                                                          \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::fprintf(stderr, __VA_ARGS__);                                       \
            std::fprintf(stderr, "\n");                                              \
            std::abort();                                                            \
        }                                                                            \
    } while (0)

namespace reference {

// 16 MiB, unless the build of a target sets the smaller limit of the
// byte string (ORLIVANE_BYTE_STRING_LIMIT) for both.
#ifdef ORLIVANE_BYTE_STRING_LIMIT
constexpr size_t limit = ORLIVANE_BYTE_STRING_LIMIT;
#else
constexpr size_t limit = 16777216;
#endif

// Construction from a zero-terminated text: the bytes before the first zero,
// and never more than the limit.
std::string fromZeroTerminated(const std::string& bytes);
// append: nothing for an empty other; refused, without a word, when the sum
// would pass the limit.
void append(std::string& text, const std::string& other);
std::string substring(const std::string& text, int64_t start, int64_t count);
std::string trimLeft(const std::string& text);
std::string trimRight(const std::string& text);
// 0 for the empty text, else 1 plus the number of CR LF pairs.
int64_t lineCount(const std::string& text);
// Line n: it begins after the n-th LF; it ends two bytes before the next LF
// (the LF and the byte ahead of it are dropped), or at the end of the text.
std::string lineAt(const std::string& text, int64_t n);
std::string tokenize(const std::string& line);
// The first run of decimal digits, negated when a '-' stands just before
// it, as the sign-extended low 32 bits of that number; 0 without digits or
// when the digits pass 2^64 - 1.
int64_t parseNumber(const std::string& zeroTerminated);

enum class Mode { FullScreen, Preview, Configure, ChangePassword };

struct Choice {
    Mode mode;
    int64_t window;
    bool foregroundOwner;
    bool runs;
    int exitCode;
};

// The mode from the first byte of line 1 of the tokens (no line 1: the
// settings dialog for the foreground window), and the window
// number from the token that mode reads it from.
Choice chooseMode(const std::string& rawZeroTerminated);

}  // namespace reference
