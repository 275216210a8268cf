// Full-screen pictures: area backgrounds, the endless, daily and menu backgrounds, story-map and world-map tiles.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/art/Pig.h"
#include "tools/assetgen/art/Scenery.h"
#include "tools/assetgen/art/StoryMap.h"

#include <cmath>
#include <vector>

namespace assetgen {

namespace {

// Registers the full-screen backgrounds and map tiles with the catalog and paints most of them.
// addScenePictures pairs each file name and size with a drawing callback. Area backgrounds pass a
// Theme row and a seed made from the picture's name to drawBackground, which layers sky, far and
// mid hills, the props chosen by Prop, near hills and foreground scatter. One Random runs through
// drawBackground and drawProps, so adding or removing a draw changes everything random that comes
// after it. World-map tiles work differently: the whole map is painted for each tile and shifted
// so that the wanted part lands on the picture.
enum class Prop { Farm, Bamboo, Blossom, Sea, Fuji, Maple, Snow, Onsen, Castle, Panda, Temple, Palace, Desert, Sunset };

// Colours are packed numbers that go through hex() when used; `far`, `mid` and `near` colour the
// hill bands from back to front. `prop` selects the drawProps case and also the falling snow,
// petals or leaves, while `night` swaps sun and clouds for stars and a moon.
struct Theme {
    uint32_t skyTop, skyBottom, far, mid, near;
    Prop prop;
    bool night;
};

// Indexed by area - 1, so the row order fixes the picture numbers: the eighth row, Onsen, becomes
// bg1_8.png. The first row also serves bg_daily.png, so a change there shows in both.
const Theme kWorld1[9] = {
    {0x6ac0ff, 0xd8f4ff, 0x9ad87a, 0x7ac85a, 0x5ab040, Prop::Farm, false},
    {0x8ad0f0, 0xe0f8e8, 0x7ab86a, 0x5aa04a, 0x3a8a3a, Prop::Bamboo, false},
    {0x9ad0ff, 0xfff0f4, 0xa8d88a, 0x8ac86a, 0x6ab04a, Prop::Blossom, false},
    {0x4ab0f0, 0xc8f0ff, 0x4a9ae0, 0xf0dca0, 0xe8c880, Prop::Sea, false},
    {0x5aa8f0, 0xe0f0ff, 0x8ab8e0, 0x8ac86a, 0x6ab04a, Prop::Fuji, false},
    {0xffb070, 0xfff0c8, 0xe0a050, 0xd08040, 0xb86a30, Prop::Maple, false},
    {0x9ab8d8, 0xf0f8ff, 0xe8f0f8, 0xdce8f4, 0xcad8ea, Prop::Snow, false},
    {0x1a2a5a, 0x5a5a9a, 0x3a4a7a, 0x4a5a6a, 0x3a4a4a, Prop::Onsen, true},
    {0xff8a5a, 0xffd8a0, 0xc8a078, 0xa8c870, 0x88b050, Prop::Castle, false},
};
// Indexed by area - 1 as well; the row count must match the loop over bg2 pictures in
// addScenePictures.
const Theme kWorld2[5] = {
    {0x7ac8f0, 0xe8f8f0, 0x8ac08a, 0x6aa86a, 0x4a904a, Prop::Panda, false},
    {0x5ab8f0, 0xf0f8d0, 0x8ad070, 0x6ac050, 0x4aa840, Prop::Temple, false},
    {0xffa860, 0xfff0c0, 0xd8b070, 0x98b850, 0x78a040, Prop::Palace, false},
    {0x6ab0f0, 0xfff4d0, 0xf0d090, 0xe8c078, 0xd8a860, Prop::Desert, false},
    {0xff7a6a, 0xffe0a0, 0xd08a7a, 0xb0a060, 0x8a9a50, Prop::Sunset, false},
};

void bamboo(cairo_t* cr, double x, double g, double height)
{
    // Segments are 24 high but spaced 26 apart, and the 2-unit gap reads as a joint. Height is
    // rounded up to whole segments: for 100 the loop draws four, at 0, 26, 52 and 78 above the
    // ground, reaching 102.
    for (double y = g; y > g - height; y -= 26) {
        roundRect(cr, x - 5, y - 24, 10, 24, 3);
        fillVertical(cr, y - 24, y, hex(0x9ae07a), hex(0x5aa84a));
        stroke(cr, hex(0x2a6a2a), 1.2);
    }
    cairo_move_to(cr, x, g - height * 0.6);
    cairo_curve_to(cr, x + 14, g - height * 0.64, x + 22, g - height * 0.6, x + 26, g - height * 0.56);
    stroke(cr, hex(0x4a9a3a), 3);
}

// Stacks three storeys from the bottom up, each 0.3 * s higher and narrower than the last. With s
// = 160 the half widths are 72, 56 and 40, and the top roof peaks about 147 above the ground.
void pagoda(cairo_t* cr, double x, double g, double s, Rgb roof, Rgb wall)
{
    for (int i = 0; i < 3; ++i) {
        double y = g - i * s * 0.3, half = s * (0.45 - i * 0.1);
        cairo_rectangle(cr, x - half * 0.7, y - s * 0.2, half * 1.4, s * 0.2);
        fillVertical(cr, y - s * 0.2, y, tone(wall, 0.2), tone(wall, -0.15));
        cairo_new_path(cr);
        // The eaves reach 0.05 * s beyond `half` while the walls take 0.7 of it, which gives the
        // overhang. The peak pokes 0.02 * s above the next storey's floor, and that storey's wall
        // then covers it.
        cairo_move_to(cr, x - half - s * 0.05, y - s * 0.18);
        cairo_curve_to(cr, x - half * 0.5, y - s * 0.22, x - s * 0.05, y - s * 0.28, x, y - s * 0.32);
        cairo_curve_to(cr, x + s * 0.05, y - s * 0.28, x + half * 0.5, y - s * 0.22, x + half + s * 0.05, y - s * 0.18);
        cairo_close_path(cr);
        fillVertical(cr, y - s * 0.32, y - s * 0.18, tone(roof, 0.2), tone(roof, -0.2));
        cairo_new_path(cr);
    }
}

void camel(cairo_t* cr, double x, double g, double s)
{
    Rgb fur = hex(0xc89a5a);
    // Legs come first so that the body, painted afterwards, hides their upper ends.
    for (double dx : {-0.3, -0.15, 0.15, 0.3}) {
        cairo_move_to(cr, x + dx * s, g - s * 0.35);
        cairo_line_to(cr, x + dx * s, g);
        stroke(cr, tone(fur, -0.3), s * 0.06);
    }
    ellipse(cr, x, g - s * 0.45, s * 0.4, s * 0.16);
    ellipse(cr, x - s * 0.12, g - s * 0.58, s * 0.13, s * 0.12);
    ellipse(cr, x + s * 0.14, g - s * 0.58, s * 0.13, s * 0.12);
    fill(cr, fur);
    // The neck is a thick stroked curve rising to the right, ending close to the head ellipse so
    // the two merge in the same colour.
    cairo_move_to(cr, x + s * 0.35, g - s * 0.5);
    cairo_curve_to(cr, x + s * 0.5, g - s * 0.6, x + s * 0.45, g - s * 0.8, x + s * 0.55, g - s * 0.85);
    stroke(cr, fur, s * 0.09);
    ellipse(cr, x + s * 0.6, g - s * 0.85, s * 0.09, s * 0.06);
    fill(cr, fur);
}

// Runs between the mid and near hills, so props cover the former and are covered by the latter.
// Positions are mostly fractions of `w` and `h`, but many sizes are fixed units chosen for a 320 x
// 568 picture. `r` is the background's own generator, so the number of draws a case makes affects
// the near hills and foreground too.
void drawProps(cairo_t* cr, double w, double h, const Theme& t, Random& r)
{
    double g = h * 0.78;
    switch (t.prop) {
    case Prop::Farm:
        drawHouse(cr, w * 0.2, h * 0.66, 80, hex(0xe04a3a));
        drawTree(cr, w * 0.82, h * 0.68, 70, hex(0x4aa83a));
        break;
    case Prop::Bamboo:
        // Stalks 38 apart start at 10 and end at 314, which spans a width of 320 before the jitter
        // of up to 6. Alternate stalks stand 0.05 * h lower to suggest depth.
        for (int i = 0; i < 9; ++i)
            bamboo(cr, 10 + i * 38 + r.range(-6, 6), h * (0.72 + (i % 2) * 0.05), h * r.range(0.5, 0.7));
        break;
    case Prop::Blossom:
        // A stream: the lower bank retraces the upper one from right to left, 0.06 * h further
        // down, so its width stays even. It precedes the trees so that they stand in front of it.
        cairo_move_to(cr, 0, h * 0.72);
        cairo_curve_to(cr, w * 0.4, h * 0.66, w * 0.6, h * 0.8, w, h * 0.74);
        cairo_line_to(cr, w, h * 0.8);
        cairo_curve_to(cr, w * 0.6, h * 0.86, w * 0.4, h * 0.72, 0, h * 0.78);
        fill(cr, hex(0x6ac0f0));
        for (int i = 0; i < 4; ++i)
            drawBlossomTree(cr, 30 + i * 88, h * (0.68 + (i % 2) * 0.04), 90);
        break;
    case Prop::Sea:
        // This theme's far band is blue and its nearer ones are sandy, so the hills themselves
        // supply sea and beach; just the glints are added here.
        for (int i = 0; i < 6; ++i) {
            cairo_move_to(cr, r.range(0, w), h * r.range(0.5, 0.6));
            cairo_rel_line_to(cr, 24, 0);
            stroke(cr, hex(0xffffff, 0.7), 2);
        }
        drawPalm(cr, w * 0.85, h * 0.78, 120);
        break;
    case Prop::Fuji:
        // The half width of 0.75 * w pushes the foot of the mountain past both picture edges. It
        // paints over the mid hills already drawn, so a band in the same colour has to follow.
        drawMountain(cr, w * 0.5, h * 0.7, w * 0.75, h * 0.4, hex(0x6a8ad0), true);
        drawHills(cr, w, h * 0.65, h, 10, 2.0, hex(t.mid)); // green slopes hide the mountain's foot
        drawTree(cr, w * 0.12, h * 0.74, 60, hex(0x3a8a3a));
        break;
    case Prop::Maple:
        for (int i = 0; i < 4; ++i)
            drawTree(cr, 40 + i * 80, h * (0.7 + (i % 2) * 0.04), 90, hex(i % 2 ? 0xe04a2a : 0xffa020));
        break;
    case Prop::Snow:
        drawHouse(cr, w * 0.3, h * 0.7, 80, hex(0xf0f4ff));
        drawTree(cr, w * 0.8, h * 0.72, 70, hex(0xe8f0f8));
        break;
    case Prop::Onsen:
        for (int i = 0; i < 14; ++i) { // rocks round the hot spring
            // Rocks sit on an ellipse slightly larger than the pool, about 134 x 37 against 128 x
            // 34 radii at 320 x 568. The water is painted after them and overlaps their inner
            // edges.
            double a = M_PI * 2 * i / 14, rx = r.range(14, 22);
            ellipse(cr, w * 0.5 + std::cos(a) * w * 0.42, h * 0.8 + std::sin(a) * h * 0.065, rx, rx * 0.7);
            fillRadial(cr, w * 0.5 + std::cos(a) * w * 0.42 - 4, h * 0.8 + std::sin(a) * h * 0.065 - 4, rx * 1.2,
                       hex(0x9a9aa8), hex(0x4a4a58));
            strokeKeep(cr, hex(0x2a2a38), 1.5);
            cairo_new_path(cr);
        }
        ellipse(cr, w * 0.5, h * 0.8, w * 0.4, h * 0.06);
        fillVertical(cr, h * 0.74, h * 0.86, hex(0x8ad0e8), hex(0x4a90b0));
        cairo_new_path(cr);
        ellipse(cr, w * 0.42, h * 0.79, w * 0.18, h * 0.015); // moonlight on the water
        fill(cr, hex(0xffffff, 0.35));
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, w * (0.38 + i * 0.12), h * 0.74);
            cairo_curve_to(cr, w * (0.34 + i * 0.12), h * 0.7, w * (0.42 + i * 0.12), h * 0.67, w * (0.38 + i * 0.12),
                           h * 0.63);
            stroke(cr, hex(0xffffff, 0.6), 4);
        }
        break;
    case Prop::Castle:
        pagoda(cr, w * 0.5, h * 0.66, 160, hex(0x3a4a6a), hex(0xfff8f0));
        break;
    case Prop::Panda:
        for (int i = 0; i < 5; ++i)
            bamboo(cr, 20 + i * 70, h * 0.74, h * 0.45);
        cairo_move_to(cr, 0, h * 0.6); // a wall along the far ridge
        // Odd points are lifted by 6 units for a notched top, and the sine adds a slow swell of
        // 0.02 * h. The line goes over the bamboo because it is stroked later.
        for (int i = 0; i <= 16; ++i)
            cairo_line_to(cr, i * w / 16, h * (0.6 - 0.02 * std::sin(i * 0.8)) - (i % 2 ? 6 : 0));
        stroke(cr, hex(0xc8a878), 5);
        break;
    case Prop::Temple:
        pagoda(cr, w * 0.5, h * 0.66, 140, hex(0xffb020), hex(0xffffff));
        drawPalm(cr, w * 0.12, h * 0.76, 110);
        drawPalm(cr, w * 0.88, h * 0.76, 100);
        break;
    case Prop::Palace:
        // Dome and block form one path, so a single gradient runs through both without a seam. The
        // dome is centred on the block's top edge, leaving its upper half showing. The fixed
        // lengths here are mixed with fractions of `h`, so another picture height would pull the
        // parts out of proportion.
        ellipse(cr, w * 0.5, h * 0.5, 50, 44);
        cairo_rectangle(cr, w * 0.5 - 70, h * 0.5, 140, 80);
        fillVertical(cr, h * 0.42, h * 0.64, hex(0xffffff), hex(0xe8dcd0));
        cairo_new_path(cr);
        for (double dx : {-90.0, 90.0}) { // minarets with little caps
            cairo_rectangle(cr, w * 0.5 + dx - 6, h * 0.4, 12, h * 0.26);
            fillVertical(cr, h * 0.4, h * 0.66, hex(0xffffff), hex(0xe0d4c8));
            cairo_new_path(cr);
            ellipse(cr, w * 0.5 + dx, h * 0.4, 9, 7);
            fill(cr, hex(0xf4ece4));
            cairo_move_to(cr, w * 0.5 + dx, h * 0.4 - 14);
            cairo_line_to(cr, w * 0.5 + dx, h * 0.4 - 6);
            stroke(cr, hex(0xd0a040), 2);
        }
        cairo_move_to(cr, w * 0.5, h * 0.5 - 64); // the finial on the dome
        cairo_line_to(cr, w * 0.5, h * 0.5 - 42);
        stroke(cr, hex(0xd0a040), 3);
        for (double dx : {-48.0, 48.0}) { // the side domes
            ellipse(cr, w * 0.5 + dx, h * 0.5 + 2, 14, 12);
            fillVertical(cr, h * 0.5 - 10, h * 0.5 + 14, hex(0xffffff), hex(0xe8dcd0));
            cairo_new_path(cr);
        }
        // Two mirrored curves meet at a point 12 below the block's top, forming a pointed arch;
        // the door's foot is level with the block's bottom at 80.
        cairo_move_to(cr, w * 0.5 - 16, h * 0.5 + 80); // the great arched door
        cairo_line_to(cr, w * 0.5 - 16, h * 0.5 + 36);
        cairo_curve_to(cr, w * 0.5 - 16, h * 0.5 + 20, w * 0.5, h * 0.5 + 14, w * 0.5, h * 0.5 + 12);
        cairo_curve_to(cr, w * 0.5, h * 0.5 + 14, w * 0.5 + 16, h * 0.5 + 20, w * 0.5 + 16, h * 0.5 + 36);
        cairo_line_to(cr, w * 0.5 + 16, h * 0.5 + 80);
        cairo_close_path(cr);
        fillVertical(cr, h * 0.5 + 12, h * 0.5 + 80, hex(0x6a5a7a), hex(0x3a3048));
        cairo_new_path(cr);
        break;
    case Prop::Desert:
        for (int i = 0; i < 3; ++i)
            camel(cr, w * (0.25 + i * 0.25), h * (0.72 + (i % 2) * 0.03), 70);
        break;
    case Prop::Sunset:
        pagoda(cr, w * 0.25, h * 0.66, 110, hex(0xc03a2a), hex(0xfff0e0));
        drawPalm(cr, w * 0.8, h * 0.76, 120);
        break;
    }
    (void)g;
}

