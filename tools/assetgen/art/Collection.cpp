// Collection pictures: the 41 clear items (keepsakes and costumed pigs, each drawn as its name says) and the 14 limited
// pigs of the areas.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/art/Pig.h"

#include <cmath>

namespace assetgen {

namespace {

// Draws the collection's pictures with cairo and registers them in the Catalog under the two plist
// names below. addCollectionPictures picks a drawing for each number: drawKeepsake for an object,
// or drawDressedPig with drawProp for a pig whose look comes from a Costume row. The drawings
// share coordinates of roughly 0 to 100, and boxed adapts them to the picture size. They also
// share the context's current path, so a shape is built, painted and dropped before the next one
// starts. Later shapes cover earlier ones, which makes the order of the calls part of the picture.
const char* kClear = "clear_items.plist";
const char* kSpecial = "sp_items.plist";

// Paints the current path with a vertical gradient of two tones of c and a darker outline, then
// drops it. The caller must build the path first and build it again if it is needed afterwards. y0
// and y1 are the gradient's ends in path coordinates, so callers pass roughly the shape's top and
// bottom: an ellipse at y 40 with radius 30 goes with 10 and 70.
void shade(cairo_t* cr, double y0, double y1, Rgb c)
{
    // The path has to survive the gradient fill because the outline below strokes the same shape;
    // only the last line clears it, so the next shape does not inherit this outline.
    fillVertical(cr, y0, y1, tone(c, 0.4), tone(c, -0.2));
    strokeKeep(cr, tone(c, -0.6), 3);
    cairo_new_path(cr);
}

// Lays a half-transparent white oval over whatever is already painted, so it must come after the
// surface it lights. s is the half-width and the height follows at 0.6 of it: s = 6 gives radii of
// 6 and 3.6.
void shine(cairo_t* cr, double x, double y, double s)
{
    ellipse(cr, x, y, s, s * 0.6);
    fill(cr, hex(0xffffff, 0.55));
}

// Lengths of the dash and the gap in drawing units. cairo_set_dash takes the element count
// separately, so the 2 passed with this array must change along with it.
const double kTicketDash[] = {3, 3};

// The keepsake of a clear item, drawn as what its name says; false for the numbers that are costumed pigs.
bool drawKeepsake(cairo_t* cr, int itemNo)
{
    // Painted before the switch so that the keepsake stands on top of its shadow. It is painted
    // for the default numbers as well, even though they return false.
    groundShadow(cr, 50, 92, 32, 5);
    switch (itemNo) {
    case 1: // a night-view postcard: the city's lights under the moon
        roundRect(cr, 10, 22, 80, 58, 5);
        shade(cr, 22, 80, hex(0xfff8e8));
        roundRect(cr, 15, 27, 70, 48, 3);
        fillVertical(cr, 27, 75, hex(0x1a2a6a), hex(0x3a4a9a));
        cairo_new_path(cr);
        ellipse(cr, 70, 38, 6, 6);
        fill(cr, hex(0xfff0a0));
        cairo_move_to(cr, 15, 75);
        // The roof heights come from arithmetic on x, so they are the same on each run. The
        // remainder is 0 to 18, which puts roofs between y 69 and y 51; x = 15 gives 105 % 19 = 10
        // and y = 59. The cast is needed because % does not accept a double.
        for (double x : {15, 22, 22, 30, 30, 36, 36, 44, 44, 52, 52, 60, 60, 68, 68, 76, 76, 85})
            cairo_line_to(cr, x, 75 - (static_cast<int>(x) * 7 % 19) - 6);
        cairo_line_to(cr, 85, 75);
        cairo_close_path(cr);
        fill(cr, hex(0x10183a));
        // Lit windows at a fixed pseudo-random height: i * 5 % 11 spreads them over y 60 to 70,
        // while x runs from 19 to 81.4 and so stays on the card, which spans 15 to 85.
        for (int i = 0; i < 14; ++i) {
            ellipse(cr, 19 + i * 4.8, 70 - (i * 5 % 11), 1.3, 1.3);
            fill(cr, hex(0xffe060));
        }
        return true;
    case 3: // a scallop shell
        cairo_move_to(cr, 50, 84);
        cairo_curve_to(cr, 10, 70, 8, 30, 50, 22);
        cairo_curve_to(cr, 92, 30, 90, 70, 50, 84);
        cairo_close_path(cr);
        shade(cr, 22, 84, hex(0xffa070));
        // The ribs fan out from the hinge, and the outer ones stop lower to follow the rounded
        // rim: the middle rib ends at (50, 28), the outermost pair at (17, 40) and (83, 40).
        for (int i = -3; i <= 3; ++i) {
            cairo_move_to(cr, 50, 82);
            cairo_line_to(cr, 50 + i * 11, 28 + std::abs(i) * 4);
        }
        // The ribs are stroked together as one path. The colour is translucent, so stroking them
        // singly would build up a darker patch where they meet at the hinge.
        stroke(cr, hex(0xc05a30, 0.7), 2);
        roundRect(cr, 40, 80, 20, 10, 3);
        shade(cr, 80, 90, hex(0xffa070));
        return true;
    case 4: // a kanto pole hung with rows of small lanterns
        cairo_move_to(cr, 50, 6);
        cairo_line_to(cr, 50, 90);
        stroke(cr, hex(0x8a5a2a), 4);
        for (int row = 0; row < 4; ++row) {
            // Row r carries r + 1 lanterns on each side of the pole, and i == 0 is skipped because
            // the pole is there. The bottom row runs from x = 14 to x = 86 in steps of 9.
            for (int i = -row - 1; i <= row + 1; i += 1) {
                if (i == 0)
                    continue;
                ellipse(cr, 50 + i * 9, 18 + row * 18, 4, 6);
                shade(cr, 12 + row * 18, 24 + row * 18, hex(0xff7a2a));
            }
            // The bar lies one unit above the lantern tops and reaches the outer edge of the last
            // lantern: 9 per lantern plus its radius of 4. For row 0 that is x from 37 to 63.
            cairo_move_to(cr, 50 - (row + 1) * 9 - 4, 11 + row * 18);
            cairo_line_to(cr, 50 + (row + 1) * 9 + 4, 11 + row * 18);
            stroke(cr, hex(0x8a5a2a), 2);
        }
        return true;
    case 6: // a model of the red and white tower
        cairo_move_to(cr, 50, 6);
        cairo_line_to(cr, 76, 88);
        cairo_line_to(cr, 24, 88);
        cairo_close_path(cr);
        shade(cr, 6, 88, hex(0xff5a3a));
        for (double y : {34.0, 60.0}) {
            // Half-width of the tower at height y, by similar triangles: the apex is at y = 6, and
            // the sides spread 26 units over the 82 down to the base. At y = 34 this gives about
            // 8.9, and the deck then sticks out 4 more on each side.
            double half = (y - 6) * 26 / 82;
            roundRect(cr, 50 - half - 4, y - 4, 2 * half + 8, 8, 2);
            shade(cr, y - 4, y + 4, hex(0xffffff));
        }
        for (int i = 0; i < 6; ++i) {
            double y = 14 + i * 13;
            // Same slope formula as for the decks. The crossing braces use the width at their
            // upper end for both ends, so at y = 14 they run about 2.5 units to either side of the
            // centre.
            double half = (y - 6) * 26 / 82;
            cairo_move_to(cr, 50 - half, y);
            cairo_line_to(cr, 50 + half, y + 13);
            cairo_move_to(cr, 50 + half, y);
            cairo_line_to(cr, 50 - half, y + 13);
        }
        stroke(cr, hex(0xffffff, 0.7), 1.2);
        return true;
    case 8: // a roller coaster ticket
        roundRect(cr, 8, 30, 84, 44, 6);
        shade(cr, 30, 74, hex(0xffd84a));
        cairo_move_to(cr, 66, 32);
        cairo_line_to(cr, 66, 72);
        cairo_set_dash(cr, kTicketDash, 2, 0);
        stroke(cr, hex(0xa07020), 1.5);
        // The dash pattern is state of the context, not of the path. Without this reset the route
        // drawn next, and later strokes on this context, would come out dashed.
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_move_to(cr, 14, 64);
        cairo_curve_to(cr, 24, 64, 26, 38, 36, 40);
        cairo_curve_to(cr, 46, 42, 38, 60, 30, 54);
        cairo_curve_to(cr, 24, 48, 44, 36, 60, 62);
        stroke(cr, hex(0xe03a5a), 3);
        star(cr, 79, 52, 8, 3.5, 5);
        fill(cr, hex(0xe03a5a));
        return true;
    case 9: // a model of a steep thatched farmhouse
        roundRect(cr, 22, 56, 56, 32, 2);
        shade(cr, 56, 88, hex(0xd8b088));
        cairo_move_to(cr, 50, 8);
        cairo_line_to(cr, 86, 62);
        cairo_line_to(cr, 14, 62);
        cairo_close_path(cr);
        shade(cr, 8, 62, hex(0xb08a4a));
        // Thatch lines widen by 7 a side for every 11 down, slightly less than the roof's own
        // slope of 36 over 54, so they end just inside its edges: at y = 52 the line reaches 28
        // and the roof about 29.
        for (int i = 1; i < 5; ++i) {
            cairo_move_to(cr, 50 - i * 7, 8 + i * 11);
            cairo_line_to(cr, 50 + i * 7, 8 + i * 11);
        }
        stroke(cr, hex(0x7a5a2a, 0.6), 1.5);
        roundRect(cr, 30, 66, 10, 10, 1);
        roundRect(cr, 60, 66, 10, 10, 1);
        fill(cr, hex(0xffe8a0));
        roundRect(cr, 44, 70, 12, 18, 1);
        fill(cr, hex(0x6a4a2a));
        return true;
    case 11: // snow-wall rock candy: two white walls of sugar with the road between
        for (double x : {16.0, 58.0}) {
            roundRect(cr, x, 22, 26, 66, 4);
            shade(cr, 22, 88, hex(0xf4fbff));
        }
        // The road fills exactly the gap between the walls, which cover x 16 to 42 and 58 to 84.
        // Moving a wall means changing this rectangle too.
        cairo_rectangle(cr, 42, 60, 16, 28);
        fill(cr, hex(0x7a8aa0));
        // The multipliers with % scatter the sparkles without random numbers, so the picture can
        // be reproduced. x stays within 20 to 79 and y within 30 to 79; i = 1 lands at (57, 53).
        for (int i = 0; i < 8; ++i) {
            star(cr, 20 + (i * 37 % 60), 30 + (i * 23 % 50), 3, 1.2, 4);
            fill(cr, hex(0x8ad0ff));
        }
        return true;
    case 12: // a bell under a red torii gate
        roundRect(cr, 8, 14, 84, 9, 3);
        shade(cr, 14, 23, hex(0xe83a2a));
        roundRect(cr, 16, 30, 68, 6, 2);
        shade(cr, 30, 36, hex(0xe83a2a));
        for (double x : {22.0, 72.0}) {
            // The posts come after both beams and so pass in front of them. The bell's cord starts
            // at y = 36, the underside of the lower beam.
            roundRect(cr, x, 20, 7, 70, 2);
            shade(cr, 20, 90, hex(0xe83a2a));
        }
        cairo_move_to(cr, 50, 36);
        cairo_line_to(cr, 50, 50);
        stroke(cr, hex(0xa0302a), 2);
        cairo_move_to(cr, 38, 72);
        cairo_curve_to(cr, 38, 46, 62, 46, 62, 72);
        cairo_close_path(cr);
        shade(cr, 48, 72, hex(0xffc928));
        ellipse(cr, 50, 74, 4, 3);
        fill(cr, hex(0xa07a10));
        return true;
    case 14: // a folding fan painted with the pine-topped sandbar
        // With y pointing down, angles from pi to 2 pi form the upper half circle: i = 0 points
        // left to (8, 84), i = 4 up to (50, 42) and i = 8 right to (92, 84). The painted leaf goes
        // on afterwards and covers the ribs beyond radius 14, leaving them bare near the pivot.
        for (int i = 0; i <= 8; ++i) {
            double a = M_PI + i * M_PI / 8;
            cairo_move_to(cr, 50, 84);
            cairo_line_to(cr, 50 + std::cos(a) * 42, 84 + std::sin(a) * 42);
        }
        stroke(cr, hex(0x8a5a2a), 2);
        cairo_move_to(cr, 50 - 42, 84);
        cairo_arc(cr, 50, 84, 42, M_PI, 2 * M_PI);
        // The inner arc has to run backwards, from right to left, so that the outline becomes a
        // band between radius 14 and radius 42. A forward arc here would start at the wrong end
        // and cross the shape.
        cairo_arc_negative(cr, 50, 84, 14, 2 * M_PI, M_PI);
        cairo_close_path(cr);
        shade(cr, 42, 84, hex(0xbfe6ff));
        cairo_move_to(cr, 20, 66);
        cairo_curve_to(cr, 40, 58, 60, 62, 82, 56);
        stroke(cr, hex(0xd8c08a), 4);
        // The trees climb 1.2 units per step to keep to the sandbar, which itself rises towards
        // the right.
        for (int i = 0; i < 5; ++i) {
            ellipse(cr, 26 + i * 12, 60 - i * 1.2, 4, 3);
            fill(cr, hex(0x3a8a3a));
        }
        ellipse(cr, 50, 84, 3, 3);
        fill(cr, hex(0x8a5a2a));
        return true;
    case 15: // a red charm pouch tied with its cord, a heart on the front
        cairo_move_to(cr, 28, 88);
        cairo_line_to(cr, 28, 36);
        cairo_curve_to(cr, 28, 22, 72, 22, 72, 36);
        cairo_line_to(cr, 72, 88);
        cairo_close_path(cr);
        shade(cr, 24, 88, hex(0xf04a6a));
        heart(cr, 50, 58, 18);
        fill(cr, hex(0xffe0ea));
        // The cord loop follows the pouch so that it shows in front, and the knot goes on last to
        // hide where the loop meets the cloth.
        cairo_move_to(cr, 40, 30);
        cairo_curve_to(cr, 44, 10, 56, 10, 60, 30);
        stroke(cr, hex(0xffc928), 3);
        ellipse(cr, 50, 30, 5, 4);
        fill(cr, hex(0xffc928));
        return true;
    case 16: // a bun baked in the shape of a maple leaf
        cairo_move_to(cr, 50, 10);
        // Vertices sit 36 degrees apart and alternate between tips at radius 40 (even i) and
        // notches at radius 20 (odd i), giving five points. i = 1 is the notch near (61.8, 35.8)
        // and i = 2 the tip near (88, 39.6).
        for (int i = 1; i <= 10; ++i) {
            double a = -M_PI / 2 + i * 2 * M_PI / 10;
            double r = i % 2 ? 20 : 40;
            cairo_line_to(cr, 50 + std::cos(a) * r, 52 + std::sin(a) * r);
        }
        cairo_close_path(cr);
        shade(cr, 12, 92, hex(0xd88a3a));
        cairo_move_to(cr, 50, 52);
        cairo_line_to(cr, 50, 90);
        stroke(cr, hex(0x8a4a1a), 3);
        shine(cr, 40, 36, 6);
        return true;
    case 18: // a swirl lollipop
        cairo_move_to(cr, 50, 56);
        cairo_line_to(cr, 50, 92);
        stroke(cr, hex(0xf4f4f4), 5);
        ellipse(cr, 50, 40, 30, 30);
        shade(cr, 10, 70, hex(0xffffff));
        // Angle and radius grow together, which draws a spiral with evenly spaced arms. The last
        // step reaches 19.6 radians, a little over three turns, at radius 28.5, so the line's
        // centre stays inside the disc of radius 30. Neighbouring arms are about 9 units apart,
        // leaving white between the 4-wide pink ones.
        for (int i = 0; i < 90; ++i) {
            double a = i * 0.22;
            double r = i * 0.32;
            if (i == 0)
                cairo_move_to(cr, 50, 40);
            cairo_line_to(cr, 50 + std::cos(a) * r, 40 + std::sin(a) * r);
        }
        stroke(cr, hex(0xff4a8a), 4);
        return true;
    case 20: // a wooden votive plaque on its cord
        cairo_move_to(cr, 14, 42);
        cairo_line_to(cr, 50, 20);
        cairo_line_to(cr, 86, 42);
        cairo_line_to(cr, 86, 84);
        cairo_line_to(cr, 14, 84);
        cairo_close_path(cr);
        shade(cr, 20, 84, hex(0xe0b070));
        cairo_move_to(cr, 34, 32);
        cairo_curve_to(cr, 40, 10, 60, 10, 66, 32);
        stroke(cr, hex(0xe03a2a), 2.5);
        ellipse(cr, 50, 60, 14, 14);
        shade(cr, 46, 74, hex(0xffc928));
        cairo_move_to(cr, 42, 60);
        cairo_line_to(cr, 58, 60);
        cairo_move_to(cr, 50, 52);
        cairo_line_to(cr, 50, 68);
        stroke(cr, hex(0xa07a10), 2.5);
        return true;
    case 22: // a slice of castella: yellow sponge, brown top and foot
        cairo_move_to(cr, 14, 44);
        cairo_line_to(cr, 70, 30);
        cairo_line_to(cr, 88, 40);
        cairo_line_to(cr, 88, 76);
        cairo_line_to(cr, 32, 90);
        cairo_line_to(cr, 14, 80);
        cairo_close_path(cr);
        shade(cr, 30, 90, hex(0xffd860));
        // The whole block is painted as sponge first; the brown top then covers its upper face,
        // and the foot is only a thick stroke along the two lower edges. Corners are repeated
        // between the three paths and must be moved together.
        cairo_move_to(cr, 14, 44);
        cairo_line_to(cr, 70, 30);
        cairo_line_to(cr, 88, 40);
        cairo_line_to(cr, 32, 54);
        cairo_close_path(cr);
        shade(cr, 30, 54, hex(0x9a5a2a));
        cairo_move_to(cr, 14, 80);
        cairo_line_to(cr, 32, 90);
        cairo_line_to(cr, 88, 76);
        stroke(cr, hex(0x9a5a2a), 4);
        return true;
    case 23: // an hourglass of grey volcanic ash
        for (double y : {12.0, 82.0}) {
            roundRect(cr, 22, y, 56, 7, 2);
            shade(cr, y, y + 7, hex(0xa06a3a));
        }
        cairo_move_to(cr, 28, 19);
        cairo_line_to(cr, 72, 19);
        cairo_line_to(cr, 52, 50);
        cairo_line_to(cr, 72, 82);
        cairo_line_to(cr, 28, 82);
        cairo_line_to(cr, 48, 50);
        cairo_close_path(cr);
        fill(cr, hex(0xe8f6ff, 0.8));
        // Upper sand and lower heap are two closed triangles in one path, so one fill paints both.
        // They go on after the translucent glass, whose ends at y 19 and 82 meet the two wooden
        // plates.
        cairo_move_to(cr, 36, 30);
        cairo_line_to(cr, 64, 30);
        cairo_line_to(cr, 50, 48);
        cairo_close_path(cr);
        cairo_move_to(cr, 32, 82);
        cairo_line_to(cr, 50, 64);
        cairo_line_to(cr, 68, 82);
        cairo_close_path(cr);
        fill(cr, hex(0x6a6a72));
        return true;
    case 25: // a little bottle of star sand with its cork
        roundRect(cr, 30, 34, 40, 54, 10);
        fill(cr, hex(0xe0f6ff, 0.85));
        roundRect(cr, 30, 64, 40, 24, 10);
        fill(cr, hex(0xffe8c0));
        // i % 3 picks the column and i / 3 the row, for stars at x 36, 50 and 64 on y 70 and 80,
        // all within the sand that starts at y 64.
        for (int i = 0; i < 6; ++i) {
            star(cr, 36 + (i % 3) * 14, 70 + (i / 3) * 10, 4, 1.8, 5);
            fill(cr, hex(0xffb060));
        }
        // The bottle is built a second time because the fill used up its path. Its outline waits
        // until the sand and stars are in, otherwise they would cover it; the cork then hides the
        // top edge.
        roundRect(cr, 30, 34, 40, 54, 10);
        strokeKeep(cr, hex(0x7aa0c0), 2.5);
        cairo_new_path(cr);
        roundRect(cr, 40, 18, 20, 18, 3);
        shade(cr, 18, 36, hex(0xc08a5a));
        return true;
    case 27: // a glass wind chime under a little gate-tower roof
        cairo_move_to(cr, 20, 26);
        cairo_line_to(cr, 50, 8);
        cairo_line_to(cr, 80, 26);
        cairo_close_path(cr);
        shade(cr, 8, 26, hex(0x3a6a9a));
        cairo_move_to(cr, 34, 58);
        cairo_curve_to(cr, 34, 28, 66, 28, 66, 58);
        cairo_close_path(cr);
        fill(cr, hex(0xd8f0ff, 0.85));
        // Built again for the outline and this time left open, so that no line is drawn across the
        // mouth of the bell. The version above was closed for its fill.
        cairo_move_to(cr, 34, 58);
        cairo_curve_to(cr, 34, 28, 66, 28, 66, 58);
        stroke(cr, hex(0x5a8ab0), 2);
        cairo_move_to(cr, 50, 44);
        cairo_line_to(cr, 50, 66);
        stroke(cr, hex(0x8a5a2a), 1.5);
        roundRect(cr, 43, 66, 14, 22, 2);
        shade(cr, 66, 88, hex(0xff8ab0));
        return true;
    case 29: // a round fan with a pavilion on it
        cairo_move_to(cr, 50, 70);
        cairo_line_to(cr, 50, 94);
        stroke(cr, hex(0x8a5a2a), 5);
        ellipse(cr, 50, 40, 34, 32);
        shade(cr, 8, 72, hex(0xfff4d8));
        cairo_move_to(cr, 32, 44);
        cairo_line_to(cr, 50, 32);
        cairo_line_to(cr, 68, 44);
        cairo_close_path(cr);
        fill(cr, hex(0xc0302a));
        cairo_rectangle(cr, 38, 44, 24, 14);
        fill(cr, hex(0xd8a060));
        cairo_move_to(cr, 22, 60);
        cairo_curve_to(cr, 40, 54, 60, 66, 78, 58);
        stroke(cr, hex(0x5ab0e0), 3);
        return true;
    case 30: // an oil-paper umbrella, open
        cairo_move_to(cr, 50, 36);
        cairo_line_to(cr, 50, 90);
        cairo_curve_to(cr, 50, 96, 60, 96, 60, 88);
        stroke(cr, hex(0x8a5a2a), 3.5);
        cairo_move_to(cr, 8, 46);
        cairo_curve_to(cr, 14, 10, 86, 10, 92, 46);
        cairo_close_path(cr);
        shade(cr, 14, 46, hex(0xe84a3a));
        // Ribs spread from the crown to the hem at even steps of 84 / 6 = 14 units, at x 22, 36,
        // 50, 64 and 78. The hem's own ends at 8 and 92 are left to the canopy outline.
        for (int i = 1; i < 6; ++i) {
            cairo_move_to(cr, 50, 18);
            cairo_line_to(cr, 8 + i * 84.0 / 6, 46);
        }
        stroke(cr, hex(0xffd0a0, 0.8), 1.5);
        ellipse(cr, 50, 17, 4, 4);
        fill(cr, hex(0x8a5a2a));
        return true;
    case 32: // a rock with its pine over a sea of clouds
        cairo_move_to(cr, 30, 80);
        cairo_curve_to(cr, 24, 50, 40, 24, 54, 28);
        cairo_curve_to(cr, 70, 32, 76, 60, 70, 80);
        cairo_close_path(cr);
        shade(cr, 24, 80, hex(0x9a9088));
        cairo_move_to(cr, 54, 30);
        cairo_line_to(cr, 58, 16);
        stroke(cr, hex(0x6a4a2a), 3);
        ellipse(cr, 60, 14, 14, 5);
        fill(cr, hex(0x3a8a3a));
        // The clouds come after the rock to hide its foot. Odd ones sit 4 units higher, which
        // breaks up the row; one gradient from 70 to 90 serves both heights.
        for (int i = 0; i < 5; ++i) {
            ellipse(cr, 14 + i * 18, 80 - (i % 2) * 4, 14, 9);
            shade(cr, 70, 90, hex(0xf4f8ff));
        }
        return true;
    case 34: // a hand drum: skin on top, a carved body and cords
        ellipse(cr, 50, 26, 30, 9);
        shade(cr, 17, 35, hex(0xf8e8c8));
        // The body starts at y = 26, the centre line of the skin's ellipse, and is painted over
        // it. Only the far half of the skin stays visible, which makes the drum look as if seen
        // slightly from above.
        cairo_move_to(cr, 20, 26);
        cairo_curve_to(cr, 22, 54, 40, 56, 40, 64);
        cairo_line_to(cr, 36, 88);
        cairo_line_to(cr, 64, 88);
        cairo_line_to(cr, 60, 64);
        cairo_curve_to(cr, 60, 56, 78, 54, 80, 26);
        cairo_close_path(cr);
        shade(cr, 26, 88, hex(0xa8522a));
        for (int i = 0; i < 6; ++i) {
            cairo_move_to(cr, 24 + i * 10.4, 32);
            cairo_line_to(cr, 30 + i * 8, 56);
        }
        stroke(cr, hex(0xffe8a0), 1.5);
        return true;
    case 35: // a string of red chillies for the hot pot
        cairo_move_to(cr, 50, 6);
        cairo_line_to(cr, 50, 90);
        stroke(cr, hex(0xc8a050), 2);
        for (int i = 0; i < 6; ++i) {
            double y = 16 + i * 13;
            // The sign mirrors the x offsets, so one curve serves both sides of the string. i = 0
            // hangs to the left with its tip at (18, 28), i = 1 to the right with its tip at (82,
            // 41).
            double side = i % 2 ? 1 : -1;
            cairo_move_to(cr, 50, y);
            cairo_curve_to(cr, 50 + side * 10, y - 4, 50 + side * 28, y + 2, 50 + side * 32, y + 12);
            cairo_curve_to(cr, 50 + side * 20, y + 8, 50 + side * 8, y + 8, 50, y);
            cairo_close_path(cr);
            shade(cr, y - 4, y + 12, hex(0xe8281a));
            ellipse(cr, 50 + side * 2, y, 3, 2);
            fill(cr, hex(0x4ab040));
        }
        return true;
    case 37: // a tin of black tea
        roundRect(cr, 26, 26, 48, 62, 4);
        shade(cr, 26, 88, hex(0xc83a3a));
        ellipse(cr, 50, 24, 25, 7);
        shade(cr, 17, 31, hex(0xe8c070));
        roundRect(cr, 32, 44, 36, 28, 4);
        fill(cr, hex(0xfff4d8));
        cairo_move_to(cr, 42, 52);
        cairo_curve_to(cr, 42, 66, 58, 66, 58, 52);
        cairo_close_path(cr);
        fill(cr, hex(0x8a4a2a));
        ellipse(cr, 50, 52, 8, 2);
        fill(cr, hex(0xc8702a));
        return true;
    case 38: // prayer flags on their line
        cairo_move_to(cr, 6, 26);
        cairo_curve_to(cr, 30, 46, 70, 46, 94, 26);
        stroke(cr, hex(0x8a5a2a), 2);
        {
            // The array lives in its own braces because C++ does not allow a jump to a later case
            // label past an initialised variable that is still in scope.
            const uint32_t colours[5] = {0x3a7ae0, 0xffffff, 0xe03a2a, 0x3ab04a, 0xffd02a};
            for (int i = 0; i < 5; ++i) {
                double x = 14 + i * 17;
                // Finds the height of the line at x by approximating its curve with half a sine
                // wave. The curve drops 15 units to y = 41 in the middle, so the wave has height
                // 15 over the 88 units from x = 6. The flag at x = 14 hangs from about 30.2 and
                // the one at x = 48 from about 41. A change to the line's curve must be repeated
                // here.
                double y = 26 + std::sin((x - 6) / 88 * M_PI) * 15;
                roundRect(cr, x - 7, y, 14, 20, 1);
                shade(cr, y, y + 20, hex(colours[i]));
            }
        }
        return true;
    case 40: // a conical hat striped like terraced fields
        cairo_move_to(cr, 50, 14);
        cairo_line_to(cr, 92, 70);
        cairo_curve_to(cr, 70, 80, 30, 80, 8, 70);
        cairo_close_path(cr);
        shade(cr, 14, 78, hex(0xe8cc80));
        for (int i = 1; i < 5; ++i) {
            double y = 14 + i * 12;
            // Half-width of the cone at y, from the edge that runs 42 across while going 56 down.
            // The stripe at y = 26 reaches 9 to each side and the one at y = 62 reaches 36, so the
            // ends lie on the outline.
            double half = (y - 14) * 42 / 56;
            cairo_move_to(cr, 50 - half, y);
            cairo_curve_to(cr, 50 - half / 2, y + 4, 50 + half / 2, y + 4, 50 + half, y);
            stroke(cr, hex(0x5aa03a), 3);
        }
        return true;
    default:
        cairo_new_path(cr);
        return false;
    }
}

// What the pig wears, painted inside its scaled frame by drawWear. That switch has no default, so
// a new value without a case there draws nothing.
enum class Wear {
    None,
    StrawHat,
    Crown,
    Bow,
    Beret,
    Headband,
    Flower,
    Glasses,
    Scarf,
    PartyHat,
    ChefHat,
    Leaf,
    Earmuffs,
    Towel,
    Topknot,
    PandaEars,
    ThaiCrown,
    Turban,
    Headscarf,
    StarCrown
};

// Draws over a finished face in the pig's own coordinates, which drawDressedPig has shrunk and
// shifted; negative y values can therefore still land inside the picture. c is the costume's
// colour, but the chef's hat, topknot, towel and panda ears use fixed colours, so changing c
// leaves them as they are.
void drawWear(cairo_t* cr, Wear wear, Rgb c)
{
    switch (wear) {
    case Wear::None:
        break;
    case Wear::StrawHat:
        ellipse(cr, 50, 24, 42, 9);
        shade(cr, 15, 33, hex(0xffe07a));
        cairo_move_to(cr, 32, 24);
        cairo_curve_to(cr, 32, 2, 68, 2, 68, 24);
        cairo_close_path(cr);
        shade(cr, 4, 24, hex(0xffe07a));
        cairo_rectangle(cr, 32, 17, 36, 5);
        fill(cr, c);
        break;
    case Wear::Crown:
    case Wear::StarCrown:
    case Wear::ThaiCrown:
        cairo_move_to(cr, 30, 26);
        if (wear == Wear::ThaiCrown) {
            cairo_line_to(cr, 40, 14);
            cairo_line_to(cr, 50, -4);
            cairo_line_to(cr, 60, 14);
            cairo_line_to(cr, 70, 26);
        } else {
            for (int i = 0; i < 5; ++i)
                cairo_line_to(cr, 30 + i * 10, i % 2 ? 14 : 2), cairo_line_to(cr, 35 + i * 10, 16);
            cairo_line_to(cr, 70, 26);
        }
        cairo_close_path(cr);
        shade(cr, 0, 26, hex(0xffc928));
        if (wear == Wear::StarCrown) {
            star(cr, 50, 14, 7, 3, 5);
            fill(cr, c);
        } else {
            ellipse(cr, 50, 20, 4, 4);
            fill(cr, c);
        }
        break;
    case Wear::Bow:
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, 70, 20);
            cairo_line_to(cr, 70 + side * 16, 10);
            cairo_line_to(cr, 70 + side * 16, 30);
            cairo_close_path(cr);
            shade(cr, 10, 30, c);
        }
        ellipse(cr, 70, 20, 5, 5);
        fill(cr, tone(c, -0.3));
        break;
    case Wear::Beret:
        ellipse(cr, 46, 18, 28, 12);
        shade(cr, 6, 30, c);
        cairo_move_to(cr, 46, 6);
        cairo_line_to(cr, 48, 0);
        stroke(cr, tone(c, -0.5), 3);
        break;
    case Wear::Headband:
    case Wear::Towel:
        roundRect(cr, 14, 24, 72, 10, 4);
        // Both kinds share the band, but the towel forces it white whatever c is. The towel then
        // gets a folded pad above the band, the headband a red disc at its middle.
        shade(cr, 24, 34, wear == Wear::Towel ? hex(0xffffff) : c);
        if (wear == Wear::Towel) {
            roundRect(cr, 34, 10, 32, 14, 5);
            shade(cr, 10, 24, hex(0xffffff));
        } else {
            ellipse(cr, 50, 29, 6, 6);
            fill(cr, hex(0xe02a2a));
        }
        break;
    case Wear::Flower:
    case Wear::Leaf:
        if (wear == Wear::Leaf) {
            cairo_move_to(cr, 66, 28);
            cairo_curve_to(cr, 64, 10, 80, 4, 90, 6);
            cairo_curve_to(cr, 90, 18, 82, 30, 66, 28);
            shade(cr, 4, 30, c);
        } else {
            // Petals of radius 6 sit 72 degrees apart on a circle of radius 7, so they overlap
            // around the yellow centre. They are collected into one path, which lets a single
            // gradient run over the whole blossom.
            for (int i = 0; i < 5; ++i) {
                double a = i * 2 * M_PI / 5;
                ellipse(cr, 74 + std::cos(a) * 7, 18 + std::sin(a) * 7, 6, 6);
            }
            shade(cr, 6, 30, c);
            ellipse(cr, 74, 18, 4, 4);
            fill(cr, hex(0xffe040));
        }
        break;
    case Wear::Glasses:
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, 50 + side * 15, 50, 11, 9);
            fill(cr, alpha(c, 0.35));
            ellipse(cr, 50 + side * 15, 50, 11, 9);
            stroke(cr, hex(0x2a2a2a), 3);
        }
        cairo_move_to(cr, 46, 48);
        cairo_line_to(cr, 54, 48);
        stroke(cr, hex(0x2a2a2a), 3);
        break;
    case Wear::Scarf:
        cairo_move_to(cr, 16, 84);
        cairo_curve_to(cr, 36, 96, 64, 96, 84, 84);
        stroke(cr, c, 9);
        roundRect(cr, 66, 86, 10, 14, 3);
        fill(cr, tone(c, -0.1));
        break;
    case Wear::PartyHat:
        cairo_move_to(cr, 34, 24);
        cairo_line_to(cr, 50, -6);
        cairo_line_to(cr, 66, 24);
        cairo_close_path(cr);
        shade(cr, -6, 24, c);
        ellipse(cr, 50, -4, 5, 5);
        fill(cr, hex(0xffe040));
        break;
    case Wear::ChefHat:
        for (double dx : {-12.0, 0.0, 12.0})
            ellipse(cr, 50 + dx, 8, 12, 11);
        shade(cr, -4, 20, hex(0xffffff));
        cairo_rectangle(cr, 34, 12, 32, 14);
        shade(cr, 12, 26, hex(0xffffff));
        break;
    case Wear::Earmuffs:
        // The angles from 1.1 pi to 1.9 pi pass over the top of the head because y points down.
        // cairo_arc draws a joining line from an existing current point, so this relies on the
        // path being empty on entry.
        cairo_arc(cr, 50, 40, 38, M_PI * 1.1, M_PI * 1.9);
        stroke(cr, tone(c, -0.3), 4);
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, 50 + side * 38, 44, 10, 11);
            shade(cr, 33, 55, c);
        }
        break;
    case Wear::Topknot:
        ellipse(cr, 50, 8, 6, 9);
        fill(cr, hex(0x2a2a2a));
        cairo_move_to(cr, 44, 16);
        cairo_line_to(cr, 56, 16);
        stroke(cr, hex(0x2a2a2a), 5);
        break;
    case Wear::PandaEars:
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, 50 + side * 30, 14, 12, 12);
            fill(cr, hex(0x2a2a2a));
            // The eye patches are painted over the finished face, so they are left slightly
            // transparent for it to show through; the ears above can be solid.
            ellipse(cr, 50 + side * 15, 50, 9, 8);
            fill(cr, hex(0x2a2a2a, 0.8));
        }
        break;
    case Wear::Turban:
        ellipse(cr, 50, 20, 32, 14);
        shade(cr, 6, 34, c);
        ellipse(cr, 50, 22, 6, 6);
        fill(cr, hex(0x3ac0e0));
        break;
    case Wear::Headscarf:
        cairo_move_to(cr, 12, 44);
        cairo_curve_to(cr, 12, 4, 88, 4, 88, 44);
        cairo_line_to(cr, 80, 36);
        cairo_curve_to(cr, 72, 20, 28, 20, 20, 36);
        cairo_close_path(cr);
        shade(cr, 8, 44, c);
        break;
    }
}

