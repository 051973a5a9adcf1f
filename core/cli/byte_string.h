// Length-counted 8-bit string that carries the raw command line.
// Every change allocates a buffer of exactly the new size plus one and the
// byte at data[length] is always 0, so the text can go to any C routine.
#pragma once

#include <cstdint>

constexpr int32_t byteStringLimit = 0x1000000;  // 16 MiB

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
    ByteString substring(int32_t start, int32_t count) const;
    void trimLeft();
    void trimRight();
    int32_t lineCount() const;
    ByteString lineAt(int32_t n) const;

private:
    ByteString(const char* bytes, int32_t count);
    void replaceWith(const char* bytes, int32_t count);

    int32_t length;
    char* data;
};
