// X's colour names as a table of the program's own, so that the colour
// options need no file and no X server: each name lower case and without
// spaces (X compares them so), sorted byte by byte for a binary search.
// The table is generated from X's rgb.txt by tools/x11/make_color_names.py.
#pragma once

#include <cstdint>

struct ColorName {
    const char* name;
    uint8_t red, green, blue;
};

extern const ColorName colorNames[];
extern const int colorNameCount;
