#include <gtest/gtest.h>

#include "Progress.h"
#include "ProgressThrottle.h"

namespace brelvo {
namespace {

// Records the bar as it was each time the throttle passed the progress on.
struct Drawing : ProgressListener {
    std::vector<int> drawn;
    std::vector<bool> visible;
    int settled = 0;
    void ProgressChanged(const Progress& progress) override {
        drawn.push_back(progress.Bar().Position());
        visible.push_back(progress.Bar().Visible());
    }
    void ProgressSettled(const Progress&) override { ++settled; }
};

// Blocks of three lines, as most attribute files have: the bar is shown, steps three times and
// is hidden again. What gets drawn must be taken where it stands, mostly inside a block.
TEST(ProgressThrottleTest, DrawsTheBarWhereItStandsInsideShortBlocks) {
    Drawing drawing;
    ProgressThrottle throttle(drawing, ProgressThrottle::Clock::duration::zero(), 3);
    Progress progress(&throttle);
    for (int block = 0; block < 100; ++block) {
        progress.SetStatusText("f : n\r\n");
        progress.SetStep(10);
        progress.SetPosition(0);
        progress.SetBarVisible(true);
        for (int line = 0; line < 3; ++line) {
            progress.StepIt();
        }
        progress.SetBarVisible(false);
    }
    // Eight changes a block, one drawn in three: three of every eight draws fall on a step.
    ASSERT_EQ(drawing.drawn.size(), 266u);
    int filled = 0;
    for (std::size_t i = 0; i < drawing.drawn.size(); ++i) {
        filled += drawing.visible[i] && drawing.drawn[i] > 0;
    }
    EXPECT_GE(filled, 99);
}

TEST(ProgressThrottleTest, PassesAtMostOncePerIntervalButEverySettledPoint) {
    Drawing drawing;
    ProgressThrottle throttle(drawing, std::chrono::hours(1), 1);
    Progress progress(&throttle);
    for (int i = 0; i < 1000; ++i) {
        progress.StepIt();
    }
    EXPECT_EQ(drawing.drawn.size(), 1u);
    progress.Settle();
    progress.Settle();
    EXPECT_EQ(drawing.settled, 2);
}

}  // namespace
}  // namespace brelvo
