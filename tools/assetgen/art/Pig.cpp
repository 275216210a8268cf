// The pig face every pig-like picture is built from (board pigs, specials, piglets, costumed collection pigs).
#include "tools/assetgen/art/Pig.h"

#include <cmath>

namespace assetgen {

namespace {

// Builds a pig's head from simple shapes in a 100-unit square, with the PigLook choosing skin,
// mood, mark, tusks and mane. drawPigFace runs the helpers from back to front, so their order
// decides what covers what, and it passes along one outline colour derived from the skin. Paired
// parts are drawn once with side at -1 for the left and 1 for the right; multiplying x offsets by
// side mirrors the shape around x 50. Callers place and scale the face through the context's
// transform. drawPigMark can also be used alone, at a given centre and size.
void ear(cairo_t* cr, double side, const PigLook& look, Rgb line)
{
    double bx = 50 + side * 24;
    cairo_move_to(cr, bx - side * 14, 30);
    cairo_curve_to(cr, bx - side * 6, 4, bx + side * 10, 2, bx + side * 16, 8);
    cairo_curve_to(cr, bx + side * 18, 18, bx + side * 14, 28, bx + side * 6, 38);
    cairo_close_path(cr);
    fillVertical(cr, 4, 38, tone(look.skin, 0.2), tone(look.skin, -0.2));
    strokeKeep(cr, line, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, bx - side * 6, 28);
    cairo_curve_to(cr, bx - side * 1, 12, bx + side * 8, 10, bx + side * 11, 13);
    cairo_curve_to(cr, bx + side * 11, 20, bx + side * 8, 26, bx + side * 3, 32);
    cairo_close_path(cr);
    fill(cr, alpha(hex(0xff7fa8), 0.55));
}

void eyes(cairo_t* cr, const PigLook& look)
{
    Rgb ink = hex(0x2a1a14);
    for (double side : {-1.0, 1.0}) {
        // Eye centres are at x 35 and 65. Offsets multiplied by side are mirrored between the
        // eyes; plain ones are not, so the highlights lie on the upper left of both, as if lit
        // from one direction.
        double ex = 50 + side * 15, ey = 50;
        switch (look.mood) {
        case PigMood::Happy:
            // The curve's control points are above its ends, giving a closed, smiling eye; Sick
            // bends the same stroke the other way.
            cairo_move_to(cr, ex - 6, ey + 2);
            cairo_curve_to(cr, ex - 3, ey - 6, ex + 3, ey - 6, ex + 6, ey + 2);
            stroke(cr, ink, 3.2);
            break;
        case PigMood::Sick:
            cairo_move_to(cr, ex - 6, ey - 2);
            cairo_curve_to(cr, ex - 3, ey + 4, ex + 3, ey + 4, ex + 6, ey - 2);
            stroke(cr, ink, 3);
            cairo_move_to(cr, ex - side * 7, ey - 8);
            cairo_line_to(cr, ex + side * 5, ey - 11);
            stroke(cr, ink, 2);
            break;
        case PigMood::Old:
            cairo_move_to(cr, ex - 5, ey);
            cairo_line_to(cr, ex + 5, ey);
            stroke(cr, ink, 3);
            // Spectacle rims go around the flat eye line, with white brows above.
            ellipse(cr, ex, ey, 9, 8);
            stroke(cr, hex(0x6b4a2a), 2.2);
            cairo_move_to(cr, ex - side * 10, ey - 12);
            cairo_curve_to(cr, ex - side * 4, ey - 17, ex + side * 4, ey - 17, ex + side * 10, ey - 11);
            stroke(cr, hex(0xffffff), 4);
            break;
        case PigMood::Fierce:
            ellipse(cr, ex, ey, 5, 6);
            fill(cr, ink);
            ellipse(cr, ex - 1.5, ey - 2.5, 1.8, 1.8);
            fill(cr, hex(0xffffff));
            cairo_move_to(cr, ex - side * 9, ey - 13);
            cairo_line_to(cr, ex + side * 7, ey - 7);
            stroke(cr, ink, 3.5);
            break;
        case PigMood::Surprised:
            ellipse(cr, ex, ey, 6, 7.5);
            fill(cr, hex(0xffffff));
            // The ellipse is built a second time because fill used up the first; the outline then
            // goes on over the white and the pupil over both.
            ellipse(cr, ex, ey, 6, 7.5);
            stroke(cr, ink, 2);
            ellipse(cr, ex, ey + 1, 3, 3.5);
            fill(cr, ink);
            break;
        case PigMood::Calm:
            ellipse(cr, ex, ey, 5, 6.5);
            fill(cr, ink);
            ellipse(cr, ex - 1.6, ey - 2.6, 2, 2);
            fill(cr, hex(0xffffff));
            ellipse(cr, ex + 1.8, ey + 2.4, 1, 1);
            fill(cr, hex(0xffffff, 0.8));
            break;
        }
    }
}

// Shaded from the skin colour so that it suits any look. Nostrils are a darker tone of the
// outline, and the pale ellipse, set left of centre, is a highlight.
void snout(cairo_t* cr, const PigLook& look, Rgb line)
{
    ellipse(cr, 50, 67, 15, 10.5);
    fillVertical(cr, 56, 78, tone(look.skin, 0.3), tone(look.skin, -0.18));
    strokeKeep(cr, line, 2.6);
    cairo_new_path(cr);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, 50 + side * 5.5, 67, 2.6, 4);
        fill(cr, tone(line, -0.2));
    }
    ellipse(cr, 46, 62, 6, 2.5);
    fill(cr, hex(0xffffff, 0.5));
}

