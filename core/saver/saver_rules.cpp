#include "core/saver/saver_rules.h"

namespace {

constexpr int64_t moveLimit = 10;       // pixels on either axis
constexpr uint32_t stayMs = 1000;       // within the limit this long moves the reference
constexpr uint32_t laterLimit = 1u << 31;  // a difference of times this large or more goes back

bool beyondLimit(CursorPoint from, CursorPoint to) {
    // 64-bit differences: coordinates come from the platform and are not
    // trusted to stay small.
    const int64_t dx = int64_t(to.x) - from.x;
    const int64_t dy = int64_t(to.y) - from.y;
    return dx > moveLimit || dx < -moveLimit || dy > moveLimit || dy < -moveLimit;
}

}  // namespace

void watchPointerFrom(PointerWatch& watch, CursorPoint at) {
    watch.reference = at;
    watch.last = at;
    watch.timed = false;
}

bool mouseMoveCloses(PointerWatch& watch, CursorPoint now, uint32_t timeMs) {
    if (!watch.timed) {
        watch.timed = true;
        watch.referenceSinceMs = timeMs;
    } else {
        // Differences modulo 2^32 follow the input clock across its wrap.
        const uint32_t elapsed = timeMs - watch.referenceSinceMs;
        if (elapsed >= laterLimit) {
            watch.referenceSinceMs = timeMs;
        } else if (elapsed >= stayMs) {
            // Every report since the reference was set lay within the
            // limit, and the pointer has stayed at the last one since: the
            // reference moved there a whole second after it was set, and
            // moves nowhere else on the whole seconds after.
            watch.reference = watch.last;
            watch.referenceSinceMs += elapsed / stayMs * stayMs;
        }
    }
    if (beyondLimit(watch.reference, now)) return true;
    watch.last = now;
    return false;
}
