// Convex polygon clipping in output pixels: the clip stack of the SDL renderer, with texture coordinates carried along.
#pragma once

#include <vector>

namespace engine::sdl {

// A corner of something being drawn: position in output pixels, texture coordinate in [0,1].
struct ClipVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
};

// Clips the convex polygon `subject` by the convex polygon `clip` (either winding); texture coordinates are
// interpolated along cut edges. Answers the clipped polygon, empty when nothing is left.
std::vector<ClipVertex> clipConvex(const std::vector<ClipVertex>& subject, const std::vector<ClipVertex>& clip);

// Whether every corner of `subject` lies inside the convex polygon `clip` or on its edge, as clipConvex judges them:
// then clipConvex answers `subject` unchanged, and the clip can be skipped.
bool liesWithin(const std::vector<ClipVertex>& subject, const std::vector<ClipVertex>& clip);

// Twice the signed area (positive for counter-clockwise in a y-up frame); 0 for a degenerate polygon.
float signedArea2(const std::vector<ClipVertex>& polygon);

} // namespace engine::sdl
