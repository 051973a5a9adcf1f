#include "core/text/utf.h"

#include <cstring>

namespace {

bool isHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, uint32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

std::string utf8FromUtf16(const char16_t* text, int length) {
    std::string out;
    if (!text) return out;
    if (length < 0) {
        length = 0;
        while (text[length] != 0) ++length;
    }
    for (int i = 0; i < length; ++i) {
        uint32_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < length && isLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

bool utf16FromUtf8(const char* text, int length, std::u16string* out) {
    if (!text) return false;
    const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    std::u16string result;
    result.reserve(n);
    size_t i = 0;
    while (i < n) {
        uint32_t c = p[i];
        int extra = 0;
        uint32_t least = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            c &= 0x1F;
            extra = 1;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            c &= 0x0F;
            extra = 2;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            c &= 0x07;
            extra = 3;
            least = 0x10000;
        } else {
            return false;
        }
        ++i;
        for (int k = 0; k < extra; ++k, ++i) {
            if (i >= n || (p[i] & 0xC0) != 0x80) return false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        appendUtf16(result, c);
    }
    *out = std::move(result);
    return true;
}

int copyUtf16Field(const char16_t* text, int length, char16_t* field, int capacity) {
    if (!field || capacity <= 0) return 0;
    int n = 0;
    if (text) {
        if (length < 0) {
            length = 0;
            while (text[length] != 0) ++length;
        }
        n = length < capacity - 1 ? length : capacity - 1;
        // Cutting between the halves of a pair would leave half a character.
        if (n < length && n > 0 && isHighSurrogate(text[n - 1]) && isLowSurrogate(text[n])) --n;
        for (int i = 0; i < n; ++i) field[i] = text[i];
    }
    field[n] = 0;
    return n;
}

int utf8PrefixBytes(const char* text, int length, int maxBytes) {
    if (!text || maxBytes <= 0) return 0;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    if (length <= maxBytes) return length;
    int n = maxBytes;
    // Step back over continuation bytes to the start of the cut sequence.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}
