// Landscape pieces shared by backgrounds, movie pictures and map tiles: skies, hills, trees, clouds, houses.
#pragma once

#include "tools/assetgen/Draw.h"

namespace assetgen {

// Fills the whole w x h area with a sky gradient.
void drawSky(cairo_t* cr, double w, double h, Rgb top, Rgb bottom);
// A soft white cloud centred on (cx, cy).
void drawCloud(cairo_t* cr, double cx, double cy, double size);
// A rolling hill band whose top wavers around `y`; filled down to `bottom`.
void drawHills(cairo_t* cr, double w, double y, double bottom, double amplitude, double phase, Rgb colour);
// A round tree standing on (x, groundY).
void drawTree(cairo_t* cr, double x, double groundY, double size, Rgb leaves);
// A pink-blossom tree standing on (x, groundY).
void drawBlossomTree(cairo_t* cr, double x, double groundY, double size);
// A little farmhouse standing on (x, groundY).
void drawHouse(cairo_t* cr, double x, double groundY, double size, Rgb roof);
// A palm tree standing on (x, groundY).
void drawPalm(cairo_t* cr, double x, double groundY, double size);
// A sun with a halo.
void drawSun(cairo_t* cr, double cx, double cy, double r);
// A mountain with a snow cap.
void drawMountain(cairo_t* cr, double cx, double baseY, double halfWidth, double height, Rgb body, bool snow);

} // namespace assetgen