// Draws the face and its wear at 88 per cent size, leaving a margin for hats and props. A point p
// lands at 6 + 0.88 x and 8 + 0.88 y, so (50, 50) moves to (50, 52) and a hat tip at y = -6 to
// about 2.7.
void drawDressedPig(cairo_t* cr, uint32_t skin, Wear wear, Rgb colour)
{
    PigLook look;
    look.skin = hex(skin);
    look.mood = PigMood::Happy;
    // The shift and scale must not leak out. Callers paint the prop after this function in the
    // unscaled frame, and without the save and restore it would be shrunk and moved as well.
    cairo_save(cr);
    cairo_translate(cr, 6, 8);
    cairo_scale(cr, 0.88, 0.88);
    drawPigFace(cr, look);
    drawWear(cr, wear, colour);
    cairo_restore(cr);
}

// What a costumed clear-item pig holds or wears besides its hat, drawn over the pig.
enum class Prop {
    None,
    Skis,
    SnowCap,
    Controller,
    Pickaxe,
    Sword,
    CaveHelmet,
    FishingRod,
    CastleRoof,
    DivingMask,
    Sanshin,
    IceLantern,
    Steamer,
    ConicalHat,
    Suitcase,
    FoxEars,
    AppleStem,
    CatEars,
    FujiHat,
    Takoyaki,
    Peach,
    Mane,
    OperaPaint,
    LionHead,
    HalfMask,
    CurryBowl,
    DurianHat
};

