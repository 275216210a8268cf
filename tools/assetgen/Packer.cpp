// Shelf packing of frames into one sheet texture.
#include "tools/assetgen/Packer.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace assetgen {

namespace {

// Packs into a fixed width; returns the used height, or -1 when an item is wider than the sheet.
int shelfPack(std::vector<PackItem>& items, const std::vector<size_t>& order, int width, int padding)
{
    int x = padding, y = padding, shelfH = 0;
    for (size_t i : order) {
        PackItem& it = items[i];
        // Checked before placing, because a new shelf would not help such an item.
        if (it.w + 2 * padding > width)
            return -1;
        // Width 64 with padding 2: a 30x20 item lands at (2, 2), the next 30x10 one would end at
        // 66, so it opens a shelf at y = 24 and the used height is 36.
        if (x + it.w + padding > width) {
            y += shelfH + padding;
            x = padding;
            shelfH = 0;
        }
        it.x = x;
        it.y = y;
        x += it.w + padding;
        shelfH = std::max(shelfH, it.h);
    }
    return y + shelfH + padding;
}

} // namespace

PackResult pack(const std::vector<PackItem>& items, int padding, int maxWidth)
{
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (items[a].h != items[b].h)
            return items[a].h > items[b].h;
        return items[a].name < items[b].name;
    });
    PackResult result;
    for (int width = 64;; width *= 2) {
        result.items = items;
        int height = shelfPack(result.items, order, width, padding);
        if (height >= 0 && (height <= width || width >= maxWidth)) {
            // The shortest shelves go on top: the game decodes a sheet down to the lowest frame it needs, and the
            // small pictures (flags, icons, buttons) are the ones needed alone.
            for (PackItem& it : result.items)
                it.y = height - it.y - it.h;
            result.width = width;
            result.height = height;
            return result;
        }
        if (width >= maxWidth)
            throw std::runtime_error("a frame is wider than the largest sheet");
    }
}

} // namespace assetgen