// Paints strictly back to front, since later layers simply cover earlier ones. The same seed and
// theme repeat the same sequence of random numbers, while another seed moves clouds, ridges and
// scatter under unchanged colours.
void drawBackground(cairo_t* cr, double w, double h, const Theme& t, uint64_t seed)
{
    Random r(seed);
    drawSky(cr, w, h, hex(t.skyTop), hex(t.skyBottom));
    if (t.night) {
        // Stars stay in the upper half, above the far ridge that averages 0.56 * h, and vary in
        // alpha for uneven brightness.
        for (int i = 0; i < 40; ++i) {
            ellipse(cr, r.range(0, w), r.range(0, h * 0.5), 1.2, 1.2);
            fill(cr, hex(0xffffff, r.range(0.4, 1)));
        }
        ellipse(cr, w * 0.78, h * 0.12, 24, 24);
        fillRadial(cr, w * 0.75, h * 0.1, 30, hex(0xffffff), hex(0xfff0b0));
        cairo_new_path(cr);
    } else {
        drawSun(cr, w * 0.8, h * 0.1, 26);
        for (int i = 0; i < 3; ++i)
            drawCloud(cr, r.range(0, w), r.range(h * 0.06, h * 0.3), r.range(60, 100));
    }
    // Ridges step down the picture at 0.56, 0.66 and 0.8 of `h`, each filled to the bottom so no
    // gap can open between bands. Separate random phases keep their waves from lining up.
    drawHills(cr, w, h * 0.56, h, 14, r.range(0, 6), hex(t.far));
    drawHills(cr, w, h * 0.66, h, 10, r.range(0, 6), hex(t.mid));
    drawProps(cr, w, h, t, r);
    // The near band hides whatever part of a prop lies below its ridge, such as the lowest rocks
    // of the hot spring. A prop that must be seen whole has to stand above about 0.8 * h.
    drawHills(cr, w, h * 0.8, h, 8, r.range(0, 6), hex(t.near));
    for (int i = 0; i < 50; ++i) { // grass tufts and flowers in the foreground
        double x = r.range(0, w), y = r.range(h * 0.82, h);
        // Every fifth item is a flower, making 10 flowers and 40 grass tufts. Multiples of 5
        // alternate between even and odd, so the parity test splits the flowers equally between
        // yellow and white.
        if (i % 5 == 0) {
            ellipse(cr, x, y, 2.4, 2.4);
            fill(cr, hex(i % 2 ? 0xffffff : 0xffe060, 0.9));
        } else {
            cairo_move_to(cr, x - 3, y);
            cairo_line_to(cr, x, y - 6);
            cairo_line_to(cr, x + 3, y);
            fill(cr, alpha(tone(hex(t.near), -0.25), 0.6));
        }
    }
    // Weather comes last so that it falls in front of the hills and props. Snow covers the whole
    // picture, whereas petals and leaves stop at 0.8 * h.
    if (t.prop == Prop::Snow)
        for (int i = 0; i < 70; ++i) {
            ellipse(cr, r.range(0, w), r.range(0, h), 2, 2);
            fill(cr, hex(0xffffff, 0.9));
        }
    if (t.prop == Prop::Blossom || t.prop == Prop::Maple)
        for (int i = 0; i < 30; ++i) {
            ellipse(cr, r.range(0, w), r.range(0, h * 0.8), 3, 2);
            fill(cr, hex(t.prop == Prop::Blossom ? 0xffb8d0 : 0xff7a30, 0.85));
        }
}

