// Length-counted 8-bit string that carries the raw command line.
// Every change allocates a buffer of exactly the new size plus one and the
// byte at data[length] is always 0, so the text can go to any C routine.
#pragma once

#include <cstdint>

// 16 MiB. The fuzz build of the long-text target alone sets a smaller one
// (ORLIVANE_BYTE_STRING_LIMIT), so that its texts on both sides of the
// limit cost kilobytes to copy instead of megabytes; the same code then
// decides at which length an append is refused.
#ifndef ORLIVANE_BYTE_STRING_LIMIT
#define ORLIVANE_BYTE_STRING_LIMIT 0x1000000
#endif
constexpr int32_t byteStringLimit = ORLIVANE_BYTE_STRING_LIMIT;

// Bytes that a ByteString is about to take: a part of some text, which
// must stay in place until they are taken.
struct ByteSpan {
    const char* bytes;
    int32_t count;
};

class ByteString {
public:
    ByteString();
    explicit ByteString(const char* zeroTerminated);
    ByteString(const ByteString& other);
    ByteString& operator=(const ByteString& other);
    ~ByteString();

    int32_t size() const { return length; }
    const char* c_str() const { return data; }
    bool empty() const { return length == 0; }

    void append(const ByteString& other);
    // The parts in turn, each kept or refused as append() would, into one
    // new buffer: joining many parts costs their length, not its square.
    // A part may lie in this string itself.
    void appendEach(const ByteSpan* parts, int32_t count);
    ByteString substring(int32_t start, int32_t count) const;
    void trimLeft();
    void trimRight();
    int32_t lineCount() const;
    ByteString lineAt(int32_t n) const;

private:
    ByteString(const char* bytes, int32_t count);
    void replaceWith(const char* bytes, int32_t count);
    int32_t crLfPairs(int32_t atMost) const;

    int32_t length;
    char* data;
};
