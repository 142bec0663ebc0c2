#include "engine/render/detail/atlas_packer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

using engine::AtlasPacker;

namespace {

struct Placed {
    int x, y, w, h;
};

bool Overlap(const Placed& a, const Placed& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Offers sizes from `next` until 50 in a row find no room, as the device keeps offering a full
// page the pictures that come after; checks every place is on the page and apart from the others.
std::vector<Placed> Fill(AtlasPacker& page, const std::function<std::pair<int, int>(int)>& next) {
    std::vector<Placed> placed;
    for (int i = 0, misses = 0; misses < 50; ++i) {
        auto [w, h] = next(i);
        int x = -1, y = -1;
        if (!page.Place(w, h, x, y)) {
            ++misses;
            continue;
        }
        misses = 0;
        const Placed p{x, y, w, h};
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, page.Width());
        EXPECT_LE(y + h, page.Height());
        for (const Placed& q : placed)
            EXPECT_FALSE(Overlap(p, q)) << "rectangle " << i << " lands on another";
        placed.push_back(p);
    }
    return placed;
}

}  // namespace

TEST(AtlasPacker, SquaresFillThePageExactly) {
    AtlasPacker page(1024, 512);
    const auto placed = Fill(page, [](int) { return std::pair{128, 128}; });
    EXPECT_EQ(placed.size(), 32u);
    EXPECT_EQ(page.UsedArea(), 1024LL * 512);
}

TEST(AtlasPacker, MixedSizesInAnyOrderFillMostOfThePage) {
    // Sizes as pictures come: small icons, wide banners and tall ones, in no order.
    struct Case {
        const char* name;
        int minSide, maxSide;
        double fill;
    };
    const Case cases[] = {
        {"icons", 16, 96, 0.85},
        {"sprites", 40, 260, 0.75},
        {"wide and tall", 20, 500, 0.6},
    };
    for (const Case& c : cases) {
        AtlasPacker page(1024, 512);
        uint32_t seed = 12345;
        auto rnd = [&](int lo, int hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
        };
        Fill(page, [&](int) { return std::pair{rnd(c.minSide, c.maxSide), rnd(c.minSide, c.maxSide)}; });
        EXPECT_GE(static_cast<double>(page.UsedArea()) / (1024.0 * 512.0), c.fill) << c.name;
    }
}

TEST(AtlasPacker, RefusesWhatCannotFit) {
    AtlasPacker page(256, 256);
    int x = 0, y = 0;
    EXPECT_FALSE(page.Place(257, 10, x, y));
    EXPECT_FALSE(page.Place(10, 257, x, y));
    EXPECT_FALSE(page.Place(10, 0, x, y));
    EXPECT_TRUE(page.Place(256, 200, x, y));
    EXPECT_FALSE(page.Place(100, 57, x, y)) << "only 56 rows are left";
    EXPECT_TRUE(page.Place(100, 56, x, y));
    EXPECT_EQ(y, 200);
}
