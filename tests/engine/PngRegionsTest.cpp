// Region decoding of PNG files: every colour type gives SDL_image's texels, only the wanted rectangles are written,
// and a bad file or rectangle fails with a reason.
#include "engine/backend/sdl/PngRegions.h"

#include "TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <vector>

using namespace engine;
using namespace engine::sdl;

namespace {

constexpr int kW = 37, kH = 23;

// A picture of every colour type through libpng's simple writer: varied colours and, with alpha, varied coverage.
std::string writeKind(const TempDir& dir, const std::string& name, png_uint_32 format)
{
    // libpng's simplified interface expects a zeroed structure with its version filled in before
    // any other use.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kW;
    image.height = kH;
    image.format = format;
    // The size macro reads width, height and format, so they are set first. RGBA takes 37 * 23 * 4
    // = 3404 bytes, a palette picture one index byte per pixel, 851 in all.
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    // The i / 7 term keeps the pattern from repeating every 256 bytes. At i = 7 the value is 259 +
    // 1 = 260, stored as 4.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<png_byte>((i * 37 + i / 7) % 256);
    std::vector<png_byte> colormap;
    if (format & PNG_FORMAT_FLAG_COLORMAP) {
        // Set before the size macro below, which multiplies by it: 16 entries take 64 bytes with
        // alpha and 48 without.
        image.colormap_entries = 16;
        colormap.resize(PNG_IMAGE_COLORMAP_SIZE(image));
        for (size_t i = 0; i < colormap.size(); ++i)
            colormap[i] = static_cast<png_byte>(i * 53 % 256);
        // In a palette picture these bytes are indexes, so they are folded into 0 to 15; 37
        // becomes 5. A larger index would point past the 16 entries.
        for (png_byte& p : pixels)
            p %= 16;
    }
    std::string path = dir.file(name);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // a string. The first 0 asks libpng not to reduce 16-bit data to 8 bits, the second means rows
    // are tightly packed.
    EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0,
                                        colormap.empty() ? nullptr : colormap.data()))
        << image.message;
    return path;
}

// What SDL_image and SDL's conversion make of the file, in the format the region decoder writes.
SDL_Surface* referenceOf(const std::string& path, bool withAlpha)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return nullptr;
    // Both are packed 32-bit formats. On a little-endian machine ABGR8888 lies in memory as R, G,
    // B, A and RGB888 as B, G, R and an unused byte, so the byte order under test differs between
    // the two.
    SDL_Surface* converted =
        SDL_ConvertSurfaceFormat(loaded, withAlpha ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGB888, 0);
    // The conversion makes a new surface, so the loaded one is released whether or not it
    // succeeded. The caller owns the result.
    SDL_FreeSurface(loaded);
    return converted;
}

} // namespace

