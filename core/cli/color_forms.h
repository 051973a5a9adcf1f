// The colours the hack's options take, in the forms an X user writes
// them: what XParseColor reads (the linux suite compares the two), and
// the settings' own six digits. Platform-free: X's names come from the
// program's own table (color_names), so no server is asked.
#pragma once

#include <cstdint>

// A colour as -markers-color takes it, into COLORREF 0x00BBGGRR, each form
// giving what XParseColor gives on a 24-bit visual: #RGB, #RRGGBB,
// #RRRGGGBBB or #RRRRGGGGBBBB (the digits are a channel's high bits), or
// RRGGBB alone; rgb:R/G/B with one to four hex digits a channel, scaled as
// X scales them; or one of X's colour names, without regard to case or
// spaces ("light grey", "LightGrey"). False, with *colorref untouched, for
// anything else.
bool parseColor(const char* text, uint32_t* colorref);
