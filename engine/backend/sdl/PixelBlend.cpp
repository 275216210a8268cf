// The blend works on two pixels per register in 16-bit lanes: s * a + d * (256 - a) never passes 65,280, so one
// shift by 8 gives SDL's rounding exactly; groups of four clear or four opaque texels (most of a sprite) skip it.
#include "engine/backend/sdl/PixelBlend.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine::sdl {

namespace {

uint32_t swapRedBlue(uint32_t p) { return (p & 0xff00ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16; }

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
#endif

} // namespace

void blendAbgrRow(const uint32_t* src, uint32_t* dst, int count)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xff00ff00u));
    const __m128i low = _mm_set1_epi32(0xff);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i a = _mm_and_si128(s, alphaMask);
        __m128i clear = _mm_cmpeq_epi32(a, zero);
        if (lanesSet(clear) == 0xf)
            continue;
        __m128i swapped = _mm_or_si128(
            _mm_and_si128(s, greenAlpha),
            _mm_or_si128(_mm_and_si128(_mm_srli_epi32(s, 16), low), _mm_slli_epi32(_mm_and_si128(s, low), 16)));
        __m128i opaque = _mm_cmpeq_epi32(a, alphaMask);
        auto* out = reinterpret_cast<__m128i*>(dst + i);
        if (lanesSet(opaque) == 0xf) {
            _mm_storeu_si128(out, swapped);
            continue;
        }
        __m128i d = _mm_loadu_si128(out);
        __m128i mixed = _mm_packus_epi16(blendLanes(_mm_unpacklo_epi8(swapped, zero), _mm_unpacklo_epi8(d, zero)),
                                         blendLanes(_mm_unpackhi_epi8(swapped, zero), _mm_unpackhi_epi8(d, zero)));
        _mm_storeu_si128(out, select(clear, d, select(opaque, swapped, mixed)));
    }
#endif
    for (; i < count; ++i)
        dst[i] = blendPixel(src[i], dst[i]);
}

void copyXrgbRow(const uint32_t* src, uint32_t* dst, int count, bool targetHasAlpha)
{
    if (!targetHasAlpha) {
        std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(uint32_t));
        return;
    }
    for (int i = 0; i < count; ++i)
        dst[i] = src[i] | 0xff000000u;
}

} // namespace engine::sdl