// One pig's look, used by two tables. The clear items are searched by itemNo, so their rows may
// stand in any order; the limited pigs are taken by position, so their rows must stay in number
// order.
struct Costume {
    int itemNo;
    uint32_t skin;
    Wear wear;
    // Passed to both drawWear and drawProp, so a row cannot give its hat and its prop different
    // colours. Parts with fixed colours ignore it: item 2 gets red earmuffs from it while its skis
    // stay blue.
    uint32_t colour;
    Prop prop;
};

// Each costumed pig as its name says: the skier, the rime-tree snow pig, the gamer, and so on.
const Costume kCostumes[16] = {
    {2, 0xffa0c4, Wear::Earmuffs, 0xe02a2a, Prop::Skis},
    {5, 0xf4f8ff, Wear::None, 0xffffff, Prop::SnowCap},
    {7, 0x74c8ff, Wear::Earmuffs, 0x3a3a3a, Prop::Controller},
    {10, 0xffd54a, Wear::Beret, 0x3a8a3a, Prop::Pickaxe},
    {13, 0xd9c9b6, Wear::Topknot, 0x2a2a2a, Prop::Sword},
    {17, 0xff9a45, Wear::None, 0xffd02a, Prop::CaveHelmet},
    {19, 0x86d95a, Wear::Towel, 0xffffff, Prop::FishingRod},
    {21, 0xffa0c4, Wear::None, 0x2a2a2a, Prop::CastleRoof},
    {24, 0x74c8ff, Wear::None, 0xffd02a, Prop::DivingMask},
    {26, 0xffd54a, Wear::Flower, 0xe8281a, Prop::Sanshin},
    {28, 0xb995f2, Wear::Earmuffs, 0x5ab0e0, Prop::IceLantern},
    {31, 0xffa0c4, Wear::ChefHat, 0xffffff, Prop::Steamer},
    {33, 0xf4f4f4, Wear::PandaEars, 0x2a2a2a, Prop::None},
    {36, 0xffa0c4, Wear::Turban, 0xff5a9a, Prop::None},
    {39, 0x86d95a, Wear::None, 0xe8cc80, Prop::ConicalHat},
    {41, 0xffd54a, Wear::StrawHat, 0xe02a2a, Prop::Suitcase},
};

