// The story map of a world: ground, water, the road through the stage nodes, mountains, woods and houses.
#pragma once

#include "tools/assetgen/Draw.h"

#include <cairo.h>

namespace assetgen {

struct StagePosition;

// The whole map is 4 x 4 tiles of 320 points.
constexpr double kStoryMapSize = 1280;

struct MapPoint {
    double x = 0, y = 0; // points from the map picture's top left, y running down
};

// Where a stage's node sits on its world's map picture.
MapPoint storyMapPoint(const StagePosition& stage);
// The colour of the road's surface.
Rgb roadColour();
// Draws tile (row, col) of `world`'s map, both counted from 1 at the top left, into a w x h area.
void drawStoryMapTile(cairo_t* cr, int world, int row, int col, double w, double h);

} // namespace assetgen