TEST(PngRegions, EveryColourTypeDecodesToTheTexelsSdlImageGives)
{
    // The tn number goes into each failure message to tell the cases apart. The alpha column
    // drives both the expected answer of pngHasAlpha and the format asked of the decoder.
    struct {
        int tn;
        const char* name;
        png_uint_32 format;
        bool alpha;
    } cases[] = {
        {1, "rgba.png", PNG_FORMAT_RGBA, true},
        {2, "rgb.png", PNG_FORMAT_RGB, false},
        {3, "gray.png", PNG_FORMAT_GRAY, false},
        {4, "gray-alpha.png", PNG_FORMAT_GA, true},
        {5, "palette-alpha.png", PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP, true},
        {6, "palette.png", PNG_FORMAT_RGB | PNG_FORMAT_FLAG_COLORMAP, false},
        {7, "rgba16.png", PNG_FORMAT_LINEAR_RGB_ALPHA, true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        std::string path = writeKind(dir, c.name, c.format);
        // Starts false, so a call that leaves it untouched fails the check.
        bool ok = false;
        EXPECT_EQ(pngHasAlpha(path, ok), c.alpha) << c.tn;
        EXPECT_TRUE(ok) << c.tn;
        SDL_Surface* want = referenceOf(path, c.alpha);
        ASSERT_TRUE(want) << c.tn << " " << IMG_GetError();
        // Two rectangles, one touching the right and bottom edges; the space between them is never written.
        std::vector<uint8_t> a(5 * 4 * 6, 0xAB), b(12 * 4 * 9, 0xAB);
        // Each target is a rectangle, its buffer and the bytes per row. The second starts at
        // (25,14) and ends exactly at 37 and 23. The buffers hold 120 and 432 bytes, just their
        // own rows, with no room for a texel outside the rectangle.
        std::vector<PngTarget> targets{{{3, 2, 5, 6}, a.data(), 5 * 4}, {{kW - 12, kH - 9, 12, 9}, b.data(), 12 * 4}};
        std::string error;
        ASSERT_TRUE(decodePngRegions(path, c.alpha, targets, error)) << c.tn << " " << error;
        for (const PngTarget& t : targets)
            for (int y = 0; y < t.rect.h; ++y)
                for (int x = 0; x < t.rect.w; ++x) {
                    // Target coordinates start at the rectangle's corner, while the reference uses
                    // picture coordinates: texel (0,0) of the second target is compared with
                    // picture texel (25,14). Each side steps by its own pitch, as SDL may pad its
                    // rows.
                    const uint8_t* got = t.pixels + y * t.pitch + 4 * x;
                    const uint8_t* ref =
                        static_cast<const uint8_t*>(want->pixels) + (t.rect.y + y) * want->pitch + 4 * (t.rect.x + x);
                    // Without alpha SDL leaves the fourth byte unused.
                    for (int k = 0; k < (c.alpha ? 4 : 3); ++k)
                        ASSERT_EQ(got[k], ref[k]) << c.tn << " texel " << t.rect.x + x << "," << t.rect.y + y;
                }
        // The varied alpha leaves see-through texels in the first rectangle, so it counts as
        // opaque just when the format has no alpha.
        EXPECT_EQ(targets[0].opaque, !c.alpha) << c.tn;
        SDL_FreeSurface(want);
    }
}

TEST(PngRegions, OpaqueIsToldPerRectangle)
{
    TempDir dir;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    // Two opaque texels, then two see-through ones.
    png_byte pixels[] = {9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 128, 9, 9, 9, 0};
    std::string path = dir.file("half.png");
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr));
    uint8_t left[8], right[8];
    // The rectangles meet at x = 2 and each needs 2 * 4 = 8 bytes. The left one sees alphas 255
    // and 255, the right one 128 and 0, so one answer for the whole file could not satisfy both
    // checks.
    std::vector<PngTarget> targets{{{0, 0, 2, 1}, left, 8}, {{2, 0, 2, 1}, right, 8}};
    std::string error;
    ASSERT_TRUE(decodePngRegions(path, true, targets, error)) << error;
    EXPECT_TRUE(targets[0].opaque);
    EXPECT_FALSE(targets[1].opaque);
}

TEST(PngRegions, BadFilesAndRectanglesFailWithAReason)
{
    TempDir dir;
    std::string good = writeKind(dir, "good.png", PNG_FORMAT_RGBA);
    std::string truncated = dir.file("truncated.png");
    {
        // The inner block closes the input, and the temporary output stream is flushed and closed
        // at the end of its statement, so the file is complete on disk before it is decoded.
        // Binary mode keeps the bytes unchanged on every platform.
        std::ifstream in(good, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Half the file still begins with the PNG signature, unlike text.png, so looking at the
        // opening bytes is not enough to refuse it.
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    std::string text = dir.file("text.png");
    std::ofstream(text) << "not a picture";
    // Large enough for the whole picture, so one buffer with a row pitch of kW * 4 serves all the
    // cases.
    std::vector<uint8_t> buffer(kW * kH * 4);
    // In the first three cases the rectangle fits and the file is at fault; in the last two the
    // file is good and the rectangle leaves the picture. Case 1 asks for every row, so it reaches
    // data beyond the cut.
    struct {
        int tn;
        std::string path;
        TexelRect rect;
    } cases[] = {
        {1, truncated, {0, 0, kW, kH}}, {2, text, {0, 0, 1, 1}}, {3, dir.file("missing.png"), {0, 0, 1, 1}},
        {4, good, {kW - 2, 0, 3, 1}}, // one column past the right edge
        {5, good, {0, -1, 1, 1}},
    };
    for (const auto& c : cases) {
        std::vector<PngTarget> targets{{c.rect, buffer.data(), kW * 4}};
        std::string error;
        EXPECT_FALSE(decodePngRegions(c.path, true, targets, error)) << c.tn;
        EXPECT_FALSE(error.empty()) << c.tn;
    }
    // Starts true here, so the call itself has to clear it; the returned alpha answer is not
    // looked at.
    bool ok = true;
    pngHasAlpha(text, ok);
    EXPECT_FALSE(ok);
}
