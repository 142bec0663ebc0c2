// A kept window size and place against the displays there are: what no display can show is dropped.
#include "engine/platform/window_placement.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(WindowPlacementTest, AKeptWindowOffEveryDisplayOrOfAnAbsurdSizeIsDropped) {
    // Two side by side: a 1920x1080 one and a 1280x1024 one on its right.
    const std::vector<Rect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* name;
        WindowPlacement p;
        bool sizeOk, positionOk;
    };
    const Case cases[] = {
        {"centred, no place kept", {1280, 720, false, 0, 0}, true, true},
        {"on the first display", {1280, 720, true, 100, 80}, true, true},
        {"on the second display", {1000, 700, true, 2100, 200}, true, true},
        {"across both", {1280, 720, true, 1500, 100}, true, true},
        {"mostly off the left edge, a strip still shows", {1280, 720, true, -1100, 100}, true, true},
        {"off the left edge", {1280, 720, true, -1250, 100}, true, false},
        {"below every display", {1280, 720, true, 200, 1060}, true, false},
        {"far away", {1280, 720, true, 90000, -90000}, true, false},
        {"under the second display, beside the first", {800, 600, true, 2000, 1040}, true, false},
        {"too small", {100, 50, true, 100, 100}, false, false},
        {"negative", {-1280, 720, false, 0, 0}, false, false},
        {"wider than any display", {4000, 720, true, 0, 0}, false, false},
        {"as big as the largest display", {1920, 1080, true, 0, 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlacementCheck check = CheckWindowPlacement(c.p, displays);
        EXPECT_EQ(check.sizeOk, c.sizeOk);
        EXPECT_EQ(check.positionOk, c.positionOk);
        EXPECT_EQ(check.problem.empty(), c.sizeOk && c.positionOk) << check.problem;
    }
    // Without any display known only absurd sizes are dropped.
    EXPECT_TRUE(CheckWindowPlacement({2560, 1440, true, -5000, 0}, {}).positionOk);
    EXPECT_FALSE(CheckWindowPlacement({100000, 1440, false, 0, 0}, {}).sizeOk);
}
