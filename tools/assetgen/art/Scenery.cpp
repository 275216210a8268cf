// Landscape pieces shared by backgrounds, movie pictures and map tiles: skies, hills, trees, clouds, houses.
#include "tools/assetgen/art/Scenery.h"

#include <cmath>

namespace assetgen {

// Paints landscape pieces as cairo paths straight into the caller's context, taking positions and
// sizes from the arguments. Y grows downwards, so a piece that stands on the ground is built
// upwards by subtracting fractions of its size from the ground line. Parts go on back to front:
// shadow, body, then details over it. A gradient fill keeps its path so that an outline can
// follow, and cairo_new_path then drops it before the next shape begins. Nothing is remembered
// between calls.
void drawSky(cairo_t* cr, double w, double h, Rgb top, Rgb bottom)
{
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, top, bottom);
    cairo_new_path(cr);
}

void drawCloud(cairo_t* cr, double cx, double cy, double s)
{
    // Each row is x offset, y offset and radius as fractions of `s`. With s = 100 the puffs reach
    // from cx - 80 to cx + 80.
    const double puffs[5][3] = {
        {-0.5, 0.1, 0.3}, {-0.15, -0.15, 0.38}, {0.25, -0.05, 0.34}, {0.55, 0.12, 0.25}, {0, 0.15, 0.35}};
    for (const auto& p : puffs)
        ellipse(cr, cx + p[0] * s, cy + p[1] * s, p[2] * s, p[2] * s * 0.85);
    // The puffs share one path and are filled in one go, so the translucent white doesn't build up
    // where they overlap.
    fillVertical(cr, cy - s * 0.5, cy + s * 0.4, hex(0xffffff, 0.95), hex(0xe8f0ff, 0.9));
    cairo_new_path(cr);
}

// The ridge sums two sines, 1.3 and 3.1 waves across `w`, the second at 0.35 strength, so it
// strays at most 1.35 * amplitude from `y`. `w` must not be zero, as it is a divisor.
void drawHills(cairo_t* cr, double w, double y, double bottom, double amplitude, double phase, Rgb colour)
{
    cairo_move_to(cr, 0, bottom);
    // Runs one step past `w` so the right edge is covered even when `w` isn't a multiple of 4.
    for (double x = 0; x <= w + 4; x += 4)
        cairo_line_to(cr, x,
                      y + std::sin(x / w * 2 * M_PI * 1.3 + phase) * amplitude +
                          std::sin(x / w * 2 * M_PI * 3.1 + phase * 2) * amplitude * 0.35);
    cairo_line_to(cr, w, bottom);
    cairo_close_path(cr);
    fillVertical(cr, y - amplitude, bottom, tone(colour, 0.15), tone(colour, -0.2));
    cairo_new_path(cr);
}

void drawTree(cairo_t* cr, double x, double g, double s, Rgb leaves)
{
    groundShadow(cr, x, g, s * 0.45, s * 0.1);
    cairo_rectangle(cr, x - s * 0.07, g - s * 0.45, s * 0.14, s * 0.45);
    fillVertical(cr, g - s * 0.45, g, hex(0x9a6a3a), hex(0x6a4020));
    cairo_new_path(cr);
    ellipse(cr, x, g - s * 0.65, s * 0.38, s * 0.36);
    ellipse(cr, x - s * 0.22, g - s * 0.5, s * 0.24, s * 0.22);
    ellipse(cr, x + s * 0.22, g - s * 0.5, s * 0.24, s * 0.22);
    fillRadial(cr, x - s * 0.15, g - s * 0.85, s * 0.6, tone(leaves, 0.35), tone(leaves, -0.2));
    // The floor of 0.6 takes over below s = 20, where 3% of the size would make too thin an
    // outline.
    strokeKeep(cr, tone(leaves, -0.5), std::max(0.6, s * 0.03));
    cairo_new_path(cr);
}

void drawBlossomTree(cairo_t* cr, double x, double g, double s)
{
    drawTree(cr, x, g, s, hex(0xffb0c8));
    // Seeding from the position gives neighbouring trees different blossoms. x * 7 + g must not be
    // negative, since that conversion to size_t is undefined.
    Random r(seedOf("blossom") + size_t(x * 7 + g));
    for (int i = 0; i < 8; ++i) {
        ellipse(cr, x + r.range(-0.3, 0.3) * s, g - s * r.range(0.45, 0.9), s * 0.04, s * 0.04);
        fill(cr, hex(0xffffff, 0.9));
    }
}

