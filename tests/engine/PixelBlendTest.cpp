// Our row blender against SDL's blitter: every colour, destination and alpha byte, and rows of every length and
// alignment, must come out with the very pixels SDL writes for the same surfaces.
#include "engine/backend/sdl/PixelBlend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using namespace engine::sdl;

namespace {

struct Surfaces {
    SDL_Surface* src;
    SDL_Surface* dst;
    ~Surfaces()
    {
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
    }
};

uint32_t* row(SDL_Surface* s, int y)
{
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

// Runs SDL's blit of all of `src` onto `dst` at (left, 0), and ours onto a copy of `dst`; answers the count of
// pixels that differ, with the first in `first`.
enum class Op { Blend, Copy, Tint };

long differences(SDL_Surface* src, SDL_Surface* dst, Op op, std::string& first, int left = 0,
                 const uint8_t* tint = nullptr)
{
    std::vector<uint32_t> ours(size_t(dst->w) * dst->h);
    for (int y = 0; y < dst->h; ++y)
        std::copy(row(dst, y), row(dst, y) + dst->w, ours.begin() + long(y) * dst->w);
    bool alpha = dst->format->Amask != 0;
    for (int y = 0; y < src->h; ++y) {
        uint32_t* out = ours.data() + long(y) * dst->w + left;
        if (op == Op::Blend)
            blendAbgrRow(row(src, y), out, src->w);
        else if (op == Op::Tint)
            blendTintedArgbRow(row(src, y), out, src->w, tint, alpha);
        else
            copyXrgbRow(row(src, y), out, src->w, alpha);
    }
    SDL_SetSurfaceBlendMode(src, op == Op::Copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (op == Op::Tint) {
        SDL_SetSurfaceColorMod(src, tint[0], tint[1], tint[2]);
        SDL_SetSurfaceAlphaMod(src, tint[3]);
    }
    std::vector<uint32_t> texels(size_t(src->w) * src->h);
    for (int y = 0; y < src->h; ++y)
        std::copy(row(src, y), row(src, y) + src->w, texels.begin() + long(y) * src->w);
    SDL_Rect at{left, 0, src->w, src->h};
    SDL_BlitSurface(src, nullptr, dst, &at);
    long bad = 0;
    for (int y = 0; y < dst->h; ++y)
        for (int x = 0; x < dst->w; ++x)
            if (row(dst, y)[x] != ours[size_t(y) * dst->w + x] && bad++ == 0) {
                char text[160];
                std::snprintf(text, sizeof text, "at (%d, %d): texel %08x, SDL %08x, ours %08x", x, y,
                              x >= left && x - left < src->w && y < src->h ? texels[size_t(y) * src->w + x - left] : 0u,
                              row(dst, y)[x], ours[size_t(y) * dst->w + x]);
                first = text;
            }
    return bad;
}

} // namespace

class PixelBlend : public ::testing::TestWithParam<Uint32> { };

// Every triple of texel byte, pixel byte and alpha: one pixel each, 4096 x 4096. Each channel of the texel and the
// pixel carries its own function of the two bytes so that a channel taken from the wrong place shows.
TEST_P(PixelBlend, EveryColourPixelAndAlphaBlendsAsSdl)
{
    constexpr int kSide = 4096;
    Surfaces s{SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ABGR8888),
               SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, GetParam())};
    ASSERT_TRUE(s.src && s.dst);
    auto* src = static_cast<uint32_t*>(s.src->pixels);
    auto* dst = static_cast<uint32_t*>(s.dst->pixels);
    for (uint32_t i = 0; i < (1u << 24); ++i) {
        uint32_t a = i >> 16, c = i >> 8 & 0xff, d = i & 0xff;
        src[i] = a << 24 | (c ^ 0x5a) << 16 | (255 - c) << 8 | c;
        dst[i] = d << 24 | d << 16 | (d ^ 0xa5) << 8 | (255 - d);
    }
    std::string first;
    EXPECT_EQ(differences(s.src, s.dst, Op::Blend, first), 0) << first;
}

