// Convex clipping's shortcut: a polygon judged to lie within its clip is exactly what the full clip would answer.
#include "engine/backend/sdl/ConvexClip.h"

#include <gtest/gtest.h>

#include <vector>

using engine::sdl::ClipVertex;

namespace {

// Each corner's texture coordinates are a tenth of its position, so (8, 2) carries (0.8, 0.2) and
// same() also notices a clip that moves u or v without moving the corner.
std::vector<ClipVertex> polygon(std::initializer_list<std::pair<float, float>> corners)
{
    std::vector<ClipVertex> out;
    for (auto [x, y] : corners)
        out.push_back({x, y, x / 10, y / 10});
    return out;
}

// Compares exactly and in order, with no tolerance: the same outline begun at another corner or
// wound the other way counts as different.
bool same(const std::vector<ClipVertex>& a, const std::vector<ClipVertex>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].u != b[i].u || a[i].v != b[i].v)
            return false;
    return true;
}

struct Case {
    int id;
    std::vector<ClipVertex> subject;
    std::vector<ClipVertex> clip;
    // Expected of both functions: liesWithin's answer, and whether clipConvex hands the subject
    // back untouched.
    bool within;
};

const std::vector<ClipVertex> kSquare = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
// The corners of kSquare wound the other way, so cases 1 and 2 show that the clip's winding does
// not matter.
const std::vector<ClipVertex> kSquareTurned = polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}});

} // namespace

TEST(ConvexClip, APolygonWithinItsClipComesOutUnchangedAndOnlyThen)
{
    const std::vector<Case> cases = {
        {1, polygon({{2, 2}, {8, 2}, {8, 8}, {2, 8}}), kSquare, true},
        {2, polygon({{2, 2}, {8, 2}, {8, 8}, {2, 8}}), kSquareTurned, true},
        {3, polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), kSquare, true}, // on the edges
        {4, polygon({{2, 2}, {12, 2}, {8, 8}}), kSquare, false},           // one corner out
        {5, polygon({{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}), kSquare, false},
        {6, polygon({{20, 20}, {30, 20}, {30, 30}}), kSquare, false},                       // wholly outside
        {7, polygon({{2, 2}, {8, 2}, {8, 8}}), polygon({{0, 0}, {5, 5}, {10, 10}}), false}, // flat clip hides all
        {8, polygon({{6, 1}, {9, 1}, {9, 4}}), polygon({{0, 0}, {10, 0}, {10, 10}}), true},
        {9, polygon({{1, 6}, {4, 6}, {4, 9}}), polygon({{0, 0}, {10, 0}, {10, 10}}), false}, // above the diagonal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(engine::sdl::liesWithin(c.subject, c.clip), c.within);
        // The full clip is run for each case, so a false answer must also mean a changed polygon:
        // in case 4 the corner at x = 12 lies past the edge at 10 and is cut off.
        EXPECT_EQ(same(engine::sdl::clipConvex(c.subject, c.clip), c.subject), c.within);
    }
}