// Works in the full-size frame, not the pig's scaled one, so its coordinates do not line up one to
// one with those in drawWear. Only the cave helmet, castle roof, diving mask and conical hat use
// c; the rest bring their own colours. An enumerator without a case draws nothing.
void drawProp(cairo_t* cr, Prop prop, Rgb c)
{
    switch (prop) {
    case Prop::None:
        break;
    case Prop::Skis:
        for (double side : {-1.0, 1.0}) {
            // Saved and restored for each ski so that the second turn starts from an upright frame
            // instead of adding to the first. The skis are rotated 0.25 radians, about 14 degrees,
            // in opposite directions and cross at (50, 88).
            cairo_save(cr);
            cairo_translate(cr, 50, 88);
            cairo_rotate(cr, side * 0.25);
            roundRect(cr, -40, -4, 80, 7, 3.5);
            shade(cr, -4, 3, hex(0x3a7ae0));
            cairo_restore(cr);
        }
        break;
    case Prop::SnowCap:
        cairo_move_to(cr, 14, 34);
        cairo_curve_to(cr, 14, -2, 86, -2, 86, 34);
        // Returns along the lower edge from right to left to form the icicles: x goes 80, 68, 56
        // and on to 20, while y switches between 42 for a tip and 34 for a notch. Running the
        // other way would make the outline cross itself.
        for (int i = 0; i < 6; ++i)
            cairo_line_to(cr, 80 - i * 12, i % 2 ? 34 : 42);
        cairo_close_path(cr);
        shade(cr, 4, 42, hex(0xffffff));
        for (int i = 0; i < 3; ++i) {
            star(cr, 30 + i * 20, 18, 4, 1.5, 6);
            fill(cr, hex(0x8ad0ff));
        }
        break;
    case Prop::Controller:
        roundRect(cr, 24, 76, 52, 20, 9);
        shade(cr, 76, 96, hex(0x5a5a6a));
        cairo_rectangle(cr, 32, 84, 10, 4);
        cairo_rectangle(cr, 35, 81, 4, 10);
        fill(cr, hex(0xffffff));
        ellipse(cr, 62, 83, 3, 3);
        fill(cr, hex(0xe03a2a));
        ellipse(cr, 68, 89, 3, 3);
        fill(cr, hex(0x3ab04a));
        break;
    case Prop::Pickaxe:
        cairo_move_to(cr, 74, 96);
        cairo_line_to(cr, 90, 52);
        stroke(cr, hex(0x8a5a2a), 4);
        cairo_move_to(cr, 78, 50);
        cairo_curve_to(cr, 86, 44, 96, 48, 98, 56);
        stroke(cr, hex(0x8a8a9a), 5);
        break;
    case Prop::Sword:
        cairo_move_to(cr, 8, 96);
        cairo_line_to(cr, 30, 60);
        stroke(cr, hex(0xdde4ee), 5);
        cairo_move_to(cr, 4, 100);
        cairo_line_to(cr, 10, 92);
        stroke(cr, hex(0x2a2a2a), 6);
        roundRect(cr, 4, 88, 14, 4, 1);
        fill(cr, hex(0xffc928));
        break;
    case Prop::CaveHelmet:
        cairo_move_to(cr, 16, 34);
        cairo_curve_to(cr, 16, 0, 84, 0, 84, 34);
        cairo_close_path(cr);
        shade(cr, 6, 34, c);
        roundRect(cr, 10, 30, 80, 7, 3);
        shade(cr, 30, 37, c);
        ellipse(cr, 50, 16, 8, 7);
        fill(cr, hex(0xfff4b0));
        // The light beam widens from 8 units at the lamp to 40 at y = -4. Half opacity keeps the
        // helmet visible through it.
        cairo_move_to(cr, 46, 10);
        cairo_line_to(cr, 30, -4);
        cairo_line_to(cr, 70, -4);
        cairo_line_to(cr, 54, 10);
        cairo_close_path(cr);
        fill(cr, hex(0xfff4b0, 0.5));
        break;
    case Prop::FishingRod:
        cairo_move_to(cr, 84, 96);
        cairo_line_to(cr, 96, 10);
        stroke(cr, hex(0x8a5a2a), 3);
        // The line drops from the rod's tip to (90, 60), which meets the fish's back. The fish is
        // painted afterwards and hides the loose end.
        cairo_move_to(cr, 96, 10);
        cairo_line_to(cr, 90, 60);
        stroke(cr, hex(0x5a5a5a), 1);
        cairo_move_to(cr, 80, 64);
        cairo_curve_to(cr, 86, 58, 96, 60, 98, 66);
        cairo_curve_to(cr, 96, 72, 86, 74, 80, 68);
        cairo_line_to(cr, 74, 72);
        cairo_line_to(cr, 74, 60);
        cairo_close_path(cr);
        shade(cr, 58, 74, hex(0x3a6aa0));
        break;
    case Prop::CastleRoof:
        for (int tier = 0; tier < 3; ++tier) {
            // The tiers shrink by 10 a side and rise by 11: half-widths 40, 30 and 20 at y 34, 23
            // and 12. A roof is 9 high, which leaves a gap of 2, and the white wall strip of
            // height 3 under the next tier closes it with an overlap of 1.
            double half = 40 - tier * 10;
            double y = 34 - tier * 11;
            cairo_move_to(cr, 50 - half, y);
            cairo_line_to(cr, 50 - half + 8, y - 9);
            cairo_line_to(cr, 50 + half - 8, y - 9);
            cairo_line_to(cr, 50 + half, y);
            cairo_close_path(cr);
            shade(cr, y - 9, y, c);
            cairo_rectangle(cr, 50 - half + 10, y, 2 * half - 20, 3);
            fill(cr, hex(0xffffff));
        }
        break;
    case Prop::DivingMask:
        roundRect(cr, 22, 40, 56, 22, 10);
        fill(cr, hex(0xbfe6ff, 0.6));
        // The same rectangle is built again because filling the pane used up the path; the frame
        // goes on second so that its full width shows over the glass.
        roundRect(cr, 22, 40, 56, 22, 10);
        stroke(cr, c, 4);
        cairo_move_to(cr, 80, 52);
        cairo_line_to(cr, 90, 50);
        cairo_line_to(cr, 90, 14);
        stroke(cr, hex(0x3ab0e0), 5);
        break;
    case Prop::Sanshin:
        ellipse(cr, 22, 82, 14, 12);
        shade(cr, 70, 94, hex(0x2a2a2a));
        ellipse(cr, 22, 82, 9, 8);
        fill(cr, hex(0xf8e8c8));
        cairo_move_to(cr, 30, 74);
        cairo_line_to(cr, 62, 22);
        stroke(cr, hex(0x2a2a2a), 4);
        cairo_move_to(cr, 20, 82);
        cairo_line_to(cr, 60, 24);
        stroke(cr, hex(0xffffff, 0.7), 0.8);
        break;
    case Prop::IceLantern:
        roundRect(cr, 66, 60, 28, 34, 4);
        fill(cr, hex(0xcfefff, 0.8));
        roundRect(cr, 66, 60, 28, 34, 4);
        stroke(cr, hex(0x7ab0d0), 2);
        ellipse(cr, 80, 78, 6, 8);
        fillRadial(cr, 80, 78, 10, hex(0xffe080), hex(0xff9a30, 0.2));
        // The gradient fill leaves the flame's outline in place, as shade's does, so it is dropped
        // here by hand.
        cairo_new_path(cr);
        break;
    case Prop::Steamer:
        ellipse(cr, 50, 80, 30, 8);
        shade(cr, 72, 88, hex(0xe8c080));
        // The basket's front begins at the centre line of the rim's ellipse and covers its near
        // half. The buns come last, sitting on the far half that is still visible.
        roundRect(cr, 20, 80, 60, 14, 4);
        shade(cr, 80, 94, hex(0xd0a060));
        for (double x : {38.0, 50.0, 62.0}) {
            ellipse(cr, x, 76, 6, 4);
            fill(cr, hex(0xfff8f0));
        }
        break;
    case Prop::ConicalHat:
        cairo_move_to(cr, 50, 0);
        cairo_line_to(cr, 96, 28);
        cairo_curve_to(cr, 70, 34, 30, 34, 4, 28);
        cairo_close_path(cr);
        shade(cr, 0, 34, c);
        cairo_move_to(cr, 30, 20);
        cairo_line_to(cr, 70, 20);
        stroke(cr, tone(c, -0.3), 1.5);
        break;
    case Prop::FoxEars:
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, 50 + side * 14, 24);
            cairo_line_to(cr, 50 + side * 34, -2);
            cairo_line_to(cr, 50 + side * 40, 30);
            cairo_close_path(cr);
            shade(cr, -2, 30, hex(0xffffff));
            cairo_move_to(cr, 50 + side * 22, 22);
            cairo_line_to(cr, 50 + side * 33, 8);
            cairo_line_to(cr, 50 + side * 35, 24);
            cairo_close_path(cr);
            fill(cr, hex(0xffc0d0));
        }
        // The tail is drawn after the ears and over the pig, curling up the lower right side from
        // the bottom edge.
        cairo_move_to(cr, 80, 94);
        cairo_curve_to(cr, 100, 90, 100, 60, 88, 56);
        cairo_curve_to(cr, 90, 70, 84, 84, 72, 88);
        cairo_close_path(cr);
        shade(cr, 56, 94, hex(0xffffff));
        break;
    case Prop::AppleStem:
        cairo_move_to(cr, 50, 22);
        cairo_curve_to(cr, 50, 12, 52, 6, 56, 2);
        stroke(cr, hex(0x6a4020), 4);
        cairo_move_to(cr, 54, 10);
        cairo_curve_to(cr, 62, 0, 76, 2, 78, 8);
        cairo_curve_to(cr, 70, 14, 60, 14, 54, 10);
        cairo_close_path(cr);
        shade(cr, 0, 14, hex(0x4ab040));
        break;
    case Prop::CatEars:
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, 50 + side * 12, 22);
            cairo_line_to(cr, 50 + side * 30, 4);
            cairo_line_to(cr, 50 + side * 36, 28);
            cairo_close_path(cr);
            shade(cr, 4, 28, hex(0xffffff));
        }
        roundRect(cr, 76, 40, 18, 30, 9); // the raised paw that beckons luck
        shade(cr, 40, 70, hex(0xffffff));
        // Collar first, then the bell over its middle; in the other order the red band would run
        // across the bell.
        roundRect(cr, 26, 86, 48, 7, 3);
        fill(cr, hex(0xe02a2a));
        ellipse(cr, 50, 94, 6, 6);
        shade(cr, 88, 100, hex(0xffc928));
        break;
    case Prop::FujiHat:
        cairo_move_to(cr, 12, 30);
        cairo_line_to(cr, 40, 2);
        cairo_line_to(cr, 60, 2);
        cairo_line_to(cr, 88, 30);
        cairo_close_path(cr);
        shade(cr, 2, 30, hex(0x3a6ad0));
        // The snow shares the mountain's top edge, and its corners (32, 10) and (68, 10) lie on
        // the slopes, which fall one unit per unit across. Changing the slopes means moving these
        // corners, or the snow would stick out.
        cairo_move_to(cr, 32, 10);
        cairo_line_to(cr, 40, 2);
        cairo_line_to(cr, 60, 2);
        cairo_line_to(cr, 68, 10);
        // The jagged lower edge runs from right to left through x 63, 54, 45 and 36, dipping to y
        // 15 for even i and back to 10 for odd i, then closes at the left slope.
        for (int i = 0; i < 4; ++i)
            cairo_line_to(cr, 63 - i * 9, i % 2 ? 10 : 15);
        cairo_close_path(cr);
        fill(cr, hex(0xffffff));
        break;
    case Prop::Takoyaki:
        cairo_move_to(cr, 22, 84);
        cairo_line_to(cr, 78, 84);
        cairo_line_to(cr, 70, 98);
        cairo_line_to(cr, 30, 98);
        cairo_close_path(cr);
        shade(cr, 84, 98, hex(0xe8c890));
        for (double x : {36.0, 50.0, 64.0}) {
            // The balls come after the tray and reach down to y = 88, past its top edge at 84, so
            // they appear in front of it.
            ellipse(cr, x, 82, 7, 6);
            shade(cr, 76, 88, hex(0xc8823a));
            cairo_move_to(cr, x - 5, 80);
            cairo_line_to(cr, x + 5, 80);
            stroke(cr, hex(0x5a2a10), 1.5);
        }
        break;
    case Prop::Peach:
        cairo_move_to(cr, 50, 26);
        cairo_curve_to(cr, 30, 26, 30, 2, 50, 4);
        cairo_curve_to(cr, 70, 2, 70, 26, 50, 26);
        cairo_close_path(cr);
        shade(cr, 2, 26, hex(0xffa0a8));
        ellipse(cr, 62, 6, 8, 4);
        fill(cr, hex(0x4ab040));
        break;
    case Prop::Mane:
        // Discs of radius 12 are set on a circle of radius 40. Neighbouring centres are about 18
        // units apart, less than the diameter of 24, so they overlap into an unbroken ring.
        for (int i = 0; i < 14; ++i) {
            double a = i * M_PI / 7;
            ellipse(cr, 50 + std::cos(a) * 40, 56 + std::sin(a) * 40, 12, 12);
        }
        shade(cr, 8, 100, hex(0xe8862a));
        break;
    case Prop::OperaPaint:
        // Both eye shapes are separate parts of one path and share the translucent red fill, which
        // leaves the pig's eyes visible beneath.
        cairo_move_to(cr, 26, 50);
        cairo_curve_to(cr, 30, 34, 42, 38, 46, 50);
        cairo_curve_to(cr, 40, 58, 30, 58, 26, 50);
        cairo_move_to(cr, 74, 50);
        cairo_curve_to(cr, 70, 34, 58, 38, 54, 50);
        cairo_curve_to(cr, 60, 58, 70, 58, 74, 50);
        fill(cr, hex(0xe02a2a, 0.7));
        cairo_move_to(cr, 50, 24);
        cairo_line_to(cr, 50, 44);
        stroke(cr, hex(0x2a2a2a), 3);
        roundRect(cr, 22, 14, 56, 12, 5);
        shade(cr, 14, 26, hex(0xffc928));
        for (double x : {30.0, 50.0, 70.0}) {
            ellipse(cr, x, 10, 6, 6);
            fill(cr, hex(0xe02a6a));
        }
        break;
    case Prop::LionHead:
        cairo_move_to(cr, 8, 40);
        cairo_curve_to(cr, 8, -6, 92, -6, 92, 40);
        // The lower edge arches back up so that the face stays free. In the middle the head covers
        // from about y = 5.5 to y = 21.5 and comes down further at the sides.
        cairo_line_to(cr, 80, 32);
        cairo_curve_to(cr, 72, 18, 28, 18, 20, 32);
        cairo_close_path(cr);
        shade(cr, 4, 40, hex(0xe8281a));
        for (int i = 0; i < 5; ++i) {
            ellipse(cr, 18 + i * 16, 30 - (i % 2 ? 4 : 0), 6, 5);
            fill(cr, hex(0xffc928));
        }
        ellipse(cr, 50, 8, 7, 7);
        fill(cr, hex(0xffffff));
        break;
    case Prop::HalfMask:
        // The two halves share the seam at x = 50 and do not overlap, which matters because both
        // are translucent and an overlap would show as a darker stripe. The white eye openings go
        // on top of both.
        cairo_move_to(cr, 50, 24);
        cairo_curve_to(cr, 18, 24, 14, 60, 24, 76);
        cairo_line_to(cr, 50, 80);
        cairo_close_path(cr);
        fill(cr, hex(0xe02a2a, 0.75));
        cairo_move_to(cr, 50, 24);
        cairo_curve_to(cr, 82, 24, 86, 60, 76, 76);
        cairo_line_to(cr, 50, 80);
        cairo_close_path(cr);
        fill(cr, hex(0x2a5ae0, 0.75));
        for (double x : {36.0, 64.0}) {
            ellipse(cr, x, 50, 7, 4);
            fill(cr, hex(0xffffff));
        }
        break;
    case Prop::CurryBowl:
        cairo_move_to(cr, 18, 80);
        cairo_curve_to(cr, 20, 100, 80, 100, 82, 80);
        cairo_close_path(cr);
        shade(cr, 80, 98, hex(0xffffff));
        // The curry's surface is centred on the bowl's straight top edge at y = 80 and hides it,
        // which turns the flat shape into an open bowl.
        ellipse(cr, 50, 80, 32, 6);
        fill(cr, hex(0xd88a2a));
        ellipse(cr, 40, 79, 8, 3);
        fill(cr, hex(0xfff8e8));
        break;
    case Prop::DurianHat:
        for (int i = 0; i < 9; ++i) {
            double x = 18 + i * 8;
            cairo_move_to(cr, x - 5, 30 - std::sin(i * M_PI / 8) * 18);
            cairo_line_to(cr, x, 16 - std::sin(i * M_PI / 8) * 18);
            cairo_line_to(cr, x + 5, 30 - std::sin(i * M_PI / 8) * 18);
        }
        cairo_close_path(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 14, 32);
        cairo_curve_to(cr, 14, 0, 86, 0, 86, 32);
        cairo_close_path(cr);
        shade(cr, 6, 32, hex(0xa8c040));
        // Spikes stand on the dome at the middle of seven equal parts of the upper half circle. A
        // spike's base lies on a 30 by 24 ellipse and its tip on a 42 by 34 one; for i = 3 the
        // base starts at (50, 8), the tip is at (50, -2) and the base ends near (56, 8.5).
        for (int i = 0; i < 7; ++i) {
            double a = M_PI + (i + 0.5) * M_PI / 7;
            cairo_move_to(cr, 50 + std::cos(a) * 30, 32 + std::sin(a) * 24);
            cairo_line_to(cr, 50 + std::cos(a) * 42, 32 + std::sin(a) * 34);
            cairo_line_to(cr, 50 + std::cos(a + 0.2) * 30, 32 + std::sin(a + 0.2) * 24);
            cairo_close_path(cr);
        }
        shade(cr, 0, 32, hex(0x8aa030));
        break;
    case Prop::Suitcase:
        roundRect(cr, 62, 70, 34, 26, 4);
        shade(cr, 70, 96, hex(0xe07a3a));
        roundRect(cr, 72, 64, 14, 8, 3);
        stroke(cr, hex(0x8a4a1a), 2.5);
        ellipse(cr, 72, 82, 5, 4);
        fill(cr, hex(0x5ab0e0));
        star(cr, 86, 86, 5, 2, 5);
        fill(cr, hex(0xffe040));
        break;
    }
}

