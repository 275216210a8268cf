// Sheet packing: frames never overlap, stay inside the sheet with their padding, and the short frames sit on the
// top rows, so decoding a sheet down to a small frame reads few rows.
#include "tools/assetgen/Packer.h"

#include <gtest/gtest.h>

using assetgen::PackItem;
using assetgen::PackResult;

namespace {

bool overlap(const PackItem& a, const PackItem& b, int padding)
{
    return a.x < b.x + b.w + padding && b.x < a.x + a.w + padding && a.y < b.y + b.h + padding &&
        b.y < a.y + a.h + padding;
}

} // namespace

TEST(Packer, FramesKeepApartInsideTheSheetWithTheShortestOnTop)
{
    std::vector<PackItem> items{{"panel", 300, 200}, {"flag", 24, 28}, {"button", 100, 50},
                                {"line", 240, 4},    {"icon", 90, 90}, {"button_select", 100, 50}};
    const int padding = 2;
    PackResult packed = assetgen::pack(items, padding, 4096);
    ASSERT_EQ(packed.items.size(), items.size());
    for (size_t i = 0; i < packed.items.size(); ++i) {
        const PackItem& it = packed.items[i];
        EXPECT_EQ(it.name, items[i].name) << "items come back in the order given";
        EXPECT_GE(it.x, padding) << it.name;
        EXPECT_GE(it.y, padding) << it.name;
        EXPECT_LE(it.x + it.w + padding, packed.width) << it.name;
        EXPECT_LE(it.y + it.h + padding, packed.height) << it.name;
        for (size_t j = i + 1; j < packed.items.size(); ++j)
            EXPECT_FALSE(overlap(it, packed.items[j], padding)) << it.name << " and " << packed.items[j].name;
    }
    // A shorter frame never ends lower than a taller one: shelves go from the shortest at the top to the tallest.
    for (const PackItem& a : packed.items)
        for (const PackItem& b : packed.items)
            if (a.h < b.h) {
                EXPECT_LE(a.y + a.h, b.y + b.h) << a.name << " below " << b.name;
            }
    EXPECT_LT(packed.items[3].y + packed.items[3].h, packed.items[2].y) << "the line's shelf is above the buttons'";
}
