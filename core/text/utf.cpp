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

int utf8SequenceAt(const char* text, size_t available, uint32_t* codePoint) {
    if (!text || available == 0) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    uint32_t c = p[0];
    int extra = 0;
    uint32_t least = 0;
    if (c < 0x80) {
        *codePoint = c;
        return 1;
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
        return 0;
    }
    if (static_cast<size_t>(extra) >= available) return 0;
    for (int k = 1; k <= extra; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (p[k] & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    *codePoint = c;
    return extra + 1;
}

bool utf16FromUtf8(const char* text, int length, std::u16string* out) {
    if (!text) return false;
    const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    std::u16string result;
    result.reserve(n);
    for (size_t i = 0; i < n;) {
        uint32_t c = 0;
        const int bytes = utf8SequenceAt(text + i, n - i, &c);
        if (bytes == 0) return false;
        appendUtf16(result, c);
        i += static_cast<size_t>(bytes);
    }
    *out = std::move(result);
    return true;
}

bool utf16FromUtf8(const char* text, char16_t* field, int capacity, int* units) {
    std::u16string out;
    if (!field || !utf16FromUtf8(text, -1, &out) || static_cast<int>(out.size()) + 1 > capacity) return false;
    copyUtf16Field(out.c_str(), static_cast<int>(out.size()), field, capacity);
    if (units) *units = static_cast<int>(out.size());
    return true;
}

std::u16string utf16Repaired(const char* text, bool* wellFormed) {
    std::u16string out;
    bool clean = true;
    const size_t n = text ? std::strlen(text) : 0;
    for (size_t i = 0; i < n;) {
        uint32_t c = 0;
        const int bytes = utf8SequenceAt(text + i, n - i, &c);
        if (bytes == 0) {
            out += u'\uFFFD';
            clean = false;
            ++i;
            continue;
        }
        appendUtf16(out, c);
        i += static_cast<size_t>(bytes);
    }
    if (wellFormed) *wellFormed = clean;
    return out;
}

std::u16string utf16Cut(const std::u16string& text, int limit) {
    if (limit < 0) limit = 0;
    if (static_cast<int>(text.size()) <= limit) return text;
    size_t keep = static_cast<size_t>(limit);
    // A high surrogate last would lose its partner.
    if (keep > 0 && isHighSurrogate(text[keep - 1])) --keep;
    return text.substr(0, keep);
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

bool controlCharacter(uint32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

bool sameLettersIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return *a == *b;
}