void mouth(cairo_t* cr, const PigLook& look)
{
    Rgb ink = hex(0x5a2a1a);
    if (look.mood == PigMood::Surprised) {
        ellipse(cr, 50, 83, 4, 4.5);
        fill(cr, ink);
    } else if (look.mood == PigMood::Sick || look.mood == PigMood::Old) {
        // The middle is pulled up from y 84 to about 82.5, a slight frown. The branch below pulls
        // it down from 81 to about 84.8, a smile, and also serves Fierce and Calm.
        cairo_move_to(cr, 44, 84);
        cairo_curve_to(cr, 47, 82, 53, 82, 56, 84);
        stroke(cr, ink, 2);
    } else {
        cairo_move_to(cr, 43, 81);
        cairo_curve_to(cr, 46, 86, 54, 86, 57, 81);
        stroke(cr, ink, 2.2);
    }
}

void tusks(cairo_t* cr)
{
    for (double side : {-1.0, 1.0}) {
        // Each tusk grows from beside the snout at y 70 to 74 and curves outward and up to a tip
        // at y 58.
        cairo_move_to(cr, 50 + side * 13, 74);
        cairo_curve_to(cr, 50 + side * 22, 74, 50 + side * 26, 66, 50 + side * 25, 58);
        cairo_curve_to(cr, 50 + side * 21, 64, 50 + side * 17, 69, 50 + side * 11, 70);
        cairo_close_path(cr);
        fillVertical(cr, 58, 74, hex(0xffffff), hex(0xe8dcc0));
        stroke(cr, hex(0x5a4030), 1.8);
    }
}

void mane(cairo_t* cr, const PigLook& look)
{
    cairo_move_to(cr, 26, 30);
    for (int i = 0; i < 6; ++i) {
        // Six spikes, 9 units apart. Tips alternate between y 12 and 16 for a ragged edge: i = 0
        // peaks at (30,12), i = 1 at (39,16), and the notches between them return to y 26.
        double x = 28 + i * 9;
        cairo_line_to(cr, x + 2, 12 + (i % 2) * 4);
        cairo_line_to(cr, x + 6, 26);
    }
    cairo_line_to(cr, 76, 32);
    cairo_close_path(cr);
    fillVertical(cr, 10, 32, tone(look.skin, -0.5), tone(look.skin, -0.3));
    stroke(cr, tone(look.skin, -0.7), 2);
}

} // namespace

