#include "WindowPlacement.h"

#include <gtest/gtest.h>

namespace brelvo {
namespace {

using Point = WindowPlacement::Point;

TEST(WindowPlacementTest, MainWindowCentredWithEachHalfTruncated) {
    struct Case {
        int screenWidth, screenHeight, width, height;
        Point expected;
    };
    const Case cases[] = {
        {1024, 768, 204, 211, {410, 279}},  // not 278: the halves are taken separately
        {1023, 767, 203, 211, {410, 278}},
        {100, 100, 301, 120, {-100, -10}},  // larger than the screen: brought back at showing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowPlacement::CenteredOnScreen(c.screenWidth, c.screenHeight, c.width, c.height),
                  c.expected)
            << c.width << " x " << c.height;
    }
    EXPECT_EQ(WindowPlacement::OnScreen({-100, -10}), (Point{0, 0}));
    EXPECT_EQ(WindowPlacement::OnScreen({-3, 7}), (Point{0, 7}));
}

TEST(WindowPlacementTest, ProgressWindowCenteredOverTheMainWindow) {
    struct Case {
        WindowPlacement::Rect main;
        int width, height;
        Point expected;
    };
    const Case cases[] = {
        {{100, 100, 300, 200}, 100, 50, {200, 175}},
        {{410, 279, 204, 211}, 398, 108, {313, 330}},  // odd halves
        {{0, 0, 204, 211}, 398, 108, {0, 51}},         // -97 truncates toward zero, then 0
        {{-50, 10, 100, 100}, 60, 20, {0, 50}},        // main window off the left edge
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowPlacement::CenteredOver(c.main, c.width, c.height), c.expected) << c.main.left;
    }
}

TEST(WindowPlacementTest, ErrorBoxLeavesTheProgressWindowInSight) {
    struct Case {
        const char* what;
        WindowPlacement::Rect window;
        int width, height;
        Point expected;
    };
    const WindowPlacement::Rect work{0, 0, 1024, 738};  // a panel along the bottom
    const Case cases[] = {
        {"below, centred", {313, 330, 398, 108}, 300, 120, {362, 438}},
        {"wider than the window", {313, 330, 398, 108}, 500, 120, {262, 438}},
        {"kept off the left edge", {-40, 330, 398, 108}, 500, 120, {0, 438}},
        {"kept off the right edge", {800, 330, 398, 108}, 300, 120, {724, 438}},
        {"no room below: above", {313, 650, 398, 108}, 300, 120, {362, 530}},
        {"exactly fits below", {313, 510, 398, 108}, 300, 120, {362, 618}},
        {"room nowhere: as low as it goes", {313, 300, 398, 108}, 300, 400, {362, 338}},
        {"taller than the work area", {313, 300, 398, 108}, 300, 800, {362, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowPlacement::ClearOf(c.window, c.width, c.height, work), c.expected) << c.what;
    }
    // A work area that does not start at the screen's corner (a second monitor, a panel on top).
    EXPECT_EQ(WindowPlacement::ClearOf({1100, 40, 398, 108}, 300, 120, {1024, 30, 800, 570}),
              (Point{1149, 148}));
}

}  // namespace
}  // namespace brelvo
