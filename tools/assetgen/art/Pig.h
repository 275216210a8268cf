// The pig face every pig-like picture is built from (board pigs, specials, piglets, costumed collection pigs).
#pragma once

#include "tools/assetgen/Draw.h"

namespace assetgen {

enum class PigMark { None, Heart, Star, Drop, Clover, Diamond, Bolt, Moon };
enum class PigMood { Happy, Calm, Sick, Old, Fierce, Surprised };

struct PigLook {
    Rgb skin = hex(0xffa8c8);
    PigMark mark = PigMark::None;
    PigMood mood = PigMood::Happy;
    bool tusks = false;
    bool mane = false;
};

// Draws a round pig face into the 100 x 100 box at the origin of the current units.
void drawPigFace(cairo_t* cr, const PigLook& look);
// Draws a forehead mark centred on (cx, cy), `size` wide.
void drawPigMark(cairo_t* cr, PigMark mark, double cx, double cy, double size, Rgb outline);
// Scales the context so a 100 x 100 design box fills w x h, and calls `body` inside.
template <class F> void inBox(cairo_t* cr, double w, double h, F body)
{
    cairo_save(cr);
    cairo_scale(cr, w / 100.0, h / 100.0);
    body();
    cairo_restore(cr);
}

} // namespace assetgen
