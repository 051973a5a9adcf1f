#include "core/saver/saver_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Move {
    uint32_t atMs;  // on the input clock
    int32_t x, y;
};

// `count` moves of (dx, dy) each, `everyMs` apart, the first at firstMs,
// from (x, y) on.
std::vector<Move> steps(uint32_t firstMs, int32_t x, int32_t y, int count, int32_t dx, int32_t dy, uint32_t everyMs) {
    std::vector<Move> moves;
    for (int i = 1; i <= count; ++i)
        moves.push_back(Move{firstMs + uint32_t(i - 1) * everyMs, x + i * dx, y + i * dy});
    return moves;
}

std::vector<Move> joined(std::vector<Move> a, const std::vector<Move>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct PointerCase {
    std::string name;
    CursorPoint start;
    std::vector<Move> moves;
    int closingMove;  // the index of the move that ends the saver, -1: none does
};

// Every move is fed to the rule in turn, as a host's events would be; the
// rule must end the saver exactly at the closing move, and not before.
TEST(PointerRule, AHandEndsTheSaverADriftOrAShakingDeskDoNot) {
    std::vector<Move> shaking;  // 5 pixels either way of (400, 300), 100 reports a second, for 20 s
    for (int i = 0; i < 2000; ++i) shaking.push_back(Move{uint32_t(i * 10), 400 + (i % 2 ? 5 : -5), 300 - (i % 3 - 1) * 5});
    std::vector<Move> wrapping = steps(0xFFFFF000u, 0, 0, 20, 6, 0, 2000);  // 6 px every 2 s across 2^32 ms
    const PointerCase cases[] = {
        {"a hand: 300 x 200 pixels in 0.8 s, in 3 x 2-pixel steps, ends at 12 pixels",
         {100, 100}, steps(5000, 100, 100, 100, 3, 2, 8), 3},
        {"the same up and to the left", {500, 500}, steps(5000, 500, 500, 100, -3, -2, 8), 3},
        {"11 pixels in 1-pixel steps within a second", {0, 0}, steps(0, 0, 0, 11, 0, 1, 90), 10},
        {"a drift of 5 pixels every 2 s for a minute", {100, 100}, steps(2000, 100, 100, 30, 5, 0, 2000), -1},
        {"a drift of 10 pixels a second in 1-pixel steps for a minute", {0, 0}, steps(100, 0, 0, 600, 1, 1, 100), -1},
        {"a shaking desk: 5 pixels either way, 100 reports a second", {400, 300}, shaking, -1},
        {"one jump of 11 pixels right", {100, 100}, {{7, 111, 100}}, 0},
        {"one jump of 11 pixels up", {100, 100}, {{7, 100, 89}}, 0},
        {"one jump of 10 pixels on both axes", {100, 100}, {{7, 90, 110}}, -1},
        {"a jump of 11 after a long stay", {100, 100}, {{1000, 104, 100}, {600000, 115, 100}}, 1},
        {"6 pixels, a stay of exactly one second, 6 more: the reference moved",
         {100, 100}, {{5000, 106, 100}, {6000, 112, 100}, {7000, 118, 100}}, -1},
        {"6 pixels, a stay of 999 ms, 6 more: 12 from the reference", {100, 100}, {{5000, 106, 100}, {5999, 112, 100}}, 1},
        // The start has no time on the input clock: its second counts
        // from the first report.
        {"the first report starts the second: 6 pixels and 6 more within it", {100, 100},
         {{5600, 106, 100}, {6100, 112, 100}}, 1},
        {"the reference moves where the pointer stayed, not where it is now", {100, 100},
         {{5000, 108, 100}, {9000, 117, 100}, {9100, 119, 100}}, 2},
        {"a reference moved on whole seconds: 1.5 s still, then 6 and 6 more", {100, 100},
         {{0, 106, 100}, {1500, 106, 100}, {1900, 112, 100}, {2100, 117, 100}}, -1},
        {"a drift across the input clock's wrap", {0, 0}, wrapping, -1},
        {"the clock went back: the second starts again, the reference stays", {100, 100},
         {{5000, 106, 100}, {3000, 108, 100}, {3999, 111, 100}}, 2},
        {"the clock went back, a second later the reference moved", {100, 100},
         {{5000, 106, 100}, {3000, 108, 100}, {4000, 116, 100}}, -1},
        {"coordinates at the 32-bit limits: no overflow", {-2147483647 - 1, 0}, {{0, 2147483647, 0}}, 0},
        {"a drift that turns back never ends it", {100, 100},
         joined(steps(1000, 100, 100, 10, 8, 0, 1100), steps(12000, 180, 100, 10, -8, 0, 1100)), -1},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        PointerWatch watch;
        watchPointerFrom(watch, c.start);
        int closed = -1;
        for (size_t i = 0; i < c.moves.size() && closed < 0; ++i) {
            const Move& m = c.moves[i];
            if (mouseMoveCloses(watch, CursorPoint{m.x, m.y}, m.atMs)) closed = static_cast<int>(i);
        }
        EXPECT_EQ(closed, c.closingMove);
    }
}

// A movement that ends the saver leaves the watch as it was: when the
// saver goes on (the password was not given), the next movement is
// measured from the same reference.
TEST(PointerRule, AClosingMoveLeavesTheReference) {
    PointerWatch watch;
    watchPointerFrom(watch, CursorPoint{100, 100});
    ASSERT_FALSE(mouseMoveCloses(watch, CursorPoint{105, 100}, 50));
    ASSERT_TRUE(mouseMoveCloses(watch, CursorPoint{120, 100}, 60));
    EXPECT_EQ(watch.reference.x, 100);
    EXPECT_EQ(watch.last.x, 105);
    EXPECT_TRUE(mouseMoveCloses(watch, CursorPoint{100, 111}, 70)) << "still 11 from (100, 100)";
    EXPECT_FALSE(mouseMoveCloses(watch, CursorPoint{110, 110}, 80));

    // Starting again (the pointer entered the surface elsewhere) forgets
    // the time too: the next report starts a new second.
    watchPointerFrom(watch, CursorPoint{0, 0});
    EXPECT_FALSE(mouseMoveCloses(watch, CursorPoint{6, 0}, 90000));
    EXPECT_TRUE(mouseMoveCloses(watch, CursorPoint{12, 0}, 90999));
}

}  // namespace
