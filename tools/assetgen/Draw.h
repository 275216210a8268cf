// Drawing vocabulary shared by every picture of the generator: colours, soft shapes, outlined text.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

// A colour from 0xRRGGBB.
Rgb hex(uint32_t rgb, double alpha = 1.0);
// The colour mixed towards white (f > 0) or black (f < 0) by |f|.
Rgb tone(Rgb c, double f);
// The colour with another alpha.
Rgb alpha(Rgb c, double a);

// Sets the source colour.
void setColor(cairo_t* cr, Rgb c);
// Adds a rounded rectangle to the path.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Adds an ellipse to the path.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Adds a star with `points` tips to the path.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
// Adds a heart whose width is about `size` to the path.
void heart(cairo_t* cr, double cx, double cy, double size);

// Fills the current path with a vertical gradient, keeping the path.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);
// Fills the current path with a radial gradient from an off-centre light spot, keeping the path.
void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer);
// Strokes the current path (keeping it) with round joins.
void strokeKeep(cairo_t* cr, Rgb c, double width);
// Fills the current path flat and clears it.
void fill(cairo_t* cr, Rgb c);
// Strokes the current path and clears it.
void stroke(cairo_t* cr, Rgb c, double width);
// A soft shadow ellipse on the ground.
void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double strength = 0.25);
// A white glossy highlight across the top of a box.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double strength = 0.45);

// A candy panel: shadow, dark outline, vertical gradient body, inner light rim and top gloss.
void candyBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgb body, Rgb outline);

struct TextStyle {
    double size = 16;
    Rgb fill = hex(0xffffff);
    Rgb outline = hex(0x7d5224);
    double outlineWidth = 0;
    bool bold = true;
    double maxWidth = 0; // wrap width; 0 = one line
};

// Draws a caption centred on (cx, cy) in the game's CJK font, in the drawing language (see Words.h); returns its
// width. A translation longer than the Chinese shrinks to stay inside the picture.
double text(cairo_t* cr, const std::string& s, double cx, double cy, const TextStyle& style);
// The width and height a caption would take in the drawing language.
void textSize(cairo_t* cr, const std::string& s, const TextStyle& style, double* w, double* h);

// A repeatable pseudo-random stream so that pictures come out the same on every run.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) { }
    // A number in [0, 1).
    double next();
    // A number in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint64_t state_;
};

// A stable number made from a name, to seed per-picture randomness.
uint64_t seedOf(const std::string& name);

} // namespace assetgen
