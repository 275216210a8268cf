// Sutherland-Hodgman against each edge of a convex clip polygon.
#include "engine/backend/sdl/ConvexClip.h"

#include <cstddef>

namespace engine::sdl {

// The subject is cut by one clip edge after another, each pass feeding its surviving corners to
// the next. The sign of `signedArea2` gives the clip's winding, which `side` multiplies in so that
// both windings share one inside test. `liesWithin` and `clipConvex` use that same test and turn
// away the same degenerate input, so they agree on corners exactly on an edge.
float signedArea2(const std::vector<ClipVertex>& p)
{
    float sum = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const ClipVertex& a = p[i];
        const ClipVertex& b = p[(i + 1) % n];
        // The square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2; walked the other way it
        // gives -2.
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

namespace {

// Which side of the edge a -> b the point lies on, scaled so that "inside" is positive for the clip's winding.
float side(const ClipVertex& a, const ClipVertex& b, const ClipVertex& p, float winding)
{
    return winding * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x));
}

ClipVertex lerp(const ClipVertex& p, const ClipVertex& q, float t)
{
    return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t};
}

} // namespace

bool liesWithin(const std::vector<ClipVertex>& subject, const std::vector<ClipVertex>& clip)
{
    float area = signedArea2(clip);
    if (clip.size() < 3 || area == 0 || subject.size() < 3)
        return false;
    float winding = area > 0 ? 1.0f : -1.0f;
    for (size_t e = 0; e < clip.size(); ++e) {
        const ClipVertex& a = clip[e];
        const ClipVertex& b = clip[(e + 1) % clip.size()];
        for (const ClipVertex& p : subject)
            if (side(a, b, p, winding) < 0)
                return false;
    }
    return true;
}

std::vector<ClipVertex> clipConvex(const std::vector<ClipVertex>& subject, const std::vector<ClipVertex>& clip)
{
    float area = signedArea2(clip);
    // A clip of area 0 has no winding, so no side of its edges could be called inside.
    if (clip.size() < 3 || area == 0 || subject.size() < 3)
        return {};
    float winding = area > 0 ? 1.0f : -1.0f;
    std::vector<ClipVertex> out = subject;
    std::vector<ClipVertex> in;
    for (size_t e = 0; e < clip.size() && !out.empty(); ++e) {
        const ClipVertex& a = clip[e];
        const ClipVertex& b = clip[(e + 1) % clip.size()];
        // The last pass's result becomes this pass's input, and the two buffers trade places
        // without copying corners.
        in.swap(out);
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const ClipVertex& p = in[i];
            const ClipVertex& q = in[(i + 1) % in.size()];
            float sp = side(a, b, p, winding);
            float sq = side(a, b, q, winding);
            if (sp >= 0)
                out.push_back(p);
            // One value is negative and the other is not, so the divisor cannot be 0: sp = 3 and
            // sq = -1 put the cut at t = 3 / 4 of the way from p to q.
            if ((sp >= 0) != (sq >= 0))
                out.push_back(lerp(p, q, sp / (sp - sq)));
        }
    }
    if (out.size() < 3)
        out.clear();
    return out;
}

} // namespace engine::sdl
