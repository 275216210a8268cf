// The blend works on two pixels per 128 bits in 16-bit lanes: s * a + d * (256 - a) never passes 65,280, so one
// shift by 8 gives SDL's rounding exactly; groups of clear or of opaque texels (most of a sprite) skip it. A
// processor with AVX2 takes eight texels at a time, others four (SSE2 is always there on x86-64) or one.
#include "engine/backend/sdl/PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GRUMBO_AVX2 1
#endif

namespace engine::sdl {

namespace {

uint32_t swapRedBlue(uint32_t p) { return (p & 0xff00ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16; }

#ifndef __SSE2__
// One texel at a time, where there is no SSE2.
uint32_t blendPixel(uint32_t s, uint32_t d)
{
    uint32_t a = s >> 24;
    if (a == 0)
        return d;
    if (a == 255)
        return swapRedBlue(s);
    auto mix = [a](uint32_t sc, uint32_t dc) { return (sc * a + dc * (256 - a)) >> 8; };
    uint32_t alpha = a + ((d >> 24) * (255 - a) >> 8);
    return alpha << 24 | mix(s & 0xff, d >> 16 & 0xff) << 16 | mix(s >> 8 & 0xff, d >> 8 & 0xff) << 8 |
        mix(s >> 16 & 0xff, d & 0xff);
}

uint32_t div255(uint32_t x) { return x / 255; }

uint32_t tintedPixel(uint32_t s, uint32_t d, const uint8_t mod[4], bool targetHasAlpha)
{
    uint32_t alpha = div255((s >> 24) * mod[3]);
    auto channel = [&](int shift, uint8_t m) {
        uint32_t colour = div255(div255((s >> shift & 0xff) * m) * alpha);
        return (colour + div255((255 - alpha) * (d >> shift & 0xff))) << shift;
    };
    uint32_t out = channel(16, mod[0]) | channel(8, mod[1]) | channel(0, mod[2]);
    return targetHasAlpha ? out | (alpha + div255((255 - alpha) * (d >> 24))) << 24 : out;
}
#endif

#ifdef __SSE2__
// Two pixels in 16-bit lanes (B, G, R, A each): colours s * a + d * (256 - a), the alpha lane (where s is a)
// a * 256 + d * (255 - a), both shifted down by 8.
__m128i blendLanes(__m128i s, __m128i d)
{
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLane256 = _mm_set_epi16(256, 0, 0, 0, 256, 0, 0, 0);
    const __m128i alphaLaneOne = _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0);
    const __m128i k256 = _mm_set1_epi16(256);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i ms = _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLane256);
    __m128i md = _mm_sub_epi16(_mm_sub_epi16(k256, a), alphaLaneOne);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, ms), _mm_mullo_epi16(d, md)), 8);
}

__m128i select(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

int lanesSet(__m128i mask) { return _mm_movemask_ps(_mm_castsi128_ps(mask)); }

// x / 255 in each 16-bit lane, exact for x up to 65,025: (x + 1 + x / 256) / 256.
__m128i divide255(__m128i x)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// tintedPixel on two pixels in 16-bit lanes; `mod` holds the tint in the lanes' order (B, G, R, A).
__m128i tintLanes(__m128i s, __m128i d, __m128i mod)
{
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLane255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    __m128i tinted = divide255(_mm_mullo_epi16(s, mod));
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    // The alpha lane times 255 / 255 stays the tinted alpha.
    __m128i weighted = divide255(_mm_mullo_epi16(tinted, _mm_or_si128(_mm_and_si128(a, colourLanes), alphaLane255)));
    __m128i below = divide255(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)));
    return _mm_add_epi16(weighted, below);
}
#endif

#ifdef GRUMBO_AVX2
// blendLanes on four pixels: AVX2's shuffles, unpacks and packs work within each 128-bit half, as the pairs need.
__attribute__((target("avx2"))) __m256i blendLanes8(__m256i s, __m256i d)
{
    const __m256i colourLanes = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i alphaLane256 = _mm256_set_epi16(256, 0, 0, 0, 256, 0, 0, 0, 256, 0, 0, 0, 256, 0, 0, 0);
    const __m256i alphaLaneOne = _mm256_set_epi16(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0);
    const __m256i k256 = _mm256_set1_epi16(256);
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m256i ms = _mm256_or_si256(_mm256_and_si256(a, colourLanes), alphaLane256);
    __m256i md = _mm256_sub_epi16(_mm256_sub_epi16(k256, a), alphaLaneOne);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, ms), _mm256_mullo_epi16(d, md)), 8);
}

