// The Wayland protocols the host speaks, as wayland-scanner generates
// their client code at build time (C, compiled as C).
#pragma once

#include <wayland-client.h>

// The layer-shell header names a parameter "namespace", a C++ keyword.
#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"
