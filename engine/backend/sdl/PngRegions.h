// Decodes only the wanted rectangles of a PNG, row by row, straight into the caller's pixels: a sheet whose scene
// draws three frames costs those frames' memory, not the whole sheet's, and no decoded copy of it is ever made.
#pragma once

#include "engine/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::sdl {

// One rectangle to fill: 4 bytes a texel, rows `pitch` bytes apart.
struct PngTarget {
    TexelRect rect;
    uint8_t* pixels = nullptr;
    int pitch = 0;
    bool opaque = true; // set on return: no texel of the rectangle lets what lies below show through
};

// Whether the PNG's texels can be see-through (an alpha channel or a transparency chunk); reads only the chunk
// headers before the pixel data. False in `ok` when the file is not a readable PNG.
bool pngHasAlpha(const std::string& path, bool& ok);

// Decodes the PNG at `path` down to the lowest target's bottom row and copies each target's rectangle: bytes
// R, G, B, A when `withAlpha` (SDL's ABGR8888), else B, G, R, 255 (SDL's RGB888). False, with the reason, when the
// file cannot be decoded or a rectangle lies outside the picture; the targets are then partly written.
bool decodePngRegions(const std::string& path, bool withAlpha, std::vector<PngTarget>& targets, std::string& error);

} // namespace engine::sdl
