// Re-encoding a PNG with unfiltered rows through libpng.
#include "tools/assetgen/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace {

// Decodes a PNG held in memory to its stored rows and encodes them again with no row filter.
// Libpng reads and writes through callbacks that work on strings, so no file is touched here. Its
// errors jump back to a setjmp point in decode or unfilteredPng, which frees the libpng structs
// and throws a C++ exception.
struct Reader {
    const std::string* bytes;
    size_t at = 0;
};

void readFrom(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // Checked before copying, so a truncated PNG never reads past the string. png_error does not
    // return.
    if (reader->at + length > reader->bytes->size())
        png_error(png, "the PNG ends early");
    std::memcpy(out, reader->bytes->data() + reader->at, length);
    reader->at += length;
}

void appendTo(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// The output string has no buffer to flush.
void flushNothing(png_structp) { }

// The rows of `png` as stored, without any transformation, and its header.
struct Image {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    std::vector<std::vector<png_byte>> rows;
};

Image decode(const std::string& bytes)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers both failures, as info is also null when the read struct could not be made.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw std::runtime_error("libpng could not start");
    }
    // Declared before setjmp, so both objects are still alive after an error jump and the rows are
    // freed by the throw.
    Image image;
    Reader reader{&bytes};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("not a readable PNG");
    }
    png_set_read_fn(png, &reader, readFrom);
    png_read_info(png, info);
    int interlace = 0;
    png_get_IHDR(png, info, &image.width, &image.height, &image.depth, &image.colourType, &interlace, nullptr, nullptr);
    // An interlaced image needs several passes over its rows, while the loop below reads each row
    // once.
    if (interlace != PNG_INTERLACE_NONE)
        png_error(png, "interlaced");
    // No transformation is requested, so a row's byte count is that of the stored format: 4 bytes
    // per pixel for 8-bit RGBA.
    image.rows.assign(image.height, std::vector<png_byte>(png_get_rowbytes(png, info)));
    for (auto& row : image.rows)
        png_read_row(png, row.data(), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

} // namespace

std::string unfilteredPng(const std::string& bytes)
{
    Image image = decode(bytes);
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng could not start");
    }
    // The write struct has its own jump target; the one in decode ended with that call.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("the PNG could not be written");
    }
    png_set_write_fn(png, &out, appendTo, flushNothing);
    // Size, depth and colour type carry over from the source, which lets the rows be written back
    // untouched. Other metadata is not copied.
    png_set_IHDR(png, info, image.width, image.height, image.depth, image.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Must come before the first row is written. It limits libpng to filter type none, so it
    // doesn't pick a filter for each row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (auto& row : image.rows)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace assetgen
