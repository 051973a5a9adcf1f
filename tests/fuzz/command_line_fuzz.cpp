// The command line from raw bytes to the run mode: ByteString construction,
// lineCount and lineAt over the untokenized bytes (lone CR and LF
// included), the tokenizer, parseNumber of every line and of the raw text,
// and the mode choice, each compared with the slow model.
//
// Input: the command line's bytes, NULs included (construction stops at the
// first). Command lines near the 16 MiB limit are long_text's part.
// Built without libFuzzer's comparison hooks (the line below, which
// scripts/fuzz reads): the bytes that mean something are in
// command_line.dict, and on long command lines the hooks in the
// tokenizer's and the line scans' byte loops took more than half of its
// time.
// fuzz-flags: -fno-sanitize-coverage=trace-cmp
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    // What GetCommandLineA hands over: the bytes and a terminating zero.
    std::vector<char> zeroTerminated(raw.begin(), raw.end());
    zeroTerminated.push_back(0);

    const ByteString commandLine(zeroTerminated.data());
    const std::string model = reference::fromZeroTerminated(raw);
    checks::equal(commandLine, model, "construction");
    // The raw bytes may hold lone CRs and LFs, which the tokens never do.
    checks::lines(commandLine, model, checks::allLines(model), "raw lines");

    const ByteString tokens = tokenizeCommandLine(commandLine);
    const std::string modelTokens = reference::tokenize(model);
    checks::equal(tokens, modelTokens, "tokens");
    checks::lines(tokens, modelTokens, checks::allLines(modelTokens), "token lines");

    const int32_t rawNumber = parseNumber(zeroTerminated.data());
    FUZZ_CHECK(rawNumber == reference::parseNumber(raw), "parseNumber of the raw text: %d",
               rawNumber);

    checks::modeChoice(zeroTerminated);
    return 0;
}
