// Shelf packing of frames into one sheet texture.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct PackItem {
    std::string name;
    int w = 0, h = 0; // pixels
    int x = 0, y = 0; // placed position, pixels
};

struct PackResult {
    int width = 0, height = 0;
    std::vector<PackItem> items; // same order as given
};

// Places every item on shelves in the narrowest power-of-two width, up to `maxWidth`, whose packed height does not
// exceed the width; the shortest shelf is the top one, the tallest the bottom one; `padding` pixels stay clear
// between frames and around the sheet.
PackResult pack(const std::vector<PackItem>& items, int padding = 2, int maxWidth = 4096);

} // namespace assetgen
