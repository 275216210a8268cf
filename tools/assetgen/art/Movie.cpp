// Picture-story panels of the opening and the endings, the plane and the closing ribbon.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/art/Pig.h"
#include "tools/assetgen/art/Scenery.h"
#include "tools/assetgen/art/Widgets.h"

#include <cmath>

namespace assetgen {

namespace {

// Paints the story panels, the plane and the closing ribbon, and registers them under movie.plist.
// Panels are built back to front, from sky and land to the pigs, with positions given as fractions
// of the picture size so that a scene scales as a whole. drawPanel clips the scene to a rounded
// rectangle, picks it by number and then lays the border over the edge. addMoviePictures maps both
// the opening and the ending file names onto that single numbering.
const char* kMovie = "movie.plist";

// Centres drawPigFace's 100-unit square on (cx, cy) and scales it to size. The head's own centre
// is at y 55 in that square, so it appears slightly below cy. Save and restore keep the scale away
// from the rest of the scene.
void pigAt(cairo_t* cr, double cx, double cy, double size, PigLook look)
{
    cairo_save(cr);
    cairo_translate(cr, cx - size / 2, cy - size / 2);
    cairo_scale(cr, size / 100, size / 100);
    drawPigFace(cr, look);
    cairo_restore(cr);
}

// Changes nothing but the mood, so the main pig keeps the default skin from panel to panel.
PigLook hero(PigMood mood = PigMood::Happy)
{
    PigLook look;
    look.mood = mood;
    return look;
}

void frameBorder(cairo_t* cr, double w, double h)
{
    // Inset by 2 and stroked 5 wide, the line covers from 0.5 outside the panel to 4.5 inside,
    // hiding the clipped edge.
    roundRect(cr, 2, 2, w - 4, h - 4, 14);
    stroke(cr, hex(0xfff4d8), 5);
}

// Shared by panels 1, 2 and 4. Evening changes the sky colours alone; sun, hills, house and tree
// stay the same. The nearer hills come second so that they overlap the far ones.
void drawFarm(cairo_t* cr, double w, double h, bool evening)
{
    drawSky(cr, w, h, evening ? hex(0xff9a6a) : hex(0x7ac8ff), evening ? hex(0xffe0a0) : hex(0xd8f0ff));
    drawSun(cr, w * 0.78, h * 0.2, w * 0.07);
    drawCloud(cr, w * 0.25, h * 0.18, w * 0.2);
    drawHills(cr, w, h * 0.55, h, h * 0.04, 0.5, hex(0x8ad06a));
    drawHills(cr, w, h * 0.7, h, h * 0.03, 2.0, hex(0x6ab84a));
    drawHouse(cr, w * 0.22, h * 0.62, w * 0.3, hex(0xe04a3a));
    drawTree(cr, w * 0.85, h * 0.64, w * 0.22, hex(0x4aa83a));
}

void drawPanel(cairo_t* cr, double w, double h, int panel)
{
    roundRect(cr, 0, 0, w, h, 14);
    // Rounds the corners of whatever the scene paints, so shapes below may run past the panel's
    // edge.
    cairo_clip(cr);
    switch (panel) {
    case 1: // the farm at peace
        drawFarm(cr, w, h, false);
        pigAt(cr, w * 0.42, h * 0.8, w * 0.24, hero());
        {
            PigLook mum;
            mum.skin = hex(0xff90b8);
            mum.mood = PigMood::Calm;
            pigAt(cr, w * 0.68, h * 0.76, w * 0.3, mum);
        }
        break;
    case 2: { // a shadow over the farm
        drawFarm(cr, w, h, true);
        // The 35% veil dims just what is already painted; the looming shape and the frightened pig
        // come after it and keep their full colours.
        cairo_rectangle(cr, 0, 0, w, h);
        fill(cr, hex(0x2a1a4a, 0.35));
        ellipse(cr, w * 0.7, h * 0.45, w * 0.22, h * 0.28);
        fill(cr, hex(0x3a3a4a, 0.9));
        for (double side : {-1.0, 1.0}) {
            // Each ear is an open path of three points; filling closes it implicitly.
            cairo_move_to(cr, w * (0.7 + side * 0.08), h * 0.22);
            cairo_line_to(cr, w * (0.7 + side * 0.16), h * 0.08);
            cairo_line_to(cr, w * (0.7 + side * 0.2), h * 0.26);
            fill(cr, hex(0x3a3a4a, 0.9));
            ellipse(cr, w * (0.7 + side * 0.07), h * 0.38, w * 0.03, h * 0.02);
            fill(cr, hex(0xffe020));
        }
        pigAt(cr, w * 0.3, h * 0.8, w * 0.26, hero(PigMood::Surprised));
        break;
    }
    case 3: // setting off along the road
        drawSky(cr, w, h, hex(0x5ab0ff), hex(0xd0f0ff));
        drawMountain(cr, w * 0.7, h * 0.6, w * 0.4, h * 0.35, hex(0x7a9ad8), true);
        drawHills(cr, w, h * 0.62, h, h * 0.03, 1.0, hex(0x8ad06a));
        // The road narrows from half the panel's width at the bottom to 4% at the horizon, 140 to
        // 11.2 units in a 280 panel, which gives the depth. Filling closes it along the bottom
        // edge.
        cairo_move_to(cr, w * 0.1, h);
        cairo_curve_to(cr, w * 0.4, h * 0.8, w * 0.5, h * 0.7, w * 0.62, h * 0.62);
        cairo_line_to(cr, w * 0.66, h * 0.62);
        cairo_curve_to(cr, w * 0.6, h * 0.72, w * 0.6, h * 0.85, w * 0.6, h);
        fill(cr, hex(0xe8c88a));
        pigAt(cr, w * 0.36, h * 0.8, w * 0.28, hero());
        break;
    case 4: // the party after the journey
        drawFarm(cr, w, h, false);
        for (int i = 0; i < 12; ++i) {
            // Seeding from a fixed name plus the index gives each piece its own place in the upper
            // half and keeps the scatter the same from run to run.
            Random r(seedOf("confetti") + i);
            roundRect(cr, r.range(0, w), r.range(0, h * 0.5), 6, 10, 2);
            fill(cr, hex(i % 3 == 0 ? 0xff5a7a : i % 3 == 1 ? 0xffd020 : 0x5ab0ff));
        }
        for (int i = 0; i < 4; ++i) {
            PigLook friendLook;
            const uint32_t skins[] = {0xffa8c8, 0xffffff, 0x4a4658, 0xffc928};
            friendLook.skin = hex(skins[i]);
            // Centres are 0.21 of the width apart and the pigs 0.22 wide, so their squares just
            // overlap and later friends stand in front.
            pigAt(cr, w * (0.18 + i * 0.21), h * 0.8, w * 0.22, friendLook);
        }
        break;
    case 5: // waving goodbye at the airport
        drawSky(cr, w, h, hex(0x3a8ae0), hex(0xc0e8ff));
        drawCloud(cr, w * 0.3, h * 0.3, w * 0.25);
        drawCloud(cr, w * 0.75, h * 0.2, w * 0.18);
        cairo_rectangle(cr, 0, h * 0.72, w, h * 0.28);
        fillVertical(cr, h * 0.72, h, hex(0x9aa0a8), hex(0x6a707a));
        cairo_new_path(cr);
        // Runway dashes cover half of each 0.18 step. The sixth starts at 0.95 of the width and is
        // cut off by the clip.
        for (double x = w * 0.05; x < w; x += w * 0.18) {
            cairo_rectangle(cr, x, h * 0.85, w * 0.09, h * 0.02);
            fill(cr, hex(0xffffff));
        }
        pigAt(cr, w * 0.5, h * 0.7, w * 0.3, hero());
        break;
    default: // a new map unfolds
        drawSky(cr, w, h, hex(0xffd89a), hex(0xfff4e0));
        roundRect(cr, w * 0.12, h * 0.18, w * 0.76, h * 0.56, 10);
        fillVertical(cr, h * 0.18, h * 0.74, hex(0xfff0c8), hex(0xe8d098));
        strokeKeep(cr, hex(0x8a6a3a), 3);
        cairo_new_path(cr);
        ellipse(cr, w * 0.35, h * 0.42, w * 0.14, h * 0.12);
        fill(cr, hex(0x8ad06a));
        ellipse(cr, w * 0.62, h * 0.5, w * 0.16, h * 0.1);
        fill(cr, hex(0xc8a86a));
        // The dotted route starts inside the green patch and ends inside the brown one; moving
        // either patch means moving these points too.
        cairo_move_to(cr, w * 0.3, h * 0.45);
        cairo_curve_to(cr, w * 0.45, h * 0.65, w * 0.55, h * 0.3, w * 0.66, h * 0.48);
        {
            double dash[] = {6, 4};
            cairo_set_dash(cr, dash, 2, 0);
            stroke(cr, hex(0xe03a3a), 3);
            // The dash pattern stays set on the context, so it must be cleared here or the pig's
            // outlines and the border would come out dashed too.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        pigAt(cr, w * 0.5, h * 0.85, w * 0.24, hero(PigMood::Surprised));
        break;
    }
    // The clip has to go before the border, or the outer part of its stroke would be cut away.
    // This removes any clip on the context, not just the one set above.
    cairo_reset_clip(cr);
    frameBorder(cr, w, h);
}

void drawPlane(cairo_t* cr, double w, double h)
{
    cairo_save(cr);
    // The plane is drawn in a 100 by 55 space. A 120 by 66 picture scales by 1.2 both ways; other
    // proportions would stretch it.
    cairo_scale(cr, w / 100, h / 55);
    cairo_move_to(cr, 6, 30); // fuselage, flying left
    cairo_curve_to(cr, 10, 20, 30, 18, 80, 20);
    cairo_line_to(cr, 96, 8);
    cairo_line_to(cr, 98, 30);
    cairo_curve_to(cr, 70, 38, 20, 40, 6, 30);
    cairo_close_path(cr);
    fillVertical(cr, 8, 40, hex(0xffffff), hex(0xc8d4e0));
    strokeKeep(cr, hex(0x3a4a6a), 1.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 28);
    cairo_line_to(cr, 62, 50);
    cairo_line_to(cr, 70, 50);
    cairo_line_to(cr, 60, 28);
    cairo_close_path(cr);
    fillVertical(cr, 28, 50, hex(0xff6a5a), hex(0xc02a2a));
    stroke(cr, hex(0x6a1010), 1.5);
    for (int i = 0; i < 5; ++i) {
        // Windows sit at x 24 to 60 in steps of 9 and end at y 27.4, just above the wing's root at
        // y 28.
        ellipse(cr, 24 + i * 9, 25, 2.4, 2.4);
        fill(cr, hex(0x5ab0ff));
    }
    cairo_move_to(cr, 12, 26);
    cairo_line_to(cr, 18, 23);
    stroke(cr, hex(0x3a4a6a), 1.5);
    cairo_restore(cr);
}

} // namespace

void addMoviePictures(Catalog& c)
{
    for (int i = 1; i <= 3; ++i) {
        c.add(format("opening%d.png", i), 280, 280, kMovie,
              [i](cairo_t* cr, double w, double h) { drawPanel(cr, w, h, i); });
        c.add(format("ending%d.png", i), 280, 280, kMovie,
              [i](cairo_t* cr, double w, double h) { drawPanel(cr, w, h, 3 + i); });
    }
    c.add("plane.png", 120, 66, kMovie, drawPlane);
    c.add("ribbon_eu.png", 260, 56, kMovie,
          [](cairo_t* cr, double w, double h) { drawRibbon(cr, w, h, hex(0x3a7ae0), "欧洲篇 敬请期待！"); });
}

} // namespace assetgen
