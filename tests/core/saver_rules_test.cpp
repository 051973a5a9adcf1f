/*
 * Checks when a mouse move closes the saver, and that small moves shift the reference point.
 */
#include "core/saver/saver_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(MouseTest, DriftNeverClosesAndAJumpOfElevenDoes) {
    CursorPoint reference{100, 100};
    // Fifty steps of 10 drift 500 units in all, yet none closes, because each is measured from the
    // one before.
    for (int i = 0; i < 50; ++i) {
        CursorPoint now{reference.x + 10, reference.y - 10};
        ASSERT_FALSE(mouseMoveCloses(reference, now)) << i;
        EXPECT_EQ(reference.x, now.x);
        EXPECT_EQ(reference.y, now.y);
    }
    const CursorPoint drifted = reference;
    struct Case {
        int32_t dx, dy;
        bool closes;
    } cases[] = {{11, 0, true}, {0, 11, true}, {-11, 0, true}, {0, -11, true}, {10, 10, false},
                 {-10, -10, false}, {0, 0, false}, {11, 11, true}};
    for (const Case& c : cases) {
        CursorPoint r = drifted;
        EXPECT_EQ(mouseMoveCloses(r, CursorPoint{drifted.x + c.dx, drifted.y + c.dy}), c.closes) << c.dx << "," << c.dy;
        if (c.closes) {
            EXPECT_EQ(r.x, drifted.x) << "the reference stays after a closing jump";
            EXPECT_EQ(r.y, drifted.y);
        }
    }
    // The distance, 4294967295, does not fit in 32 signed bits; wrapped it would be -1 and pass
    // for drift.
    CursorPoint far{-2147483647 - 1, 0};
    EXPECT_TRUE(mouseMoveCloses(far, CursorPoint{2147483647, 0}));
}

}  // namespace
