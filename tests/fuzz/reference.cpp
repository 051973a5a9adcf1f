// The models of reference.h. Built without coverage hooks (see there).
#include "fuzz/reference.h"

namespace reference {

// The scan stops at a zero, at the limit or at the end of the bytes, so the argument may hold
// zeros of its own or none.
std::string fromZeroTerminated(const std::string& bytes) {
    size_t n = 0;
    while (n < bytes.size() && n < limit && bytes[n] != 0) ++n;
    return bytes.substr(0, n);
}

void append(std::string& text, const std::string& other) {
    if (other.empty()) return;
    // All or nothing: a sum equal to the limit still fits, and one byte more leaves the text as it
    // was, never cut.
    if (text.size() + other.size() > limit) return;
    text += other;
}

std::string substring(const std::string& text, int64_t start, int64_t count) {
    const int64_t length = static_cast<int64_t>(text.size());
    // -1 asks for the rest of the text and is clipped below: length 5, start 3 gives count 5, then
    // 2. Other negative counts give nothing.
    if (count == -1) count = length;
    if (count < 0) return std::string();
    if (start < 0) return std::string();
    if (start >= length) return std::string();
    if (start + count > length) count = length - start;
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(count));
}

std::string trimLeft(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return text.substr(i);
}

std::string trimRight(const std::string& text) {
    size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

int64_t lineCount(const std::string& text) {
    if (text.empty()) return 0;
    int64_t pairs = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') ++pairs;
    }
    return 1 + pairs;
}

std::string lineAt(const std::string& text, int64_t n) {
    if (n < 0 || n >= lineCount(text)) return std::string();
    size_t first = 0;
    for (int64_t k = 0; k < n; ++k) {
        size_t p = first;
        while (p < text.size() && text[p] != '\n') ++p;
        if (p == text.size()) return std::string();
        first = p + 1;
    }
    size_t q = first;
    while (q < text.size() && text[q] != '\n') ++q;
    // The last line has no LF after it, so nothing is dropped from its end.
    if (q == text.size()) return text.substr(first);
    // q - 1 must lie after the line's first byte for anything to remain.
    if (q == 0 || q - 1 <= first) return std::string();
    return text.substr(first, q - 1 - first);
}

// For `"C:\a b" /p 12` the result is `C:\a b`, `p` and `12`, joined by CR LF.
std::string tokenize(const std::string& line) {
    std::string result;
    const size_t n = line.size();
    if (n == 0) return result;
    size_t i = 0;
    for (;;) {
        // Past the end reads as the terminating zero, which is no quote.
        const char atI = i < n ? line[i] : '\0';
        char delimiter = ' ';
        if (atI == '"') {
            delimiter = '"';
            i = i + 1;
        }
        size_t j = i;
        while (j < n && line[j] != delimiter) j = j + 1;
        // j starts at i and only grows, so the count is never the -1 that would mean the rest of
        // the line.
        std::string token = substring(line, static_cast<int64_t>(i), static_cast<int64_t>(j) - static_cast<int64_t>(i));
        token = trimLeft(token);
        token = trimRight(token);
        if (!result.empty() && !token.empty()) {
            if (token[0] == '-' || token[0] == '/') token = substring(token, 1, -1);
        }
        if (!token.empty()) {
            // Each append is refused on its own: one byte below the limit the CR LF is refused,
            // yet a one-byte token still lands, joined to the token before.
            if (!result.empty()) append(result, "\r\n");
            append(result, token);
        }
        if (j >= n) break;
        if (delimiter == '"' && j == n - 1) break;
        i = j + 1;
    }
    return result;
}

int64_t parseNumber(const std::string& zeroTerminated) {
    size_t i = 0;
    const size_t end = zeroTerminated.find('\0') == std::string::npos ? zeroTerminated.size()
                                                                     : zeroTerminated.find('\0');
    while (i < end && !(zeroTerminated[i] >= '0' && zeroTerminated[i] <= '9')) ++i;
    const bool negative = i > 0 && i < end && zeroTerminated[i - 1] == '-';
    std::string digits;
    while (i < end && zeroTerminated[i] >= '0' && zeroTerminated[i] <= '9') {
        // Without leading zeros the digit count orders numbers by size, which the checks below
        // rely on.
        if (!(digits.empty() && zeroTerminated[i] == '0')) digits.push_back(zeroTerminated[i]);
        ++i;
    }
    // 2^64 - 1 has 20 digits; a longer number, or a larger one of 20 digits
    // (compared as text), is no window number.
    const std::string largest = "18446744073709551615";
    if (digits.size() > largest.size()) return 0;
    if (digits.size() == largest.size() && digits > largest) return 0;
    // Only the low 32 bits count: the value modulo 2^32, digit by digit.
    int64_t low = 0;
    for (char digit : digits) low = (low * 10 + (digit - '0')) % 4294967296LL;
    // For "-1", low goes from 1 to 4294967295, and the return line turns that into -1.
    if (negative && low != 0) low = 4294967296LL - low;
    return low >= 2147483648LL ? low - 4294967296LL : low;
}

Choice chooseMode(const std::string& rawZeroTerminated) {
    const std::string lines = tokenize(fromZeroTerminated(rawZeroTerminated));
    const std::string line1 = lineAt(lines, 1);
    const std::string line2 = lineAt(lines, 2);
    Choice choice{Mode::FullScreen, 0, false, true, 0};
    if (line1.empty()) {
        // A lone switch with no program path before it starts the saver.
        const std::string line0 = lineAt(lines, 0);
        if (!line0.empty() && (line0[0] == '/' || line0[0] == '-')) return choice;
        choice.mode = Mode::Configure;
        choice.foregroundOwner = true;
        return choice;
    }
    // tokenize has already taken the switch character off, so "/c:12" arrives as "c:12".
    const char letter = line1[0];
    if (letter == 'C' || letter == 'c') {
        choice.mode = Mode::Configure;
        choice.window = parseNumber(line1);
        choice.foregroundOwner = choice.window == 0;
        return choice;
    }
    if (letter == 'A' || letter == 'a') {
        choice.mode = Mode::ChangePassword;
        choice.window = parseNumber(line1);
        // The number may be in the switch's own token or the next: "a:12" and "a 12" both give 12.
        if (choice.window == 0) choice.window = parseNumber(line2);
    } else if (letter == 'P' || letter == 'p') {
        choice.mode = Mode::Preview;
        // Only the next token is read, so "p:12" alone leaves the window 0.
        choice.window = parseNumber(line2);
    } else {
        return choice;
    }
    // A number whose low 32 bits are zero, such as 4294967296, counts as no window too.
    if (choice.window == 0) {
        choice.runs = false;
        choice.exitCode = 1;
    }
    return choice;
}

}  // namespace reference
