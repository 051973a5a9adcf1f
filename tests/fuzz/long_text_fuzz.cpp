// Texts at the limit of ByteString. Each input makes one text of
// limit - 64 + k bytes of one filler byte (k from 0 to 255, so on both
// sides of the limit), with a zero placed near its end or none at all:
//
//   byte 0 even: a command line, the rest of the input split in two around
//     the run; it is constructed, tokenized (where the CR LF between tokens
//     can carry the result past the limit, and the appends are refused),
//     its lines read and its mode chosen, each against the slow model. The
//     filler is never a space or a quote, so the run stays one token.
//   byte 0 odd: the run itself, and the rest of the input as a short text:
//     appends both ways, self-append, substrings near the end, both trims
//     and the last line, each against the model.
//
// At the program's 16 MiB every input cost a few 16 MiB copies, about a
// second, so this target is built with a limit of 16 KiB (the line below,
// which scripts/fuzz reads): the same code decides at the same edges, and
// an input costs tens of microseconds. The 16 MiB edges themselves are
// tests/core/byte_string_test.cpp's. Without the comparison hooks: its
// inputs are laid out so that the fuzzer has no magic values to find.
// fuzz-flags: -DORLIVANE_BYTE_STRING_LIMIT=16384 -fno-sanitize-coverage=trace-cmp
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/checks.h"

namespace {

struct LongInput {
    bool commandLine;
    size_t run;
    char filler;
    int zeroFromEnd;  // -1: no zero before the terminator
    std::string rest;
};

LongInput decode(const uint8_t* data, size_t size) {
    LongInput in{};
    const uint8_t head[4] = {size > 0 ? data[0] : uint8_t(0), size > 1 ? data[1] : uint8_t(0),
                             size > 2 ? data[2] : uint8_t(0), size > 3 ? data[3] : uint8_t(0)};
    in.commandLine = head[0] % 2 == 0;
    in.run = reference::limit - 64 + head[1];
    in.filler = static_cast<char>(head[2]);
    if (in.filler == 0 || (in.commandLine && (in.filler == ' ' || in.filler == '"'))) in.filler = 'x';
    in.zeroFromEnd = head[3] & 1 ? head[3] >> 1 : -1;
    if (size > 4) in.rest.assign(reinterpret_cast<const char*>(data + 4), size - 4);
    return in;
}

std::vector<char> withZeros(const std::string& bytes, int zeroFromEnd) {
    std::vector<char> zeroTerminated(bytes.begin(), bytes.end());
    if (zeroFromEnd >= 0 && static_cast<size_t>(zeroFromEnd) < bytes.size())
        zeroTerminated[bytes.size() - 1 - static_cast<size_t>(zeroFromEnd)] = 0;
    zeroTerminated.push_back(0);
    return zeroTerminated;
}

void commandLine(const LongInput& in) {
    const size_t half = in.rest.size() / 2;
    const std::string raw = in.rest.substr(0, half) + std::string(in.run, in.filler) + in.rest.substr(half);
    const std::vector<char> zeroTerminated = withZeros(raw, in.zeroFromEnd);
    const std::string asGiven(zeroTerminated.data(), zeroTerminated.size() - 1);

    const ByteString line(zeroTerminated.data());
    const std::string model = reference::fromZeroTerminated(asGiven);
    checks::equal(line, model, "construction");
    const ByteString tokens = tokenizeCommandLine(line);
    const std::string modelTokens = reference::tokenize(model);
    checks::equal(tokens, modelTokens, "tokens");
    // Each lineAt counts the lines again: only the lines the mode choice
    // reads and the last one, which the limit may have cut.
    checks::lines(tokens, modelTokens, {1, 2, reference::lineCount(modelTokens) - 1}, "token lines");
    checks::modeChoice(zeroTerminated);
}

void operations(const LongInput& in) {
    const std::vector<char> zeroTerminated = withZeros(std::string(in.run, in.filler), in.zeroFromEnd);
    const ByteString big(zeroTerminated.data());
    const std::string bigModel =
        reference::fromZeroTerminated(std::string(zeroTerminated.data(), zeroTerminated.size() - 1));
    checks::equal(big, bigModel, "long construction");

    const std::vector<char> shortBytes = withZeros(in.rest, -1);
    const ByteString small(shortBytes.data());
    const std::string smallModel = reference::fromZeroTerminated(in.rest);
    checks::equal(small, smallModel, "short construction");

    ByteString grown(big);
    std::string grownModel = bigModel;
    grown.append(small);
    reference::append(grownModel, smallModel);
    checks::equal(grown, grownModel, "long + short");

    ByteString front(small);
    std::string frontModel = smallModel;
    front.append(big);
    reference::append(frontModel, bigModel);
    checks::equal(front, frontModel, "short + long");

    const ByteString& same = grown;
    grown.append(same);
    reference::append(grownModel, std::string(grownModel));
    checks::equal(grown, grownModel, "self-append");

    // Substrings whose start lies within the short text's length of the end.
    const int32_t length = grown.size();
    const int32_t back = static_cast<int32_t>(smallModel.size() % 300);
    for (int32_t count : {-1, 0, 1, back, length}) {
        const ByteString tail = grown.substring(length - back, count);
        checks::equal(tail, reference::substring(grownModel, length - back, count), "substring near the end");
    }

    grown.trimRight();
    grownModel = reference::trimRight(grownModel);
    checks::equal(grown, grownModel, "trimRight");
    front.trimLeft();
    frontModel = reference::trimLeft(frontModel);
    checks::equal(front, frontModel, "trimLeft");

    checks::lines(front, frontModel, {0, reference::lineCount(frontModel) - 1}, "lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LongInput in = decode(data, size);
    if (in.commandLine) {
        commandLine(in);
    } else {
        operations(in);
    }
    return 0;
}
