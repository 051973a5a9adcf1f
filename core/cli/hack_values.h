// The values of the hack's options other than colours (color_forms) and
// what the command line does with them (hack_options): window numbers,
// -geometry and -visual as X reads them, the named choices of the
// settings, whole numbers and texts. Each reads one word and says whether
// it is such a value; the warnings about those that are not are the
// option table's.
#pragma once

#include <cstdint>
#include <string>

// -geometry WIDTHxHEIGHT+X+Y for a window of its own, each part optional
// as X reads it; an offset after '-' counts from the right or bottom edge.
struct HackGeometry {
    bool sizeGiven = false;
    int width = 0;
    int height = 0;
    bool positionGiven = false;
    int x = 0;
    int y = 0;
    bool fromRight = false;
    bool fromBottom = false;
};

// -visual: the screen's default, one visual by its id, or the deepest of
// a class. The classes in X's order of their numbers (named apart from
// Xlib's macros of the same names).
enum class HackVisualKind { Default, Id, Class };
enum class HackVisualClass {
    StaticGrayClass,
    GrayScaleClass,
    StaticColorClass,
    PseudoColorClass,
    TrueColorClass,
    DirectColorClass,
};
struct HackVisual {
    HackVisualKind kind = HackVisualKind::Default;
    uint32_t id = 0;
    HackVisualClass visualClass = HackVisualClass::TrueColorClass;
};

// The value of a hex digit, either case; -1 for any other character.
int hexDigit(char c);

// A window number as hacks take it: decimal, or hexadecimal after 0x; 0 and
// anything that is not such a number, or does not fit in 32 bits, give false.
bool parseWindowNumber(const char* text, uint32_t* id);

// -geometry's value as X reads it: [=][WIDTHxHEIGHT][{+-}X{+-}Y], sizes of
// 1 to 32767 and offsets of at most 32767. False, with *geometry
// untouched, for anything else.
bool parseGeometry(const char* text, HackGeometry* geometry);

// -visual's value: default or best (both the screen's default, which the
// host weighs), a class by its name in any case, or a visual's id as a
// window number. False, with *visual untouched, for anything else.
bool parseVisual(const char* text, HackVisual* visual);

// One of three names, in any case, into its place in names (a setting's
// mode). False, with *mode untouched, for anything else.
bool parseChoice(const char* text, const char* const names[3], int32_t* mode);

// A whole number, as -delay takes it (microseconds between frames in
// other hacks): digits after an optional sign.
bool plainInteger(const char* text);

// A text option's value as its field holds it: each byte that begins no
// UTF-8 sequence becomes U+FFFD, then the text is cut to at most limit
// UTF-16 units, never between the halves of a pair. Any value is a text;
// what tells whether it came through as given is wellFormed and cut.
struct HackText {
    std::u16string kept;
    bool wellFormed = true;  // the value was UTF-8
    bool cut = false;        // it was longer than limit, repaired
};
HackText parseText(const char* value, int limit);