void drawHouse(cairo_t* cr, double x, double g, double s, Rgb roof)
{
    groundShadow(cr, x, g, s * 0.6, s * 0.1);
    cairo_rectangle(cr, x - s * 0.4, g - s * 0.5, s * 0.8, s * 0.5);
    fillVertical(cr, g - s * 0.5, g, hex(0xfff4e0), hex(0xe8d0b0));
    strokeKeep(cr, hex(0x7a5a3a), s * 0.03);
    cairo_new_path(cr);
    // The roof overhangs the walls by 0.12 * s on both sides and starts 0.02 * s below their top,
    // which covers the upper wall outline.
    cairo_move_to(cr, x - s * 0.52, g - s * 0.48);
    cairo_line_to(cr, x, g - s * 0.9);
    cairo_line_to(cr, x + s * 0.52, g - s * 0.48);
    cairo_close_path(cr);
    fillVertical(cr, g - s * 0.9, g - s * 0.48, tone(roof, 0.2), tone(roof, -0.2));
    strokeKeep(cr, tone(roof, -0.5), s * 0.03);
    cairo_new_path(cr);
    roundRect(cr, x - s * 0.1, g - s * 0.3, s * 0.2, s * 0.3, s * 0.04);
    fill(cr, hex(0x9a6a3a));
    roundRect(cr, x + s * 0.17, g - s * 0.38, s * 0.15, s * 0.13, s * 0.02);
    fill(cr, hex(0x8ad0ff));
}

void drawPalm(cairo_t* cr, double x, double g, double s)
{
    cairo_move_to(cr, x, g);
    cairo_curve_to(cr, x + s * 0.05, g - s * 0.4, x + s * 0.15, g - s * 0.7, x + s * 0.1, g - s);
    stroke(cr, hex(0x8a5a2a), s * 0.07);
    for (int i = 0; i < 5; ++i) {
        // Angles run from -180 to 0 degrees in steps of 45, so the cosine spreads the fronds from
        // left to right; the middle one droops over the trunk.
        double a = -M_PI + i * M_PI / 4;
        cairo_move_to(cr, x + s * 0.1, g - s);
        cairo_curve_to(cr, x + s * 0.1 + std::cos(a) * s * 0.25, g - s - s * 0.15, x + s * 0.1 + std::cos(a) * s * 0.45,
                       g - s + std::sin(a) * -s * 0.05 + s * 0.1, x + s * 0.1 + std::cos(a) * s * 0.5, g - s + s * 0.2);
        stroke(cr, hex(0x3aa03a), s * 0.06);
    }
}

void drawSun(cairo_t* cr, double cx, double cy, double r)
{
    // The halo fades to zero alpha exactly at its rim, which leaves no visible edge, and the disc
    // is painted over its centre.
    ellipse(cr, cx, cy, r * 2, r * 2);
    fillRadial(cr, cx, cy, r * 2, hex(0xfff8c0, 0.6), hex(0xfff8c0, 0));
    cairo_new_path(cr);
    ellipse(cr, cx, cy, r, r);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.2, hex(0xfffbe0), hex(0xffb020));
    cairo_new_path(cr);
}

void drawMountain(cairo_t* cr, double cx, double baseY, double hw, double height, Rgb body, bool snow)
{
    cairo_move_to(cr, cx - hw, baseY);
    cairo_curve_to(cr, cx - hw * 0.5, baseY - height * 0.5, cx - hw * 0.15, baseY - height, cx, baseY - height);
    cairo_curve_to(cr, cx + hw * 0.15, baseY - height, cx + hw * 0.5, baseY - height * 0.5, cx + hw, baseY);
    cairo_close_path(cr);
    fillVertical(cr, baseY - height, baseY, tone(body, 0.2), tone(body, -0.15));
    cairo_new_path(cr);
    if (!snow)
        return;
    double sy = baseY - height * 0.72;
    cairo_move_to(cr, cx - hw * 0.28, sy);
    cairo_curve_to(cr, cx - hw * 0.12, baseY - height, cx + hw * 0.12, baseY - height, cx + hw * 0.28, sy);
    // Zigzags back from right to left: x steps through 0.14, 0, -0.14 and -0.28 of `hw`, dipping
    // at the first and third points, and ends where the cap began.
    for (int i = 0; i < 4; ++i)
        cairo_line_to(cr, cx + hw * (0.28 - (i + 1) * 0.14), sy + (i % 2 ? 0 : height * 0.07));
    cairo_close_path(cr);
    fill(cr, hex(0xffffff));
}

} // namespace assetgen
