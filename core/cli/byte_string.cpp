#include "core/cli/byte_string.h"

#include <cstring>

namespace {

char* copyBytes(const char* bytes, int32_t count) {
    // new[] throws on exhaustion and nothing catches it: the process ends,
    // which is the intended reaction to an allocation failure.
    char* buffer = new char[static_cast<size_t>(count) + 1];
    if (count > 0) std::memcpy(buffer, bytes, static_cast<size_t>(count));
    buffer[count] = 0;
    return buffer;
}

}  // namespace

ByteString::ByteString() : length(0), data(copyBytes(nullptr, 0)) {}

ByteString::ByteString(const char* zeroTerminated) : length(0), data(nullptr) {
    int32_t n = 0;
    if (zeroTerminated) {
        // memchr bounds the scan: a text without a zero byte in its first
        // 16 MiB is cut there instead of being read on.
        const void* zero = std::memchr(zeroTerminated, 0, byteStringLimit);
        n = zero ? static_cast<int32_t>(static_cast<const char*>(zero) - zeroTerminated)
                 : byteStringLimit;
    }
    length = n;
    data = copyBytes(zeroTerminated, n);
}

ByteString::ByteString(const char* bytes, int32_t count) : length(count), data(copyBytes(bytes, count)) {}

ByteString::ByteString(const ByteString& other) : length(other.length), data(copyBytes(other.data, other.length)) {}

ByteString& ByteString::operator=(const ByteString& other) {
    if (this != &other) replaceWith(other.data, other.length);
    return *this;
}

ByteString::~ByteString() { delete[] data; }

void ByteString::replaceWith(const char* bytes, int32_t count) {
    char* fresh = copyBytes(bytes, count);
    delete[] data;
    data = fresh;
    length = count;
}

void ByteString::append(const ByteString& other) {
    const ByteSpan part{other.data, other.length};
    appendEach(&part, 1);
}

void ByteString::appendEach(const ByteSpan* parts, int32_t count) {
    // A part is refused when the text so far and it would pass the limit;
    // an empty part changes nothing.
    auto fits = [](int64_t sofar, const ByteSpan& part) {
        return part.count > 0 && sofar + part.count <= byteStringLimit;
    };
    int64_t total = length;
    for (int32_t k = 0; k < count; ++k) {
        if (fits(total, parts[k])) total += parts[k].count;
    }
    if (total == length) return;
    char* fresh = new char[static_cast<size_t>(total) + 1];
    std::memcpy(fresh, data, static_cast<size_t>(length));
    int64_t at = length;
    for (int32_t k = 0; k < count; ++k) {
        if (!fits(at, parts[k])) continue;
        // The old buffer is released only below, so a part in it is still there.
        std::memcpy(fresh + at, parts[k].bytes, static_cast<size_t>(parts[k].count));
        at += parts[k].count;
    }
    fresh[total] = 0;
    delete[] data;
    data = fresh;
    length = static_cast<int32_t>(total);
}

ByteString ByteString::substring(int32_t start, int32_t count) const {
    if (count == -1) count = length;
    if (count < 0 || start < 0 || start >= length) return ByteString();
    if (static_cast<int64_t>(start) + count > length) count = length - start;
    return ByteString(data + start, count);
}

void ByteString::trimLeft() {
    int32_t i = 0;
    while (i < length && data[i] == ' ') ++i;
    if (i > 0) replaceWith(data + i, length - i);
}

void ByteString::trimRight() {
    int32_t n = length;
    while (n > 0 && data[n - 1] == ' ') --n;
    if (n < length) replaceWith(data, n);
}

// CR LF pairs, counted up to atMost: lineAt needs to know only whether
// there are enough of them, not how many, and memchr finds the LFs.
int32_t ByteString::crLfPairs(int32_t atMost) const {
    int32_t pairs = 0;
    int32_t from = 1;  // an LF at 0 has no CR ahead of it
    while (pairs < atMost && from < length) {
        const void* lf = std::memchr(data + from, '\n', static_cast<size_t>(length - from));
        if (!lf) break;
        const int32_t at = static_cast<int32_t>(static_cast<const char*>(lf) - data);
        if (data[at - 1] == '\r') ++pairs;
        from = at + 1;
    }
    return pairs;
}

int32_t ByteString::lineCount() const {
    if (length == 0) return 0;
    return 1 + crLfPairs(INT32_MAX);
}

ByteString ByteString::lineAt(int32_t n) const {
    // Line n exists when n < lineCount(), that is when there are at least n
    // CR LF pairs; counting stops there instead of running to the end.
    if (n < 0 || length == 0 || crLfPairs(n) < n) return ByteString();
    // Lines begin after LF bytes, while lineCount counts CR LF pairs; on a
    // text with lone LFs there may be fewer LF-delimited lines than the
    // count says, and then the line simply does not exist.
    int32_t begin = 0;
    for (int32_t k = 0; k < n; ++k) {
        const void* lf = std::memchr(data + begin, '\n', static_cast<size_t>(length - begin));
        if (!lf) return ByteString();
        begin = static_cast<int32_t>(static_cast<const char*>(lf) - data) + 1;
    }
    const void* lf = std::memchr(data + begin, '\n', static_cast<size_t>(length - begin));
    if (!lf) return ByteString(data + begin, length - begin);
    int32_t q = static_cast<int32_t>(static_cast<const char*>(lf) - data);
    // The byte ahead of the LF is dropped with it, whatever it is.
    if (q - 1 <= begin) return ByteString();
    return ByteString(data + begin, q - 1 - begin);
}
