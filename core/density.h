// How lengths laid out for 96 dpi grow on a denser screen: the one rule the
// dialogs and the home-page caption both follow. Platform-free.
#pragma once

// A length laid out for 96 dpi at the given dpi, to the nearest pixel (a
// dpi of 0 or less counts as 96).
int scaledForDpi(int pixels, int dpi);