// Rows of 1 to 37 texels at each of four starts within 16 bytes, over random pixels: the four-at-a-time part and the
// single-texel rest meet without a seam.
TEST_P(PixelBlend, RowsOfEveryLengthAndOffsetBlendAsSdl)
{
    std::mt19937 random(7);
    auto alpha = [&] {
        uint32_t k = random() % 4;
        return k == 0 ? 0u : k == 1 ? 255u : random() & 0xff;
    };
    for (int offset = 0; offset < 4; ++offset)
        for (int width = 1; width <= 37; ++width) {
            Surfaces s{SDL_CreateRGBSurfaceWithFormat(0, width, 3, 32, SDL_PIXELFORMAT_ABGR8888),
                       SDL_CreateRGBSurfaceWithFormat(0, width + 5, 4, 32, GetParam())};
            ASSERT_TRUE(s.src && s.dst);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x)
                    row(s.src, y)[x] = alpha() << 24 | (random() & 0xffffff);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < width + 5; ++x)
                    row(s.dst, y)[x] = static_cast<uint32_t>(random());
            std::string first;
            ASSERT_EQ(differences(s.src, s.dst, Op::Blend, first, offset), 0) << "width " << width << " " << first;
        }
}

// An opaque picture without alpha copied in place of what is there: the target's alpha made whole, or the fourth
// byte kept on a target without alpha.
TEST_P(PixelBlend, OpaqueCopyWritesWhatSdlWrites)
{
    Surfaces s{SDL_CreateRGBSurfaceWithFormat(0, 19, 5, 32, SDL_PIXELFORMAT_RGB888),
               SDL_CreateRGBSurfaceWithFormat(0, 21, 6, 32, GetParam())};
    ASSERT_TRUE(s.src && s.dst);
    std::mt19937 random(3);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 19; ++x)
            row(s.src, y)[x] = static_cast<uint32_t>(random());
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 21; ++x)
            row(s.dst, y)[x] = static_cast<uint32_t>(random());
    std::string first;
    EXPECT_EQ(differences(s.src, s.dst, Op::Copy, first), 0) << first;
}

// A label's texels tinted and faded: every texel byte, pixel byte and alpha under tints that scale red, green and
// blue differently, with the alpha kept, lowered or nearly gone; then rows of every length for the leftovers.
TEST_P(PixelBlend, TintedTexelsBlendAsSdl)
{
    constexpr int kSide = 4096;
    Surfaces s{SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888),
               SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, GetParam())};
    ASSERT_TRUE(s.src && s.dst);
    const uint8_t tints[][4] = {{90, 200, 0, 255}, {255, 254, 128, 77}, {1, 255, 60, 1}};
    for (const uint8_t* tint : tints) {
        auto* src = static_cast<uint32_t*>(s.src->pixels);
        auto* dst = static_cast<uint32_t*>(s.dst->pixels);
        for (uint32_t i = 0; i < (1u << 24); ++i) {
            uint32_t a = i >> 16, c = i >> 8 & 0xff, d = i & 0xff;
            src[i] = a << 24 | c << 16 | (255 - c) << 8 | (c ^ 0x5a);
            dst[i] = d << 24 | (d ^ 0xa5) << 16 | d << 8 | (255 - d);
        }
        std::string first;
        EXPECT_EQ(differences(s.src, s.dst, Op::Tint, first, 0, tint), 0) << int(tint[0]) << " " << first;
    }
    std::mt19937 random(11);
    for (int width = 1; width <= 13; ++width) {
        Surfaces small{SDL_CreateRGBSurfaceWithFormat(0, width, 2, 32, SDL_PIXELFORMAT_ARGB8888),
                       SDL_CreateRGBSurfaceWithFormat(0, width + 3, 2, 32, GetParam())};
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < width; ++x)
                row(small.src, y)[x] = static_cast<uint32_t>(random()) & (x % 3 == 0 ? 0x00ffffffu : ~0u);
            for (int x = 0; x < width + 3; ++x)
                row(small.dst, y)[x] = static_cast<uint32_t>(random());
        }
        std::string first;
        ASSERT_EQ(differences(small.src, small.dst, Op::Tint, first, 1, tints[1]), 0) << "width " << width << first;
    }
}

