// UTF-8 and UTF-16, the one converter of the program: the settings record
// and the Windows side hold UTF-16, the command lines of the native hosts,
// Pango and the terminal speak UTF-8. Platform-free.
#pragma once

#include <cstdint>
#include <string>

// Appends the code point c (at most 0x10FFFF, not a surrogate) as UTF-8.
void appendUtf8(std::string& out, uint32_t c);
// Appends the code point c as one unit, or as a surrogate pair above 0xFFFF.
void appendUtf16(std::u16string& out, uint32_t c);

// UTF-16 to UTF-8; length -1 reads up to the terminator. A lone surrogate
// becomes U+FFFD, so the result is always valid UTF-8.
std::string utf8FromUtf16(const char16_t* text, int length = -1);

// One well-formed UTF-8 sequence at p, of at most available bytes: its
// length in bytes (1 to 4) and its code point, or 0 when the bytes there
// begin no sequence (a stray or missing continuation byte, an overlong
// form, a surrogate, a value past U+10FFFF, a sequence cut short).
int utf8SequenceAt(const char* p, size_t available, uint32_t* codePoint);

// Strict UTF-8 to UTF-16: false, with out untouched, for anything that is
// not UTF-8 (a stray or missing continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF). length -1 reads up to the terminator.
bool utf16FromUtf8(const char* text, int length, std::u16string* out);

// The same into a zero-terminated field of capacity units: false, with the
// field untouched, for malformed UTF-8 or a text that does not fit. units
// (if not null) receives the length in UTF-16 units.
bool utf16FromUtf8(const char* text, char16_t* field, int capacity, int* units);

// UTF-8 as UTF-16 whatever it holds: each byte that begins no well-formed
// sequence becomes U+FFFD. *wellFormed (if not null) tells whether there
// was none.
std::u16string utf16Repaired(const char* text, bool* wellFormed);

// The first at most limit UTF-16 units of text, never half of a pair.
std::u16string utf16Cut(const std::u16string& text, int limit);

// The longest prefix of text (length units) that fits a zero-terminated
// field of capacity units and ends at a character boundary: never the first
// half of a surrogate pair. Copies it with its terminator and returns its
// length in units; 0 for a field with no room.
int copyUtf16Field(const char16_t* text, int length, char16_t* field, int capacity);

// The number of bytes of the longest prefix of a UTF-8 text of length bytes
// that holds at most maxBytes bytes and does not end inside a sequence
// (for cutting a text that is shown, such as a bad value in a warning).
int utf8PrefixBytes(const char* text, int length, int maxBytes);

// A control character: C0 (below U+0020, U+0000 among them), DEL (U+007F)
// or C1 (U+0080 to U+009F). Neither a line of text nor a warning shows one
// as itself: a line feed would break the line, most others draw a box or
// drive a terminal.
bool controlCharacter(uint32_t c);

// a and b hold the same letters, ASCII's upper and lower case alike (option
// names and named values, which are ASCII).
bool sameLettersIgnoringCase(const char* a, const char* b);