// Rays behind a limited pig: twelve wedges, 30 degrees apart and about 14 degrees wide, meeting at
// (50, 52). This has to be painted before the pig or it would cover the face.
void drawAura(cairo_t* cr)
{
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, 50, 52);
        cairo_line_to(cr, 50 + std::cos(a - 0.12) * 52, 52 + std::sin(a - 0.12) * 52);
        cairo_line_to(cr, 50 + std::cos(a + 0.12) * 52, 52 + std::sin(a + 0.12) * 52);
        cairo_close_path(cr);
    }
    // The gradient's radius equals the ray length of 52 and its outer colour has zero opacity, so
    // the rays fade out at their tips without a visible edge.
    fillRadial(cr, 50, 52, 52, hex(0xfff4a0, 0.9), hex(0xffc020, 0));
    cairo_new_path(cr);
}

// Turns a body that knows nothing of sizes into the function the catalog takes, leaving the fit to
// width and height to inBox. body is captured by value so that the result may outlive the caller's
// local; the inner lambda only borrows cr and body for the length of the call.
DrawFn boxed(std::function<void(cairo_t*)> body)
{
    return [body](cairo_t* cr, double w, double h) { inBox(cr, w, h, [&] { body(cr); }); };
}

} // namespace

// Searches the same table that addCollectionPictures uses, so the answer agrees with the picture
// that was registered: true for 2, false for 1, and false for numbers outside 1 to 41.
bool isCostumedClearItem(int n)
{
    for (const Costume& costume : kCostumes)
        if (costume.itemNo == n)
            return true;
    return false;
}