// Blends the row eight texels at a time; answers how many it did.
__attribute__((target("avx2"))) int blendEights(const uint32_t* src, uint32_t* dst, int count)
{
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i greenAlpha = _mm256_set1_epi32(static_cast<int>(0xff00ff00u));
    const __m256i low = _mm256_set1_epi32(0xff);
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i a = _mm256_and_si256(s, alphaMask);
        __m256i clear = _mm256_cmpeq_epi32(a, zero);
        if (_mm256_movemask_ps(_mm256_castsi256_ps(clear)) == 0xff)
            continue;
        __m256i swapped = _mm256_or_si256(_mm256_and_si256(s, greenAlpha),
                                          _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(s, 16), low),
                                                          _mm256_slli_epi32(_mm256_and_si256(s, low), 16)));
        __m256i opaque = _mm256_cmpeq_epi32(a, alphaMask);
        auto* out = reinterpret_cast<__m256i*>(dst + i);
        if (_mm256_movemask_ps(_mm256_castsi256_ps(opaque)) == 0xff) {
            _mm256_storeu_si256(out, swapped);
            continue;
        }
        __m256i d = _mm256_loadu_si256(out);
        __m256i mixed =
            _mm256_packus_epi16(blendLanes8(_mm256_unpacklo_epi8(swapped, zero), _mm256_unpacklo_epi8(d, zero)),
                                blendLanes8(_mm256_unpackhi_epi8(swapped, zero), _mm256_unpackhi_epi8(d, zero)));
        _mm256_storeu_si256(out, _mm256_blendv_epi8(_mm256_blendv_epi8(mixed, swapped, opaque), d, clear));
    }
    return i;
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

#ifdef __SSE2__
namespace {

// Runs `four` (which works on four texels and pixels) over the row, the last few through a padded group whose
// extra texels are clear.
template <typename Four> void byFours(const uint32_t* src, uint32_t* dst, int count, int i, Four four)
{
    for (; i + 4 <= count; i += 4)
        four(src + i, dst + i);
    if (i < count) {
        uint32_t texels[4] = {0, 0, 0, 0}, pixels[4] = {0, 0, 0, 0};
        size_t bytes = static_cast<size_t>(count - i) * sizeof(uint32_t);
        std::memcpy(texels, src + i, bytes);
        std::memcpy(pixels, dst + i, bytes);
        four(texels, pixels);
        std::memcpy(dst + i, pixels, bytes);
    }
}

} // namespace
#endif

void blendAbgrRow(const uint32_t* src, uint32_t* dst, int count)
{
    int i = 0;
#ifdef GRUMBO_AVX2
    if (hasAvx2())
        i = blendEights(src, dst, count);
#endif
#ifdef __SSE2__
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xff00ff00u));
    const __m128i low = _mm_set1_epi32(0xff);
    const __m128i zero = _mm_setzero_si128();
    byFours(src, dst, count, i, [&](const uint32_t* texels, uint32_t* pixels) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels));
        __m128i a = _mm_and_si128(s, alphaMask);
        __m128i clear = _mm_cmpeq_epi32(a, zero);
        if (lanesSet(clear) == 0xf)
            return;
        __m128i swapped = _mm_or_si128(
            _mm_and_si128(s, greenAlpha),
            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(s, 16), low), _mm_slli_epi32(_mm_and_si128(s, low), 16)));
        __m128i opaque = _mm_cmpeq_epi32(a, alphaMask);
        auto* out = reinterpret_cast<__m128i*>(pixels);
        if (lanesSet(opaque) == 0xf) {
            _mm_storeu_si128(out, swapped);
            return;
        }
        __m128i d = _mm_loadu_si128(out);
        __m128i mixed = _mm_packus_epi16(blendLanes(_mm_unpacklo_epi8(swapped, zero), _mm_unpacklo_epi8(d, zero)),
                                         blendLanes(_mm_unpackhi_epi8(swapped, zero), _mm_unpackhi_epi8(d, zero)));
        _mm_storeu_si128(out, select(clear, d, select(opaque, swapped, mixed)));
    });
#else
    for (; i < count; ++i)
        dst[i] = blendPixel(src[i], dst[i]);
#endif
}

void blendTintedArgbRow(const uint32_t* src, uint32_t* dst, int count, const uint8_t mod[4], bool targetHasAlpha)
{
#ifdef __SSE2__
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i keep = targetHasAlpha ? _mm_set1_epi32(-1) : _mm_set1_epi32(0x00ffffff);
    const __m128i zero = _mm_setzero_si128();
    const __m128i lanes = _mm_set_epi16(mod[3], mod[0], mod[1], mod[2], mod[3], mod[0], mod[1], mod[2]);
    // Untinted, an opaque texel is its own colour.
    const bool whole = mod[0] == 255 && mod[1] == 255 && mod[2] == 255 && mod[3] == 255;
    byFours(src, dst, count, 0, [&](const uint32_t* texels, uint32_t* pixels) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels));
        auto* out = reinterpret_cast<__m128i*>(pixels);
        __m128i a = _mm_and_si128(s, alphaMask);
        // Clear texels leave the colour as it was (a label is mostly clear).
        if (lanesSet(_mm_cmpeq_epi32(a, zero)) == 0xf) {
            _mm_storeu_si128(out, _mm_and_si128(_mm_loadu_si128(out), keep));
            return;
        }
        if (whole && lanesSet(_mm_cmpeq_epi32(a, alphaMask)) == 0xf) {
            _mm_storeu_si128(out, _mm_and_si128(s, keep));
            return;
        }
        __m128i d = _mm_loadu_si128(out);
        __m128i mixed = _mm_packus_epi16(tintLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), lanes),
                                         tintLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), lanes));
        _mm_storeu_si128(out, _mm_and_si128(mixed, keep));
    });
