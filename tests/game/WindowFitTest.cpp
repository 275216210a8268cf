// The default window on small screens: shrunk to the usable area with its proportions, never grown.
#include "host/HostRun.h"

#include <gtest/gtest.h>

TEST(WindowFit, ShrinksToTheUsableAreaKeepingProportions)
{
    const struct {
        int tn, w, h, usableW, usableH, fitW, fitH;
    } cases[] = {
        {1, 640, 960, 1920, 1040, 640, 960}, // fits: unchanged
        {2, 640, 960, 1366, 728, 458, 688},  // a laptop screen: height decides (728 less the title bar)
        {3, 640, 960, 400, 2000, 400, 600},  // a narrow screen: width decides
        {4, 640, 960, 0, 0, 640, 960},       // nothing known of the screen
        {5, 640, 1136, 1280, 800, 428, 760},
    };
    for (const auto& c : cases) {
        auto [w, h] = fitWindowToScreen(c.w, c.h, c.usableW, c.usableH);
        EXPECT_EQ(w, c.fitW) << c.tn;
        EXPECT_EQ(h, c.fitH) << c.tn;
    }
}
