// Re-encoded PNGs: the same pixels and header as cairo wrote, every row stored unfiltered, bad input refused.
#include "tools/assetgen/PngFile.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace assetgen;

namespace {

// Cairo hands over the finished PNG in pieces, one call each, so the bytes are appended and never
// assigned. The closure is the string whose address cairoPng passes along with this function.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A picture with gradients, half-transparent edges and flat runs, as cairo writes it.
std::string cairoPng(cairo_format_t format)
{
    cairo_surface_t* surface = cairo_image_surface_create(format, 61, 37);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, 61, 37);
    cairo_pattern_add_color_stop_rgba(ramp, 0, 0.9, 0.3, 0.1, 1);
    cairo_pattern_add_color_stop_rgba(ramp, 1, 0.1, 0.4, 0.8, 0.2);
    cairo_set_source(cr, ramp);
    cairo_arc(cr, 30, 18, 16, 0, 6.283);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.2, 0.7, 0.2, 0.5);
    cairo_rectangle(cr, 3, 25, 40, 9);
    cairo_fill(cr);
    cairo_pattern_destroy(ramp);
    cairo_destroy(cr);
    std::string png;
    cairo_surface_write_to_png_stream(surface, appendTo, &png);
    cairo_surface_destroy(surface);
    return png;
}

struct Decoded {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    std::vector<std::string> rows;
};

// Read position kept between libpng's read calls. It borrows the string, which must outlive the
// decoding.
struct Cursor {
    const std::string* bytes;
    size_t at;
};

// Reads a PNG through libpng with no transforms set, so the rows hold the stored samples after
// libpng has undone each row's filter. Two files that differ only in their filters therefore give
// equal rows.
Decoded decode(const std::string& bytes)
{
    Decoded d;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Cursor cursor{&bytes, 0};
    png_set_read_fn(png, &cursor, [](png_structp p, png_bytep out, png_size_t n) {
        auto* c = static_cast<Cursor*>(png_get_io_ptr(p));
        std::memcpy(out, c->bytes->data() + c->at, n);
        c->at += n;
    });
    png_read_info(png, info);
    png_get_IHDR(png, info, &d.width, &d.height, &d.depth, &d.colourType, nullptr, nullptr, nullptr);
    // At 61 pixels and 8 bits a channel a row is 244 bytes with alpha and 183 without.
    std::string row(png_get_rowbytes(png, info), '\0');
    for (png_uint_32 y = 0; y < d.height; ++y) {
        png_read_row(png, reinterpret_cast<png_bytep>(row.data()), nullptr);
        d.rows.push_back(row);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return d;
}

// The filter byte that starts each stored row, read from the inflated image data.
std::vector<int> rowFilters(const std::string& png, size_t rowBytes, size_t rows)
{
    std::string idat;
    // The walk starts after the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the
    // data and a 4-byte checksum, hence the step of 12 + length: IHDR with its 13 data bytes leads
    // from 8 to 33.
    for (size_t at = 8; at + 8 <= png.size();) {
        // Going through unsigned char keeps a byte of 0x80 or more from sign-extending and
        // spoiling the length.
        auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(png[i])); };
        uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (png.compare(at + 4, 4, "IDAT") == 0)
            idat += png.substr(at + 8, length);
        at += 12 + length;
    }
    // The IDAT chunks together form one zlib stream, so it is inflated only once they are joined.
    // Every row has one filter byte in front: 37 rows of 244 bytes need 245 * 37 = 9065 bytes.
    std::string raw((rowBytes + 1) * rows, '\0');
    uLongf size = raw.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(idat.data()),
                         idat.size()),
              Z_OK);
    std::vector<int> filters;
    for (size_t y = 0; y < rows; ++y)
        filters.push_back(raw[y * (rowBytes + 1)]);
    return filters;
}

} // namespace

TEST(PngFile, SamePixelsAndHeaderWithEveryRowUnfiltered)
{
    const struct {
        const char* name;
        cairo_format_t format;
        int colourType;
    } cases[] = {
        {"with alpha", CAIRO_FORMAT_ARGB32, PNG_COLOR_TYPE_RGB_ALPHA},
        {"opaque", CAIRO_FORMAT_RGB24, PNG_COLOR_TYPE_RGB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string original = cairoPng(c.format);
        Decoded before = decode(original);
        // Stops early if cairo did not write the colour type this case is meant to cover.
        ASSERT_EQ(before.colourType, c.colourType);
        std::string again = unfilteredPng(original);
        Decoded after = decode(again);
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
        EXPECT_EQ(after.depth, before.depth);
        EXPECT_EQ(after.colourType, before.colourType);
        EXPECT_EQ(after.rows, before.rows);
        EXPECT_NE(rowFilters(original, before.rows[0].size(), before.height), std::vector<int>(before.height, 0))
            << "cairo filters its rows: the case would show nothing";
        EXPECT_EQ(rowFilters(again, after.rows[0].size(), after.height), std::vector<int>(after.height, 0));
    }
}

TEST(PngFile, AnythingButAWholePngIsRefused)
{
    std::string png = cairoPng(CAIRO_FORMAT_ARGB32);
    // Three ways to be wrong: no bytes at all, no PNG signature, and a proper start that breaks
    // off halfway.
    for (const std::string& bad : {std::string(), std::string("not a picture"), png.substr(0, png.size() / 2)})
        EXPECT_THROW(unfilteredPng(bad), std::runtime_error) << bad.size() << " bytes";
}