// The switch only builds a path around (cx, cy), with s as the rough overall size; the shared code
// after it outlines and fills the shape. A new mark therefore needs just a path, left unpainted.
void drawPigMark(cairo_t* cr, PigMark mark, double cx, double cy, double s, Rgb outline)
{
    double r = s / 2;
    switch (mark) {
    case PigMark::None:
        // Leaves before the shared painting below, which would otherwise stroke and fill whatever
        // path was current.
        return;
    case PigMark::Heart:
        heart(cr, cx, cy, s * 1.05);
        break;
    case PigMark::Star:
        star(cr, cx, cy + r * 0.1, r * 1.1, r * 0.48, 5);
        break;
    case PigMark::Drop:
        cairo_move_to(cr, cx, cy - r * 1.1);
        cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.4, cx + r * 0.85, cy, cx + r * 0.8, cy + r * 0.4);
        // With y pointing down, the arc from 0 to pi passes through the bottom and forms the round
        // end of the drop.
        cairo_arc(cr, cx, cy + r * 0.35, r * 0.8, 0, M_PI);
        cairo_curve_to(cr, cx - r * 0.85, cy, cx - r * 0.4, cy - r * 0.4, cx, cy - r * 1.1);
        cairo_close_path(cr);
        break;
    case PigMark::Clover:
        for (int i = 0; i < 3; ++i) {
            // The first leaf points straight up and the others follow at thirds of a turn. The
            // leaf radius of 0.5r exceeds the offset of 0.48r, so all three cover the centre and
            // leave no hole.
            double a = -M_PI / 2 + i * 2 * M_PI / 3;
            ellipse(cr, cx + std::cos(a) * r * 0.48, cy + std::sin(a) * r * 0.48, r * 0.5, r * 0.5);
        }
        break;
    case PigMark::Diamond:
        cairo_move_to(cr, cx, cy - r * 1.1);
        cairo_line_to(cr, cx + r * 0.8, cy);
        cairo_line_to(cr, cx, cy + r * 1.1);
        cairo_line_to(cr, cx - r * 0.8, cy);
        cairo_close_path(cr);
        break;
    case PigMark::Bolt:
        cairo_move_to(cr, cx + r * 0.3, cy - r * 1.1);
        cairo_line_to(cr, cx - r * 0.7, cy + r * 0.15);
        cairo_line_to(cr, cx - r * 0.05, cy + r * 0.15);
        cairo_line_to(cr, cx - r * 0.35, cy + r * 1.1);
        cairo_line_to(cr, cx + r * 0.75, cy - r * 0.25);
        cairo_line_to(cr, cx + r * 0.05, cy - r * 0.25);
        cairo_close_path(cr);
        break;
    case PigMark::Moon:
        // Starts afresh so that the arc is not joined by a line to an earlier point. The outer arc
        // runs round the left side, and the reversed arc of a smaller circle set to the right cuts
        // out the inside of the crescent.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r, M_PI * 0.25, M_PI * 1.75);
        cairo_arc_negative(cr, cx + r * 0.55, cy - r * 0.1, r * 0.75, M_PI * 1.45, M_PI * 0.6);
        cairo_close_path(cr);
        break;
    }
    // The stem is added to the path here so that it gets the dark outline along with the leaves.
    if (mark == PigMark::Clover) {
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * 0.3, cy + r * 1.1);
    }
    // The outline goes first and the white fill covers its inner half. At size 23 the stroke is
    // about 5 wide, leaving about 2.5 visible outside the shape.
    strokeKeep(cr, outline, s * 0.22);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    if (mark == PigMark::Clover) {
        // A line encloses no area, so the fill gave the stem no white. It is stroked again at less
        // than half the outline's width, which leaves a dark rim on both sides.
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * 0.3, cy + r * 1.1);
        stroke(cr, hex(0xffffff), s * 0.1);
    }
}

void drawPigFace(cairo_t* cr, const PigLook& look)
{
    Rgb line = tone(look.skin, -0.6);
    groundShadow(cr, 50, 92, 36, 7);
    // Ears come before the head so that the head covers their bases.
    ear(cr, -1, look, line);
    ear(cr, 1, look, line);
    ellipse(cr, 50, 55, 41, 37);
    fillRadial(cr, 38, 38, 58, tone(look.skin, 0.55), tone(look.skin, -0.22));
    strokeKeep(cr, line, 3.4);
    cairo_new_path(cr);
    // The mane lies over the top of the head but under the shine and the features that follow.
    if (look.mane)
        mane(cr, look);
    ellipse(cr, 36, 32, 13, 7);
    fill(cr, hex(0xffffff, 0.45));
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, 50 + side * 27, 66, 7, 4.5);
        // A sick pig's blush drops from 40% to 15% opacity, so it looks pale.
        fill(cr, hex(0xff6f8f, look.mood == PigMood::Sick ? 0.15 : 0.4));
    }
    eyes(cr, look);
    snout(cr, look, line);
    mouth(cr, look);
    // Tusks come after the snout and mouth because they rise in front of them.
    if (look.tusks)
        tusks(cr);
    // The mark sits on the forehead, above the eyes at y 50, and comes last so that it stays clear
    // over a mane.
    if (look.mark != PigMark::None)
        drawPigMark(cr, look.mark, 50, 29, 23, line);
}

} // namespace assetgen
