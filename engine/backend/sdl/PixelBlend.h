// Straight copies of decoded pictures onto the software renderer's 32-bit target, pixel for pixel what SDL's
// blitter writes for the same pair of formats, at a fraction of its cost.
#pragma once

#include <cstdint>

namespace engine::sdl {

// Blends a row of ABGR8888 texels (bytes R, G, B, A) over a row of ARGB8888 or RGB888 pixels: a clear texel
// leaves the pixel as it was, an opaque one replaces it, any other gives each colour d + ((s - d) * a >> 8) and
// the fourth byte a + (d * (255 - a) >> 8).
void blendAbgrRow(const uint32_t* src, uint32_t* dst, int count);

// Blends a row of ARGB8888 texels (a label's lines) tinted by `mod` (red, green, blue, alpha) over ARGB8888 or
// RGB888 pixels, as SDL does for a tinted or faded picture: each byte scaled by its tint (x * m / 255), the colour
// multiplied by that alpha A, plus the pixel times (255 - A) / 255; the fourth byte A + d * (255 - A) / 255 on
// a target with alpha, 0 on one without.
void blendTintedArgbRow(const uint32_t* src, uint32_t* dst, int count, const uint8_t mod[4], bool targetHasAlpha);

// A rectangle of texels or pixels.
struct BlendRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Blends the texels `from` of a texW x texH ABGR8888 picture (rows `pitch` bytes apart) scaled onto the pixels `to`
// of an ARGB8888 or RGB888 target, inside `clip`, as SDL's nearest-texel scaled blit does: it cuts `from` by the
// clip in floating point and rounds, picks texels in 16.16 fixed point from half a step in, and blends each
// premultiplied by its alpha a plus the pixel times (255 - a) / 255. `to` lies within the target.
void blendScaledAbgr(const uint8_t* picture, int pitch, int texW, int texH, BlendRect from, uint8_t* target,
                     int targetPitch, BlendRect to, BlendRect clip, bool targetHasAlpha);

// Copies a row of RGB888 texels onto ARGB8888 pixels (made opaque) or onto RGB888 ones (the fourth byte as it is).
void copyXrgbRow(const uint32_t* src, uint32_t* dst, int count, bool targetHasAlpha);

} // namespace engine::sdl