void drawPattern(cairo_t* cr, double w, double h, Rgb a, Rgb b, bool rays)
{
    cairo_rectangle(cr, 0, 0, w, h);
    fillRadial(cr, w / 2, h * 0.4, h * 0.8, tone(a, 0.5), a);
    cairo_new_path(cr);
    if (rays) {
        // Stepping by 2 fills 12 wedges of 15 degrees with equal gaps between them. Their length
        // `h` carries them past the picture's corners: at 320 x 568 the farthest corner is about
        // 377 from the centre. They are collected in one path and filled once.
        for (int i = 0; i < 24; i += 2) {
            double a0 = i * M_PI / 12, a1 = (i + 1) * M_PI / 12;
            cairo_move_to(cr, w / 2, h * 0.4);
            cairo_line_to(cr, w / 2 + std::cos(a0) * h, h * 0.4 + std::sin(a0) * h);
            cairo_line_to(cr, w / 2 + std::cos(a1) * h, h * 0.4 + std::sin(a1) * h);
            cairo_close_path(cr);
        }
        fill(cr, alpha(b, 0.25));
    }
    // Odd rows start 20 further right, giving a staggered grid: y = 40 begins at x = 20, y = 80 at
    // 0 again. Both loops overrun by 40 so dots cut by the right and bottom edges are still drawn.
    for (int y = 0; y < h + 40; y += 40)
        for (int x = (y / 40) % 2 * 20; x < w + 40; x += 40) {
            ellipse(cr, x, y, 6, 6);
            fill(cr, hex(0xffffff, 0.3));
        }
}

