#include "core/saver/saver_rules.h"

bool mouseMoveCloses(CursorPoint& reference, CursorPoint now) {
    // 64-bit differences: coordinates come from the platform and are not
    // trusted to stay small.
    const int64_t dx = int64_t(now.x) - reference.x;
    const int64_t dy = int64_t(now.y) - reference.y;
    if (dx > 10 || dx < -10 || dy > 10 || dy < -10) return true;
    reference = now;
    return false;
}
