#include "core/tick/tick_delay.h"

int32_t tickDelayMs(int32_t msIntoSecond, int32_t marginMs) {
    // The platform's milliseconds are 0 to 999; a clock that reports
    // otherwise must not give a negative wait or one that skips a second.
    if (msIntoSecond < 0) msIntoSecond = 0;
    if (msIntoSecond > 999) msIntoSecond = 999;
    return 1000 - msIntoSecond + marginMs;
}
