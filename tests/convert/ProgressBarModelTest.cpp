/*
 * Checks that ProgressBarModel starts as the Windows bar does, at 0 to 100 with step 10, position
 * 0 and hidden. It also checks that StepIt starts over at the minimum once a step would pass the
 * maximum, and that SetPosition clamps to the range.
 */
#include <gtest/gtest.h>

#include "ProgressBarModel.h"

namespace brelvo {
namespace {

TEST(ProgressBarModelTest, StartsLikeTheWindowsBar) {
    const ProgressBarModel bar;
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.Step(), 10);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_FALSE(bar.Visible());
}

// With step 33, three steps give 99; a fourth would reach 132, past 100, so the position goes back
// to 0. With step 10, ten steps land on exactly 100, and only the eleventh starts over.
TEST(ProgressBarModelTest, StepItStartsOverPastTheMaximum) {
    struct Case {
        int step;
        int start;
        int stepsTaken;
        int position;
    } const cases[] = {
        {10, 0, 4, 40}, {10, 0, 10, 100}, {10, 0, 11, 0},   {10, 0, 12, 10}, {33, 0, 3, 99},
        {33, 0, 4, 0},  {0, 40, 5, 40},   {100, 0, 1, 100}, {100, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " x" << c.stepsTaken);
        ProgressBarModel bar;
        bar.SetStep(c.step);
        bar.SetPosition(c.start);
        for (int i = 0; i < c.stepsTaken; ++i) {
            bar.StepIt();
        }
        EXPECT_EQ(bar.Position(), c.position);
    }
}

// Values outside 0 to 100 are held at the nearer end, not wrapped as StepIt wraps.
TEST(ProgressBarModelTest, PositionIsClampedToTheRange) {
    ProgressBarModel bar;
    bar.SetPosition(150);
    EXPECT_EQ(bar.Position(), 100);
    bar.SetPosition(-3);
    EXPECT_EQ(bar.Position(), 0);
}

}  // namespace
}  // namespace brelvo