#else
    for (int i = 0; i < count; ++i)
        dst[i] = tintedPixel(src[i], dst[i], mod, targetHasAlpha);
#endif
}

namespace {

// The texels of `from` and the pixels of `to` left inside `clip`; false when nothing is.
bool scaledSpans(BlendRect from, BlendRect to, BlendRect clip, int texW, int texH, BlendRect& texels, BlendRect& pixels)
{
    // The cut moves the texel edges by the pixels cut off over the scale, in doubles, and rounds both rectangles.
    double scaleW = double(to.w) / from.w, scaleH = double(to.h) / from.h;
    double x0 = to.x - clip.x, y0 = to.y - clip.y, x1 = x0 + to.w, y1 = y0 + to.h;
    double u0 = from.x, v0 = from.y, u1 = u0 + from.w, v1 = v0 + from.h;
    if (x0 < 0) {
        u0 -= x0 / scaleW;
        x0 = 0;
    }
    if (x1 > clip.w) {
        u1 -= (x1 - clip.w) / scaleW;
        x1 = clip.w;
    }
    if (y0 < 0) {
        v0 -= y0 / scaleH;
        y0 = 0;
    }
    if (y1 > clip.h) {
        v1 -= (y1 - clip.h) / scaleH;
        y1 = clip.h;
    }
    auto round = [](double v) { return static_cast<int>(std::round(v)); };
    auto cut = [](BlendRect r, BlendRect bounds) {
        int left = std::max(r.x, bounds.x), top = std::max(r.y, bounds.y);
        int right = std::min(r.x + r.w, bounds.x + bounds.w), bottom = std::min(r.y + r.h, bounds.y + bounds.h);
        return BlendRect{left, top, right - left, bottom - top};
    };
    texels = cut({round(u0), round(v0), round(u1 - u0), round(v1 - v0)}, {0, 0, texW, texH});
    pixels = cut({round(x0 + clip.x), round(y0 + clip.y), round(x1 - x0), round(y1 - y0)}, clip);
    return pixels.w > 0 && pixels.h > 0 && texels.w > 0 && texels.h > 0;
}

// Pixel k shows texel (step / 2 + k * step) >> 16 of `row`.
void blendScaledAbgrRow(const uint32_t* row, int step, uint32_t* dst, int count, bool targetHasAlpha)
{
    // Gathered in the target's byte order, then blended as a picture tinted by nothing.
    constexpr int kChunk = 256;
    constexpr uint8_t kWhole[4] = {255, 255, 255, 255};
    uint32_t texels[kChunk];
    int position = step / 2;
    for (int done = 0; done < count; done += kChunk) {
        int n = std::min(kChunk, count - done);
        for (int k = 0; k < n; ++k, position += step)
            texels[k] = swapRedBlue(row[position >> 16]);
        blendTintedArgbRow(texels, dst + done, n, kWhole, targetHasAlpha);
    }
}

} // namespace

void blendScaledAbgr(const uint8_t* picture, int pitch, int texW, int texH, BlendRect from, uint8_t* target,
                     int targetPitch, BlendRect to, BlendRect clip, bool targetHasAlpha)
{
    BlendRect texels, pixels;
    if (!scaledSpans(from, to, clip, texW, texH, texels, pixels))
        return;
    int stepX = (texels.w << 16) / pixels.w, stepY = (texels.h << 16) / pixels.h;
    for (int y = 0, v = stepY / 2; y < pixels.h; ++y, v += stepY) {
        const auto* row = reinterpret_cast<const uint32_t*>(picture + (texels.y + (v >> 16)) * pitch) + texels.x;
        auto* out = reinterpret_cast<uint32_t*>(target + (pixels.y + y) * targetPitch) + pixels.x;
        blendScaledAbgrRow(row, stepX, out, pixels.w, targetHasAlpha);
    }
}

void copyXrgbRow(const uint32_t* src, uint32_t* dst, int count, bool targetHasAlpha)
{
    if (!targetHasAlpha) {
        std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(uint32_t));
        return;
    }
    int i = 0;
#ifdef __SSE2__
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), alpha));
#endif
    for (; i < count; ++i)
        dst[i] = src[i] | 0xff000000u;
}

} // namespace engine::sdl
