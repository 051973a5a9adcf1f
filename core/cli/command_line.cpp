#include "core/cli/command_line.h"

#include <cstring>
#include <vector>

ByteString tokenizeCommandLine(const ByteString& commandLine) {
    ByteString result;
    const int32_t n = commandLine.size();
    if (n == 0) return result;
    const char* text = commandLine.c_str();
    static const ByteSpan lineBreak{"\r\n", 2};
    // Each token is a part of the command line: it is found in place and
    // all are joined once at the end. Copying each out and appending it to
    // the result as it came made a command line of many tokens cost the
    // square of its length. A token is never longer than the command line,
    // so the first one is always taken, and "the result is empty" means
    // "no token yet".
    std::vector<ByteSpan> parts;

    int32_t i = 0;
    for (;;) {
        char delimiter = ' ';
        if (text[i] == '"') {
            delimiter = '"';
            ++i;
        }
        int32_t j = i;
        while (j < n && text[j] != delimiter) ++j;

        // text[i, j) without its spaces at either end.
        int32_t begin = i;
        int32_t end = j;
        while (begin < end && text[begin] == ' ') ++begin;
        while (end > begin && text[end - 1] == ' ') --end;
        if (!parts.empty() && begin < end && (text[begin] == '-' || text[begin] == '/')) ++begin;
        if (begin < end) {
            if (!parts.empty()) parts.push_back(lineBreak);
            parts.push_back(ByteSpan{text + begin, end - begin});
        }
        if (j >= n || (delimiter == '"' && j == n - 1)) break;
        i = j + 1;
    }
    result.appendEach(parts.data(), static_cast<int32_t>(parts.size()));
    return result;
}

int32_t parseNumber(const char* text) {
    const char* start = text;
    while (*text != 0 && (*text < '0' || *text > '9')) ++text;
    const bool negative = text > start && text[-1] == '-';
    uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const uint64_t digit = static_cast<uint64_t>(*text - '0');
        // More than 64 bits can be no handle's number: none.
        if (value > (UINT64_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    if (negative) value = 0 - value;  // two's complement, modulo 2^64
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

ModeChoice chooseSaverMode(const char* rawCommandLine) {
    ByteString lines = tokenizeCommandLine(ByteString(rawCommandLine));
    ByteString switchLine = lines.lineAt(1);
    const char letter = switchLine.c_str()[0];

    ModeChoice choice{SaverMode::FullScreen, 0, false, true, 0};
    switch (letter) {
    case 0: {
        // A switch with no program path before it stays in line 0, which is
        // never read as one; such a caller still gets the saver, as before.
        const char first = lines.lineAt(0).c_str()[0];
        if (first == '/' || first == '-') return choice;
        // No switch at all: what Explorer's "Configure" sends.
        choice.mode = SaverMode::Configure;
        choice.foregroundOwner = true;
        return choice;
    }
    case 'A':
    case 'a':
        choice.mode = SaverMode::ChangePassword;
        choice.parentWindow = parseNumber(switchLine.c_str());
        if (choice.parentWindow == 0) choice.parentWindow = parseNumber(lines.lineAt(2).c_str());
        break;
    case 'C':
    case 'c':
        // The owner must stand in the switch's own token (/c:1234); without
        // one the dialog is modal to the foreground window.
        choice.mode = SaverMode::Configure;
        choice.parentWindow = parseNumber(switchLine.c_str());
        choice.foregroundOwner = choice.parentWindow == 0;
        return choice;
    case 'P':
    case 'p':
        // The parent must be the next token (/p 1234).
        choice.mode = SaverMode::Preview;
        choice.parentWindow = parseNumber(lines.lineAt(2).c_str());
        break;
    default:
        return choice;
    }
    if (choice.parentWindow == 0) {
        choice.runs = false;
        choice.exitCode = 1;
    }
    return choice;
}