// A picture shrunk and grown onto the target through SDL's software renderer with a clip rectangle, against ours:
// random pictures, rectangles and clips (the clip cutting the picture anywhere, or missing it), every pixel of the
// target compared.
TEST_P(PixelBlend, ScaledPicturesInsideAClipBlendAsSdl)
{
    constexpr int kW = 120, kH = 100;
    std::mt19937 random(5);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int changed = 0; // rounds where the blit wrote something
    for (int round = 0; round < 1500; ++round) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, GetParam());
        ASSERT_TRUE(target);
        for (int i = 0; i < kW * kH; ++i)
            static_cast<uint32_t*>(target->pixels)[i] = static_cast<uint32_t>(random());
        std::vector<uint32_t> ours(static_cast<uint32_t*>(target->pixels),
                                   static_cast<uint32_t*>(target->pixels) + kW * kH);
        const std::vector<uint32_t> before = ours;
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        int texW = 20 + below(50), texH = 20 + below(50);
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, texW, texH);
        void* pixels = nullptr;
        int pitch = 0;
        ASSERT_EQ(SDL_LockTexture(texture, nullptr, &pixels, &pitch), 0);
        for (int y = 0; y < texH; ++y)
            for (int x = 0; x < texW; ++x) {
                uint32_t a = below(3) == 0 ? 0u : below(2) ? 255u : random() & 0xff;
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch)[x] =
                    a << 24 | (random() & 0xffffff);
            }
        std::vector<uint8_t> picture(static_cast<uint8_t*>(pixels), static_cast<uint8_t*>(pixels) + pitch * texH);
        SDL_UnlockTexture(texture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        BlendRect from{below(5), below(5), 0, 0};
        from.w = 5 + below(texW - from.x - 4);
        from.h = 5 + below(texH - from.y - 4);
        BlendRect to{below(80), below(60), 0, 0};
        to.w = std::min(std::max(1, int(from.w * (0.3 + below(1000) / 700.0))), kW - to.x);
        to.h = std::min(std::max(1, int(from.h * (0.3 + below(1000) / 700.0))), kH - to.y);
        if (to.w == from.w && to.h == from.h)
            to.w = to.w > 1 ? to.w - 1 : 2;
        // Mostly near the picture: cutting it on any side, holding it whole, or missing it.
        BlendRect clip{std::max(0, to.x - 15 + below(30)), std::max(0, to.y - 15 + below(30)), 1 + below(60),
                       1 + below(50)};
        clip.w = std::min(clip.w, kW - clip.x);
        clip.h = std::min(clip.h, kH - clip.y);
        SDL_Rect sdlClip{clip.x, clip.y, clip.w, clip.h}, sdlFrom{from.x, from.y, from.w, from.h},
            sdlTo{to.x, to.y, to.w, to.h};
        SDL_RenderSetClipRect(renderer, &sdlClip);
        SDL_RenderCopy(renderer, texture, &sdlFrom, &sdlTo);
        SDL_RenderFlush(renderer);
        blendScaledAbgr(picture.data(), pitch, texW, texH, from, reinterpret_cast<uint8_t*>(ours.data()), kW * 4, to,
                        clip, GetParam() == SDL_PIXELFORMAT_ARGB8888);
        long bad = 0;
        for (int i = 0; i < kW * kH; ++i)
            bad += ours[size_t(i)] != static_cast<uint32_t*>(target->pixels)[i];
        changed += ours != before;
        EXPECT_EQ(bad, 0) << "round " << round << ": " << from.w << "x" << from.h << " onto " << to.x << "," << to.y
                          << " " << to.w << "x" << to.h << " in " << clip.x << "," << clip.y << " " << clip.w << "x"
                          << clip.h;
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        if (bad)
            break;
    }
    EXPECT_GT(changed, 1000);
}

INSTANTIATE_TEST_SUITE_P(Targets, PixelBlend, ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888),
                         [](const auto& info) {
                             return std::string(info.param == SDL_PIXELFORMAT_ARGB8888 ? "Argb8888" : "Rgb888");
                         });
