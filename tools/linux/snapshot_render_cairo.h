// One frame through the saver's own pictures, frame cycle and presentation,
// as the native host paints it, into a new image: shared by the snapshot
// tool, the benchmark and the picture tests.
#pragma once

#include <cairo.h>

#include <string>

#include "core/picture/frame_cycle.h"
#include "core/settings/saver_settings.h"
#include "tools/common/snapshot_options.h"

// The frame at the request's fixed time. Date lines are formatted by the
// given routine (the user's locale in the tool, a fixed text in tests).
// Whatever the frame does not cover is mid grey. The caller destroys the
// image.
cairo_surface_t* renderSnapshot(const SnapshotRequest& request, const SaverSettings& settings,
                                ShortDateFormat formatShortDate);