void drawMenuBackground(cairo_t* cr, double w, double h)
{
    drawSky(cr, w, h, hex(0x6ac0ff), hex(0xe8f8ff));
    for (int i = 0; i < 6; ++i) { // a rainbow behind the farm
        const uint32_t bands[6] = {0xff5a5a, 0xffa03a, 0xffe04a, 0x5ad05a, 0x4aa0ff, 0xa06ae0};
        // With y pointing down, the angles from pi to 2 pi trace the upper half circle. Radii
        // shrink by 9, the same as the line width, so the bands touch without overlapping. At w =
        // 320 they run from 224 to 179, beyond the half width of 160, so the ends fall outside the
        // picture.
        cairo_arc(cr, w / 2, h * 0.62, w * 0.7 - i * 9, M_PI, 2 * M_PI);
        stroke(cr, hex(bands[i], 0.45), 9);
    }
    drawCloud(cr, w * 0.2, h * 0.18, 90);
    drawCloud(cr, w * 0.8, h * 0.28, 70);
    drawHills(cr, w, h * 0.62, h, 16, 1, hex(0x9ad87a));
    drawHouse(cr, w * 0.75, h * 0.66, 90, hex(0xe04a3a));
    drawTree(cr, w * 0.15, h * 0.7, 80, hex(0x4aa83a));
    drawHills(cr, w, h * 0.78, h, 8, 3, hex(0x6ab84a));
    for (int i = 0; i < 4; ++i) {
        PigLook look;
        const uint32_t skins[4] = {0xffa0c4, 0x74c8ff, 0xffd54a, 0x86d95a};
        look.skin = hex(skins[i]);
        // Save and restore confine the shift and scale to one face; without them the offsets would
        // add up and each pig would be half the size of the one before. Translating before scaling
        // keeps the positions in picture units.
        cairo_save(cr);
        cairo_translate(cr, 30 + i * 70, h * 0.84 + (i % 2) * 12);
        cairo_scale(cr, 0.5, 0.5);
        drawPigFace(cr, look);
        cairo_restore(cr);
    }
}

