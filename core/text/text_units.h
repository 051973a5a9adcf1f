// How long a text of the saver may be: the settings' font name and text,
// the dial's line, the font chooser's sample. One size for all of them, so
// that whatever one holds fits in the others. Platform-free.
#pragma once

// Units (UTF-16, or bytes for the sample's ANSI text), terminator included.
constexpr int textFieldUnits = 260;
