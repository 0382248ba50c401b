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

// Blocks of three lines, as many attribute files have: the bar is shown, steps three times and
// is hidden again, eight changes a block. What gets drawn must be taken where it stands, also
// inside a block: a block length that divides the number of changes between two looks at the
// clock must not catch every block at the same point.
TEST(ProgressThrottleTest, DrawsTheBarWhereItStandsInsideShortBlocks) {
    for (const int changesPerClockCheck : {3, 8, 16}) {
        Drawing drawing;
        ProgressThrottle throttle(drawing, ProgressThrottle::Clock::duration::zero(), changesPerClockCheck);
        Progress progress(&throttle);
        for (int block = 0; block < 1000; ++block) {
            progress.Name("f", static_cast<std::uint64_t>(block) + 1);
            progress.SetStep(10);
            progress.SetPosition(0);
            progress.SetBarVisible(true);
            for (int line = 0; line < 3; ++line) {
                progress.StepIt();
            }
            progress.SetBarVisible(false);
        }
        int filled = 0;
        for (std::size_t i = 0; i < drawing.drawn.size(); ++i) {
            filled += drawing.visible[i] && drawing.drawn[i] > 0;
        }
        // Three of a block's eight points show a filled bar.
        EXPECT_GE(filled * 5, static_cast<int>(drawing.drawn.size())) << changesPerClockCheck;
        EXPECT_GE(drawing.drawn.size(), static_cast<std::size_t>(8000 / (changesPerClockCheck + 4)))
            << changesPerClockCheck;
    }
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
