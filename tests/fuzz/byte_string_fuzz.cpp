// ByteString as a little machine: the input is a program of operations on
// four strings (make, make a run of up to 64 KiB, empty, copy,
// self-assignment, append, self-append, substring with any start and
// count, both trims, lines), run side by side on std::string models. After
// every step the changed string must keep its terminator and equal its
// model. Strings near the 16 MiB limit are long_text's part: a program
// stops once its steps have made 128 KiB of text, so that no input costs
// more than a fraction of a millisecond (without the bound, self-appends
// grew texts to megabytes and the fuzzer slowed to a hundred runs a
// second).
// Built without libFuzzer's comparison hooks (the line below, which
// scripts/fuzz reads): a program has no magic values to find, its
// operations and positions are small numbers taken modulo, and on long
// texts the hooks in the byte loops took more than half of its time.
// fuzz-flags: -fno-sanitize-coverage=trace-cmp
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/checks.h"

namespace {

constexpr int registers = 4;
constexpr size_t workBudget = 128 * 1024;  // bytes of text made or scanned by one program

struct Program {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool done() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int32_t word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return static_cast<int32_t>(v);
    }
    // Starts and counts near the edges of a text of the given length, or any
    // 32-bit value.
    int32_t position(int32_t length) {
        switch (byte() % 10) {
        case 0: return -1;
        case 1: return -2;
        case 2: return 0;
        case 3: return 1;
        case 4: return length - 1;
        case 5: return length;
        case 6: return length + 1;
        case 7: return INT32_MAX;
        case 8: return byte();
        default: return word();
        }
    }
};

void check(const ByteString& s, const std::string& model, int reg, const char* step) {
    // The message is made only for a difference: formatting it at every
    // step cost more than the step.
    if (s.c_str() && s.size() == static_cast<int32_t>(model.size()) && std::memcmp(s.c_str(), model.data(), model.size()) == 0) {
        checks::terminated(s, step);
        return;
    }
    char what[64];
    std::snprintf(what, sizeof what, "r%d after %s", reg, step);
    checks::equal(s, model, what);
}

void checkLines(const ByteString& s, const std::string& model, Program& program) {
    const int64_t count = reference::lineCount(model);
    FUZZ_CHECK(s.lineCount() == count, "lineCount %d, model %lld", s.lineCount(), (long long)count);
    const int32_t n = program.position(static_cast<int32_t>(count));
    const ByteString line = s.lineAt(n);
    check(line, reference::lineAt(model, n), -1, "lineAt");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Program program{data, size};
    std::vector<ByteString> strings(registers);
    std::vector<std::string> models(registers);
    size_t work = 0;

    while (!program.done() && work <= workBudget) {
        const uint8_t op = program.byte();
        const int a = program.byte() % registers;
        const int b = program.byte() % registers;
        const char* step = "?";
        switch (op % 10) {
        case 0: {
            step = "make";
            const size_t n = program.byte();
            std::string bytes;
            for (size_t i = 0; i < n && !program.done(); ++i) bytes.push_back(static_cast<char>(program.byte()));
            std::vector<char> zeroTerminated(bytes.begin(), bytes.end());
            zeroTerminated.push_back(0);
            strings[a] = ByteString(zeroTerminated.data());
            models[a] = reference::fromZeroTerminated(bytes);
            break;
        }
        case 1:
            step = "empty";
            strings[a] = ByteString();
            models[a].clear();
            break;
        case 2: {
            step = "copy";
            const ByteString copy(strings[b]);
            check(copy, models[b], b, "copy construction");
            strings[a] = copy;
            models[a] = models[b];
            break;
        }
        case 3: {
            step = "self-assignment";
            const ByteString& same = strings[a];
            strings[a] = same;
            break;
        }
        case 4: {
            step = a == b ? "self-append" : "append";
            const std::string other = models[b];
            strings[a].append(strings[b]);
            reference::append(models[a], other);
            break;
        }
        case 5: {
            step = "substring";
            const int32_t start = program.position(strings[b].size());
            const int32_t count = program.position(strings[b].size());
            strings[a] = strings[b].substring(start, count);
            models[a] = reference::substring(models[b], start, count);
            break;
        }
        case 6:
            step = "trimLeft";
            strings[a].trimLeft();
            models[a] = reference::trimLeft(models[a]);
            break;
        case 7:
            step = "trimRight";
            strings[a].trimRight();
            models[a] = reference::trimRight(models[a]);
            break;
        case 8:
            step = "lines";
            checkLines(strings[a], models[a], program);
            work += models[a].size();
            break;
        default: {
            step = "make a run";
            const size_t n = size_t(program.byte()) << 8 | program.byte();
            char filler = static_cast<char>(program.byte());
            if (filler == 0) filler = ' ';
            const std::string bytes(n, filler);
            strings[a] = ByteString(bytes.c_str());
            models[a] = bytes;
            break;
        }
        }
        check(strings[a], models[a], a, step);
        work += models[a].size();
    }
    for (int r = 0; r < registers; ++r) check(strings[r], models[r], r, "the end");
    return 0;
}
