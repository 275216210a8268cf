// Region decoding of PNG pictures through libpng, with the transforms that give SDL_image's texel values.
#include "engine/backend/sdl/PngRegions.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace engine::sdl {

namespace {

uint32_t bigEndian32(const unsigned char* b)
{
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

struct ReadError {
    char message[200] = "";
};

void onError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<ReadError*>(png_get_error_ptr(png));
    std::snprintf(error->message, sizeof error->message, "%s", message);
    std::longjmp(png_jmpbuf(png), 1);
}

void onWarning(png_structp, png_const_charp) { }

// Copies one decoded row (4 bytes a texel) into every target it crosses.
void copyRow(const uint8_t* row, int y, std::vector<PngTarget>& targets)
{
    for (PngTarget& t : targets) {
        if (y < t.rect.y || y >= t.rect.y + t.rect.h)
            continue;
        uint8_t* to = t.pixels + static_cast<size_t>(y - t.rect.y) * static_cast<size_t>(t.pitch);
        const uint8_t* from = row + static_cast<size_t>(t.rect.x) * 4;
        std::memcpy(to, from, static_cast<size_t>(t.rect.w) * 4);
        if (t.opaque)
            for (int x = 0; x < t.rect.w; ++x)
                if (from[4 * x + 3] != 255) {
                    t.opaque = false;
                    break;
                }
    }
}

// The libpng part: no C++ object with a destructor lives in this frame, since an error leaves it by longjmp.
bool decodeRows(FILE* file, bool withAlpha, std::vector<PngTarget>* targets, ReadError* error)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, error, onError, onWarning);
    if (!png) {
        std::snprintf(error->message, sizeof error->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    uint8_t* volatile rows = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        std::free(rows);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (!error->message[0])
            std::snprintf(error->message, sizeof error->message, "out of memory");
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    int width = static_cast<int>(png_get_image_width(png, info));
    int height = static_cast<int>(png_get_image_height(png, info));
    int bottom = 0;
    for (const PngTarget& t : *targets) {
        if (t.rect.x < 0 || t.rect.y < 0 || t.rect.w <= 0 || t.rect.h <= 0 || t.rect.x + t.rect.w > width ||
            t.rect.y + t.rect.h > height) {
            std::snprintf(error->message, sizeof error->message, "a region lies outside the %dx%d picture", width,
                          height);
            png_destroy_read_struct(&png, &info, nullptr);
            return false;
        }
        bottom = std::max(bottom, t.rect.y + t.rect.h);
    }
    // Every colour type to 8-bit RGBA (or BGR plus a filler), as SDL_image and SDL's conversion would give.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (withAlpha) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    } else {
        png_set_strip_alpha(png);
        png_set_bgr(png);
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    size_t rowBytes = static_cast<size_t>(width) * 4;
    if (png_get_rowbytes(png, info) != rowBytes) {
        std::snprintf(error->message, sizeof error->message, "unexpected row layout");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // An interlaced picture fills its rows over several passes, so they are all kept; a plain one needs one row.
    int kept = passes > 1 ? height : 1;
    rows = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(kept), rowBytes));
    if (!rows)
        png_error(png, "out of memory");
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < (passes > 1 ? height : bottom); ++y) {
            uint8_t* row = rows + (passes > 1 ? static_cast<size_t>(y) * rowBytes : 0);
            png_read_row(png, row, nullptr);
            if (passes == 1)
                copyRow(row, y, *targets);
        }
    if (passes > 1)
        for (int y = 0; y < bottom; ++y)
            copyRow(rows + static_cast<size_t>(y) * rowBytes, y, *targets);
    std::free(rows);
    rows = nullptr;
    // The rows below the last wanted one are never inflated.
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

bool pngHasAlpha(const std::string& path, bool& ok)
{
    ok = false;
    std::ifstream in(path, std::ios::binary);
    unsigned char head[8 + 8 + 13];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    ok = true;
    int colorType = head[16 + 9];
    if (colorType == PNG_COLOR_TYPE_RGB_ALPHA || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        return true;
    // Skip the rest of IHDR and its CRC, then walk the chunks before the pixels for a transparency chunk.
    in.seekg(8 + 8 + 13 + 4);
    for (unsigned char chunk[8]; in.read(reinterpret_cast<char*>(chunk), sizeof chunk);) {
        if (std::memcmp(chunk + 4, "tRNS", 4) == 0)
            return true;
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0)
            return false;
        in.seekg(static_cast<std::streamoff>(bigEndian32(chunk)) + 4, std::ios::cur);
    }
    return false;
}

bool decodePngRegions(const std::string& path, bool withAlpha, std::vector<PngTarget>& targets, std::string& error)
{
    for (PngTarget& t : targets)
        t.opaque = true;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    ReadError failure;
    bool ok = decodeRows(file, withAlpha, &targets, &failure);
    std::fclose(file);
    if (!ok)
        error = failure.message;
    return ok;
}

} // namespace engine::sdl