// The world map is 4 x 2 tiles of 320 x 440: at the smallest zoom (0.65) it still covers a 320 x 568 screen.
constexpr int kWorldMapHeight = 880;

// Paints the entire 1280 x 880 map whatever view is passed in; the caller's translation decides
// which part shows. Each tile repeats the whole drawing, so the result must not depend on the
// view, or coasts, waves and trees would break at the tile seams.
void drawWorldMap(cairo_t* cr, double vx, double vy, double vw, double vh)
{
    // The lands keep their places above the map's bottom edge (the world icons stand on them); the room above them
    // is the north, so the map stays taller than a 2:3 screen even when zoomed out.
    const double W = 1280, H = kWorldMapHeight, north = kWorldMapHeight - 640;
    (void)vx, (void)vy, (void)vw, (void)vh;
    cairo_rectangle(cr, 0, 0, W, H);
    fillRadial(cr, W * 0.5, H * 0.5, W * 0.7, hex(0x6ac8f8), hex(0x2a7ad0));
    cairo_new_path(cr);
    // A constant seed gives each tile the same waves, trees and clouds. Making it depend on row or
    // column would stop them matching across seams.
    Random r(seedOf("worldmap"));
    for (int i = 0; i < 80; ++i) {
        double x = r.range(0, W), y = r.range(0, H);
        cairo_move_to(cr, x, y);
        cairo_rel_curve_to(cr, 6, -4, 12, 4, 18, 0);
        stroke(cr, hex(0xffffff, 0.35), 2);
    }
    // Takes the corner points of a coast in order and closes the shape itself. The list must not
    // be empty, because the point count is used as a modulus.
    auto land = [&](std::initializer_list<std::pair<double, double>> list, Rgb colour) {
        // Round the coast: a curve through the midpoints, bending at each listed point.
        std::vector<std::pair<double, double>> pts(list);
        size_t n = pts.size();
        auto mid = [&](size_t i) {
            const auto& a = pts[i % n];
            const auto& b = pts[(i + 1) % n];
            return std::make_pair((a.first + b.first) / 2, (a.second + b.second) / 2);
        };
        // Starts midway between the last and first points. The final pass of the loop ends on that
        // same midpoint, so the outline closes smoothly.
        auto start = mid(n - 1);
        cairo_move_to(cr, start.first, start.second);
        for (size_t i = 0; i < n; ++i) {
            auto [px, py] = pts[i];
            auto [qx, qy] = mid(i);
            double x0, y0;
            cairo_get_current_point(cr, &x0, &y0);
            // Cairo has cubic curves only, so the quadratic one bending at (px, py) is converted:
            // both control points lie two thirds of the way from an end to that point. With ends
            // at 0 and 60 and the bend at 30, they land on 20 and 40.
            cairo_curve_to(cr, x0 + (px - x0) * 2 / 3, y0 + (py - y0) * 2 / 3, qx + (px - qx) * 2 / 3,
                           qy + (py - qy) * 2 / 3, qx, qy);
        }
        cairo_close_path(cr);
        // The sand is stroked 12 wide, centred on the coast, and the land fill then covers its
        // inner half, leaving a 6-unit beach outside. Filling first would put sand over the land.
        setColor(cr, hex(0xf0e0b0));
        cairo_set_line_width(cr, 12);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        fillVertical(cr, 0, H, tone(colour, 0.2), tone(colour, -0.15));
        strokeKeep(cr, tone(colour, -0.5), 2);
        cairo_new_path(cr);
    };
    // Moves the origin down by 240, so y = 640 is the bottom edge and y = -240 the top; land
    // coordinates above the old origin are negative. The shift stays in force for everything drawn
    // below.
    cairo_translate(cr, 0, north);
    // Asia: a wide continent on the left reaching far north; Japan: a chain of islands to its right.
    land({{0, -north + 40},
          {200, -north + 10},
          {420, -north + 70},
          {540, -150},
          {600, -40},
          {560, 70},
          {640, 160},
          {620, 260},
          {560, 330},
          {600, 420},
          {520, 520},
          {400, 560},
          {300, 520},
          {200, 600},
          {0, 620}},
         hex(0x9ad06a));
    // A sandy region laid over the continent, so it has to come after it. The tree loop below
    // keeps clear of its bounding box.
    land({{380, 300}, {480, 280}, {540, 360}, {500, 460}, {400, 500}, {340, 420}}, hex(0xe8c878));
    land({{800, 120}, {850, 100}, {870, 150}, {840, 190}, {800, 170}}, hex(0x8ad06a));
    land({{760, 200}, {830, 190}, {850, 240}, {790, 330}, {700, 380}, {660, 350}, {720, 260}}, hex(0x8ad06a));
    land({{640, 380}, {690, 390}, {670, 440}, {620, 430}}, hex(0x8ad06a));
    land({{860, -120}, {900, -140}, {920, -60}, {880, 20}, {850, -40}}, hex(0x8ad06a));
    drawMountain(cr, 770, 265, 36, 50, hex(0x6a8ad0), true);
    for (int i = 0; i < 26; ++i) {
        double x = r.range(40, 520), y = r.range(-north + 90, 560);
        // These limits are the bounding box of the sandy region and must change along with its
        // points. A position inside is dropped, not drawn again, so fewer than 26 trees may
        // appear.
        if (!(x > 340 && x < 540 && y > 280 && y < 500))
            drawTree(cr, x, y, 30, hex(0x3a9a3a));
    }
    for (int i = 0; i < 5; ++i)
        drawCloud(cr, r.range(0, W), r.range(-north, 640), 60);
}

} // namespace