// Registers three sizes for each clear item and two for each limited pig, 123 and 28 pictures.
// Sizes of one item share one drawing body, so they differ only in scale.
void addCollectionPictures(Catalog& c)
{
    // Each item drawn as its name says: a keepsake, or a pig in the costume its name gives. Both picture names
    // exist for every item; the book shows the one of the item's kind.
    for (int n = 1; n <= 41; ++n) {
        // Stays null for a keepsake. Otherwise it points into kCostumes, which has static storage,
        // so the lambda below can hold the pointer after this function has returned.
        const Costume* costume = nullptr;
        // Runs through the whole table and keeps the last match, while isCostumedClearItem stops
        // at the first. Item numbers must stay unique for a lookup to have one clear answer.
        for (const Costume& candidate : kCostumes)
            costume = candidate.itemNo == n ? &candidate : costume;
        // n is captured by value because the loop variable changes and ends with the loop. The
        // result of drawKeepsake is ignored, so a number must have either a case there or a row in
        // kCostumes; with neither, the picture would show just the ground shadow.
        std::function<void(cairo_t*)> body = [n](cairo_t* cr) { drawKeepsake(cr, n); };
        if (costume) {
            // Replaces the keepsake body. The prop follows the pig so that held things and
            // headgear lie in front of it.
            body = [costume](cairo_t* cr) {
                drawDressedPig(cr, costume->skin, costume->wear, hex(costume->colour));
                drawProp(cr, costume->prop, hex(costume->colour));
            };
        }
        // Numbers are written without padding, so item 2 becomes clearitem_2.png,
        // clearitem_pig2_1.png and clearitem_pig2_2.png. The limited pigs below use two digits
        // instead.
        c.add(format("clearitem_%d.png", n), 80, 80, kClear, boxed(body));
        c.add(format("clearitem_pig%d_1.png", n), 100, 100, kClear, boxed(body));
        c.add(format("clearitem_pig%d_2.png", n), 60, 60, kClear, boxed(body));
    }
    // One limited pig per area, as its name says: the snow fox, the apple, the beckoning cat, Mount Fuji, and on.
    const Costume limited[14] = {
        {1, 0xf4f4f4, Wear::None, 0xffffff, Prop::FoxEars},      {2, 0xff6a6a, Wear::None, 0x4ab040, Prop::AppleStem},
        {3, 0xfff4e8, Wear::None, 0xffffff, Prop::CatEars},      {4, 0x74c8ff, Wear::None, 0x3a6ad0, Prop::FujiHat},
        {5, 0xffd54a, Wear::Headband, 0xffffff, Prop::Takoyaki}, {6, 0xffa0c4, Wear::Headband, 0xe02a2a, Prop::Peach},
        {7, 0x9ad04a, Wear::Leaf, 0x3a8a3a, Prop::None},         {8, 0xff9a45, Wear::Towel, 0xffffff, Prop::None},
        {9, 0xffc070, Wear::None, 0xe8862a, Prop::Mane},         {10, 0xf4f4f4, Wear::None, 0xffc928, Prop::OperaPaint},
        {11, 0xffd54a, Wear::None, 0xe8281a, Prop::LionHead},    {12, 0xf4f4f4, Wear::None, 0x2a5ae0, Prop::HalfMask},
        {13, 0xd9a070, Wear::Turban, 0xff7a2a, Prop::CurryBowl}, {14, 0xd8e070, Wear::None, 0xa8c040, Prop::DurianHat},
    };
    for (int n = 1; n <= 14; ++n) {
        // Row n - 1 is taken by position, without looking at itemNo. It is copied, and the lambda
        // captures that copy, because the limited table is local and is gone once this function
        // returns.
        Costume costume = limited[n - 1];
        auto pig = [costume](cairo_t* cr) {
            drawAura(cr);
            // A mane frames the face from behind; every other prop goes over it.
            if (costume.prop == Prop::Mane)
                drawProp(cr, costume.prop, hex(costume.colour));
            // The pig sits between the two prop checks. They are opposites, so the prop is painted
            // once, either before the face or after it; Prop::None takes the second route and adds
            // nothing.
            drawDressedPig(cr, costume.skin, costume.wear, hex(costume.colour));
            if (costume.prop != Prop::Mane)
                drawProp(cr, costume.prop, hex(costume.colour));
        };
        // %02d pads the number, so the first pig is lmt_pig01_1.png. Both sizes go under kSpecial
        // rather than the clear items' plist.
        c.add(format("lmt_pig%02d_1.png", n), 100, 100, kSpecial, boxed(pig));
        c.add(format("lmt_pig%02d_2.png", n), 60, 60, kSpecial, boxed(pig));
    }
}

} // namespace assetgen