// The names built here are the ones the pictures are registered under, so renaming one affects
// whoever looks it up. Callbacks capture their loop counters by value, so each keeps its own
// numbers after the loop has moved on.
void addScenePictures(Catalog& c)
{
    for (int area = 1; area <= 9; ++area)
        c.add(format("bg1_%d.png", area), 320, 568, kStandalone, [area](cairo_t* cr, double w, double h) {
            // The seed comes from the picture's own name, so areas differ from one another but
            // each repeats its layout from run to run.
            drawBackground(cr, w, h, kWorld1[area - 1], seedOf(format("bg1_%d", area)));
        });
    for (int area = 1; area <= 5; ++area)
        c.add(format("bg2_%d.png", area), 320, 568, kStandalone, [area](cairo_t* cr, double w, double h) {
            drawBackground(cr, w, h, kWorld2[area - 1], seedOf(format("bg2_%d", area)));
        });
    c.add("bg_tokoton.png", 320, 568, kStandalone,
          [](cairo_t* cr, double w, double h) { drawPattern(cr, w, h, hex(0xff8ab0), hex(0xffffff), true); });
    c.add("bg_daily.png", 320, 568, kStandalone, [](cairo_t* cr, double w, double h) {
        // Shares the first area's theme, but its own seed rearranges hills and clouds, and a 20%
        // pale yellow wash over the finished picture sets it apart.
        drawBackground(cr, w, h, kWorld1[0], seedOf("bg_daily"));
        cairo_rectangle(cr, 0, 0, w, h);
        fill(cr, hex(0xfff0a0, 0.2));
    });
    c.add("menu_background.png", 320, 568, kStandalone, drawMenuBackground);
    // Registers 32 tiles, 4 rows by 4 columns for both worlds, with rows and columns counted from
    // 1.
    for (int world = 1; world <= 2; ++world)
        for (int row = 1; row <= 4; ++row)
            for (int col = 1; col <= 4; ++col)
                c.add(format("map_%d_%d_%d.png", world, row, col), 320, 320, kStandalone,
                      [world, row, col](cairo_t* cr, double w, double h) {
                          drawStoryMapTile(cr, world, row, col, w, h);
                      });
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 4; ++col)
            c.add(format("map_world_%d_%d.png", row, col), 320, kWorldMapHeight / 2, kStandalone,
                  [row, col](cairo_t* cr, double w, double h) {
                      // Rows and columns count from 1, so row 2, column 3 starts at (640, 440).
                      // Translating by the negative offset brings that corner of the map to the
                      // tile's origin, and the rest falls outside the picture.
                      double x = (col - 1) * w, y = (row - 1) * h;
                      cairo_translate(cr, -x, -y);
                      drawWorldMap(cr, x, y, w, h);
                  });
}

} // namespace assetgen
