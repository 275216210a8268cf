// Board pictures: the seven pigs, the three specials, obstacles, cells and frame lines, runners and the pot dance.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/art/Pig.h"

#include <cmath>

namespace assetgen {

namespace {

// Draws the board's pictures with cairo and registers them under a file name, a size and the sheet
// in kParts. addBoardPictures is the way in: it hands the draw functions to the catalogue without
// running them itself. Functions that take no width and height work in a box whose coordinates run
// from about 0 to 100 with y downward, and boxed fits them to the real size. Within a drawing,
// later shapes cover earlier ones, so the order of the calls matters.
const char* kParts = "parts.plist";

// A kind's place in the table below sets its file name: the first entry becomes pig1.png.
struct PigKind {
    uint32_t skin;
    PigMark mark;
};

// Colour and mark both differ, so the kinds stay apart for colour-blind players.
const PigKind kPigKinds[7] = {
    {0xffa0c4, PigMark::Heart},   {0x74c8ff, PigMark::Star}, {0xffd54a, PigMark::Moon}, {0x86d95a, PigMark::Clover},
    {0xb995f2, PigMark::Diamond}, {0xff9a45, PigMark::Bolt}, {0xd9c9b6, PigMark::Drop},
};

void drawBoarFace(cairo_t* cr)
{
    PigLook look;
    look.skin = hex(0xa8703e);
    look.mood = PigMood::Fierce;
    look.tusks = true;
    look.mane = true;
    drawPigFace(cr, look);
    for (double y : {44.0, 56.0}) { // speed streaks say it runs along a line
        cairo_move_to(cr, 2, y);
        cairo_line_to(cr, 10, y);
        stroke(cr, hex(0xffffff, 0.9), 3);
        cairo_move_to(cr, 90, y);
        cairo_line_to(cr, 98, y);
        stroke(cr, hex(0xffffff, 0.9), 3);
    }
}

void drawBlackPig(cairo_t* cr)
{
    PigLook look;
    look.skin = hex(0x4a4658);
    look.mood = PigMood::Fierce;
    drawPigFace(cr, look);
    cairo_move_to(cr, 50, 20); // the lit fuse says it is about to blow
    cairo_curve_to(cr, 52, 10, 60, 4, 68, 6);
    stroke(cr, hex(0x2a1a10), 5);
    cairo_move_to(cr, 50, 20);
    // The same curve again, thinner and lighter, so 1.25 units of the dark stroke show on either
    // side as an outline.
    cairo_curve_to(cr, 52, 10, 60, 4, 68, 6);
    stroke(cr, hex(0xc8a070), 2.5);
    star(cr, 70, 7, 10, 4, 8);
    fillRadial(cr, 70, 7, 10, hex(0xfffbd0), hex(0xff6a10));
    cairo_new_path(cr);
}

// Draws the pot for both the still piece and the dance. `tilt` is in radians, `lift` raises the
// pot, and `sparkle` moves the stars around it.
void drawGoldPot(cairo_t* cr, double tilt, double lift, int sparkle)
{
    // Drawn before the transform, so the shadow stays on the ground while the pot tilts; it
    // narrows as the pot rises, from 34 to 31 at a lift of 10.
    groundShadow(cr, 50, 92, 34 - lift * 0.3, 6);
    cairo_save(cr);
    // From here to the restore, coordinates are relative to (50, 58 - lift), the point the pot
    // turns about.
    cairo_translate(cr, 50, 58 - lift);
    cairo_rotate(cr, tilt);
    Rgb gold = hex(0xffc928), line = hex(0x8a5a00);
    ellipse(cr, 0, 4, 38, 32);
    fillRadial(cr, -12, -10, 50, hex(0xfff4b0), tone(gold, -0.25));
    strokeKeep(cr, line, 3.4);
    cairo_new_path(cr);
    roundRect(cr, -30, -34, 60, 14, 7);
    fillVertical(cr, -34, -20, hex(0xfff0a0), hex(0xe0a010));
    strokeKeep(cr, line, 3);
    cairo_new_path(cr);
    roundRect(cr, -12, -32, 24, 4, 2);
    fill(cr, hex(0x6a4000));
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 13, 0, 4.5, 5.5);
        fill(cr, hex(0x3a2200));
        // The offset is not multiplied by `side`, so both highlights lie to the left, as if lit
        // from one place.
        ellipse(cr, side * 13 - 1.5, -2, 1.6, 1.6);
        fill(cr, hex(0xffffff));
        ellipse(cr, side * 25, 12, 6, 4);
        fill(cr, hex(0xff8a50, 0.45));
    }
    ellipse(cr, 0, 14, 12, 8.5);
    fillVertical(cr, 6, 22, hex(0xffe27a), hex(0xd89a10));
    strokeKeep(cr, line, 2.4);
    cairo_new_path(cr);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, side * 4.5, 14, 2.2, 3.4);
        fill(cr, line);
    }
    ellipse(cr, -16, -10, 9, 5);
    fill(cr, hex(0xffffff, 0.6));
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) {
        // The stars stand 2.73 radians apart on an ellipse, and each step of `sparkle` moves them
        // on by 1.3. They come after the restore, so they do not tilt with the pot.
        double a = (sparkle + i * 2.1) * 1.3;
        star(cr, 50 + std::cos(a) * 40, 46 + std::sin(a) * 36, 7, 2, 4);
        fill(cr, hex(0xffffff));
    }
}

void drawPoop(cairo_t* cr)
{
    groundShadow(cr, 50, 90, 38, 7);
    Rgb line = hex(0x4a2a10);
    // Centre x, centre y and half width, from the bottom up, so that a tier covers the top edge of
    // the one below it. The first spans y from about 53 to 95.
    const double tiers[3][3] = {{50, 74, 38}, {50, 52, 28}, {50, 33, 18}};
    for (const auto& t : tiers) {
        ellipse(cr, t[0], t[1], t[2], t[2] * 0.55);
        fillRadial(cr, t[0] - t[2] * 0.35, t[1] - t[2] * 0.3, t[2] * 1.3, hex(0xc88a4a), hex(0x7a4a20));
        strokeKeep(cr, line, 3);
        cairo_new_path(cr);
    }
    cairo_move_to(cr, 48, 24);
    cairo_curve_to(cr, 50, 12, 58, 10, 60, 6);
    cairo_curve_to(cr, 62, 14, 60, 22, 54, 26);
    cairo_close_path(cr);
    fillVertical(cr, 6, 26, hex(0xc88a4a), hex(0x7a4a20));
    stroke(cr, line, 3);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, 50 + side * 10, 52, 5, 6);
        fill(cr, hex(0xffffff));
        ellipse(cr, 50 + side * 10, 53, 2.6, 3.2);
        fill(cr, hex(0x1a1008));
    }
    cairo_move_to(cr, 42, 72);
    cairo_curve_to(cr, 46, 80, 54, 80, 58, 72);
    stroke(cr, line, 2.5);
    ellipse(cr, 36, 66, 8, 3.5);
    fill(cr, hex(0xffffff, 0.35));
}

void drawFluPig(cairo_t* cr)
{
    PigLook look;
    look.skin = hex(0xa8d8a0);
    look.mood = PigMood::Sick;
    drawPigFace(cr, look);
    roundRect(cr, 28, 58, 44, 24, 8); // a mask over the snout
    fillVertical(cr, 58, 82, hex(0xffffff), hex(0xd8e4ec));
    strokeKeep(cr, hex(0x5a7a8a), 2.2);
    cairo_new_path(cr);
    for (double y : {65.0, 71.0, 77.0}) {
        cairo_move_to(cr, 33, y);
        cairo_line_to(cr, 67, y);
        stroke(cr, hex(0x9ab0c0), 1.4);
    }
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, 50 + side * 22, 62);
        cairo_line_to(cr, 50 + side * 36, 54);
        stroke(cr, hex(0xffffff), 2);
    }
    for (int i = 0; i < 3; ++i) { // the purple haze of the fever
        ellipse(cr, 22 + i * 9, 20 - i * 4, 3.5 - i * 0.6, 3.5 - i * 0.6);
        fill(cr, hex(0x8a5ac8, 0.7));
    }
    cairo_move_to(cr, 80, 30);
    cairo_curve_to(cr, 86, 38, 84, 44, 80, 44);
    cairo_curve_to(cr, 76, 44, 74, 38, 80, 30);
    fill(cr, hex(0x7ac8ff));
}

void drawOldPig(cairo_t* cr)
{
    PigLook look;
    look.skin = hex(0xc8b8b0);
    look.mood = PigMood::Old;
    drawPigFace(cr, look);
    for (double side : {-1.0, 1.0}) { // moustache
        cairo_move_to(cr, 50, 76);
        // `side` mirrors the x offsets, so one outline serves both halves.
        cairo_curve_to(cr, 50 + side * 8, 72, 50 + side * 18, 76, 50 + side * 22, 84);
        cairo_curve_to(cr, 50 + side * 14, 82, 50 + side * 8, 82, 50, 80);
        cairo_close_path(cr);
        fill(cr, hex(0xffffff));
    }
    for (double y : {20.0, 25.0}) {
        cairo_move_to(cr, 40, y);
        cairo_curve_to(cr, 45, y - 2, 55, y - 2, 60, y);
        stroke(cr, hex(0x8a7060, 0.7), 1.6);
    }
}

void drawCage(cairo_t* cr)
{
    Rgb dark = hex(0x3a4048), light = hex(0xd8e0e8);
    // Bars stand 18 apart from x = 14 to 86. The rails go on afterwards to cover the bar ends, and
    // the lock last, over the middle bar. Nothing is painted between the bars, so what lies behind
    // shows through.
    for (int i = 0; i < 5; ++i) {
        double x = 14 + i * 18;
        roundRect(cr, x - 3, 8, 6, 86, 3);
        fillVertical(cr, 8, 94, light, hex(0x7a8894));
        stroke(cr, dark, 1.4);
    }
    for (double y : {6.0, 88.0}) {
        roundRect(cr, 4, y, 92, 9, 4);
        fillVertical(cr, y, y + 9, light, hex(0x6a7884));
        stroke(cr, dark, 1.6);
    }
    roundRect(cr, 40, 54, 20, 18, 4); // the padlock
    fillVertical(cr, 54, 72, hex(0xffe27a), hex(0xc89010));
    strokeKeep(cr, hex(0x6a4a00), 2);
    cairo_new_path(cr);
    // The upper half of a circle, as y runs down. The path is cleared before it, or cairo would
    // join the arc to the lock's outline with a line.
    cairo_arc(cr, 50, 54, 6, M_PI, 2 * M_PI);
    stroke(cr, hex(0x6a4a00), 2.6);
    ellipse(cr, 50, 62, 2.2, 2.2);
    fill(cr, hex(0x3a2a00));
}

void drawFence(cairo_t* cr)
{
    Rgb wood = hex(0xc8894a), line = hex(0x5a3414);
    for (double y : {30.0, 66.0}) {
        roundRect(cr, 2, y, 96, 13, 3);
        fillVertical(cr, y, y + 13, tone(wood, 0.2), tone(wood, -0.2));
        stroke(cr, line, 2.4);
    }
    for (int i = 0; i < 4; ++i) {
        double x = 6 + i * 23;
        cairo_move_to(cr, x, 96);
        cairo_line_to(cr, x, 14);
        cairo_line_to(cr, x + 9, 4);
        cairo_line_to(cr, x + 18, 14);
        cairo_line_to(cr, x + 18, 96);
        cairo_close_path(cr);
        fillVertical(cr, 4, 96, tone(wood, 0.35), tone(wood, -0.15));
        strokeKeep(cr, line, 2.6);
        cairo_new_path(cr);
        cairo_move_to(cr, x + 5, 22);
        cairo_line_to(cr, x + 5, 88);
        stroke(cr, hex(0xffffff, 0.3), 2.5);
        // Both heights fall inside a rail, 30 to 43 and 66 to 79, so the nails sit where board and
        // rail cross.
        for (double y : {36.0, 72.0}) {
            ellipse(cr, x + 9, y, 1.8, 1.8);
            fill(cr, hex(0x4a4a4a));
        }
    }
}

void drawCell(cairo_t* cr, double w, double h, uint32_t colour)
{
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(colour, 0.82), tone(hex(colour, 0.82), -0.06));
    cairo_new_path(cr);
    // Inset by half the line width, so the whole 1-wide stroke stays inside the cell instead of
    // losing its outer half at the edge.
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    stroke(cr, hex(0xffffff, 0.35), 1);
}

void drawFrameLine(cairo_t* cr, double w, double h)
{
    // Half the shorter side rounds the ends fully, so one function serves both the 40 by 3 and the
    // 3 by 40 line.
    roundRect(cr, 0, 0, w, h, std::min(w, h) / 2);
    fillVertical(cr, 0, h, hex(0xa0662e), hex(0x6a3c14));
    cairo_new_path(cr);
}

void drawCountdown(cairo_t* cr, double w, double h, int n)
{
    // The inset of 1 leaves room for the ring: at 18 by 18 the radius is 8 and the stroke reaches
    // 8.8 of 9.
    ellipse(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
    fillRadial(cr, w * 0.35, h * 0.3, w * 0.7, hex(0xff8a7a), hex(0xd0202a));
    strokeKeep(cr, hex(0xffffff), 1.6);
    cairo_new_path(cr);
    TextStyle t;
    // Two digits need a smaller size to fit: 9.9 against 12.6 at a height of 18.
    t.size = h * (n >= 10 ? 0.55 : 0.7);
    t.outline = hex(0x7a0010);
    t.outlineWidth = 0.8;
    text(cr, std::to_string(n), w / 2, h / 2, t);
}

// A boar running sideways, facing left; `step` swaps the legs.
void drawBoarSide(cairo_t* cr, int step)
{
    Rgb fur = hex(0xa8703e), line = hex(0x4a2a10);
    groundShadow(cr, 52, 92, 40, 6);
    for (int i = 0; i < 4; ++i) {
        double x = 30 + i * 14 + (i % 2 ? 0 : 2);
        // Neighbouring legs swing opposite ways and the other step reverses all four: the first
        // leg goes 8 right for step 1 and 8 left for step 2. The body is drawn over their tops.
        double swing = ((i + step) % 2 ? 8 : -8);
        cairo_move_to(cr, x, 64);
        cairo_line_to(cr, x + swing, 88);
        stroke(cr, line, 7);
    }
    ellipse(cr, 56, 56, 36, 24);
    fillRadial(cr, 48, 42, 46, tone(fur, 0.4), tone(fur, -0.25));
    strokeKeep(cr, line, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, 36, 34);
    for (int i = 0; i < 6; ++i) {
        cairo_line_to(cr, 42 + i * 8, 22 + (i % 2) * 5);
        cairo_line_to(cr, 46 + i * 8, 34);
    }
    cairo_close_path(cr);
    fill(cr, tone(fur, -0.5));
    ellipse(cr, 26, 56, 18, 16);
    fillRadial(cr, 22, 48, 22, tone(fur, 0.4), tone(fur, -0.2));
    strokeKeep(cr, line, 3);
    cairo_new_path(cr);
    ellipse(cr, 10, 60, 7, 8);
    fill(cr, tone(fur, 0.25));
    ellipse(cr, 10, 60, 7, 8);
    stroke(cr, line, 2);
    ellipse(cr, 8, 58, 1.6, 2.4);
    fill(cr, line);
    ellipse(cr, 24, 50, 3, 3.5);
    fill(cr, hex(0x1a0a00));
    cairo_move_to(cr, 18, 44);
    cairo_line_to(cr, 30, 46);
    stroke(cr, line, 2.5);
    cairo_move_to(cr, 14, 68);
    cairo_curve_to(cr, 8, 70, 4, 64, 6, 58);
    stroke(cr, hex(0xfff8e8), 3);
    cairo_move_to(cr, 34, 40);
    cairo_line_to(cr, 40, 28);
    cairo_line_to(cr, 44, 42);
    fill(cr, tone(fur, -0.3));
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 92 + i * 2, 40 + i * 10);
        cairo_line_to(cr, 99, 40 + i * 10);
        stroke(cr, hex(0xffffff, 0.8), 2.5);
    }
}

// A boar seen from the front (running down) or the back (running up).
void drawBoarFront(cairo_t* cr, bool back, int step)
{
    Rgb fur = hex(0xa8703e), line = hex(0x4a2a10);
    groundShadow(cr, 50, 93, 30, 6);
    for (int i = 0; i < 2; ++i) {
        double side = i ? 1 : -1;
        // `step` is 0 or 1 here, where drawBoarSide is given 1 or 2, and picks the foot that is
        // raised by 6.
        double lift = (i == step) ? 6 : 0;
        cairo_move_to(cr, 50 + side * 16, 70);
        cairo_line_to(cr, 50 + side * 18, 90 - lift);
        stroke(cr, line, 8);
    }
    ellipse(cr, 50, 60, 30, 30);
    fillRadial(cr, 40, 46, 44, tone(fur, 0.4), tone(fur, -0.25));
    strokeKeep(cr, line, 3);
    cairo_new_path(cr);
    // The back view gets its own ears, mane and tail and returns; only the front view goes on to
    // the face.
    if (back) {
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, 50 + side * 8, 36);
            cairo_line_to(cr, 50 + side * 22, 22);
            cairo_line_to(cr, 50 + side * 26, 42);
            cairo_close_path(cr);
            fillVertical(cr, 22, 42, tone(fur, 0.1), tone(fur, -0.3));
            stroke(cr, line, 2.5);
        }
        cairo_move_to(cr, 40, 32);
        for (int i = 0; i < 5; ++i) {
            cairo_line_to(cr, 45 + i * 3, 24 + (i % 2) * 6);
        }
        cairo_line_to(cr, 60, 34);
        cairo_line_to(cr, 56, 70);
        cairo_line_to(cr, 44, 70);
        cairo_close_path(cr);
        fill(cr, tone(fur, -0.5));
        cairo_move_to(cr, 50, 86);
        cairo_curve_to(cr, 60, 92, 64, 82, 57, 80);
        cairo_curve_to(cr, 52, 79, 54, 86, 58, 86);
        stroke(cr, line, 2.5);
        return;
    }
    PigLook look;
    look.skin = fur;
    look.mood = PigMood::Fierce;
    look.tusks = true;
    look.mane = true;
    cairo_save(cr);
    cairo_translate(cr, 18, 10);
    // Shrinks the shared pig face so that 0 to 100 lands on x 18 to 82 and y 10 to 74, over the
    // body.
    cairo_scale(cr, 0.64, 0.64);
    drawPigFace(cr, look);
    cairo_restore(cr);
}

void drawHalo(cairo_t* cr, double w, double h)
{
    double cx = w / 2, cy = h / 2, r = w / 2;
    for (int i = 0; i < 16; ++i) {
        // Rays are 22.5 degrees apart and about 16.4 wide, so gaps of some 6 degrees stay clear.
        // All sixteen go into one path and are filled together by the gradient below.
        double a = i * M_PI / 8, da = M_PI / 22;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a - da) * r, cy + std::sin(a - da) * r);
        cairo_line_to(cr, cx + std::cos(a + da) * r, cy + std::sin(a + da) * r);
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.85, 0.3, 0.55);
    // Alpha reaches 0 at the rim, so the rays fade out instead of ending in an edge.
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.2, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this releases the one made here; without it each
    // drawing would leak a pattern.
    cairo_pattern_destroy(p);
    ellipse(cr, cx, cy, r * 0.35, r * 0.35);
    fillRadial(cr, cx, cy, r * 0.35, hex(0xffffff, 0.9), hex(0xfff0a0, 0));
    cairo_new_path(cr);
}

DrawFn boxed(std::function<void(cairo_t*)> body)
{
    // The returned function holds its own copy of `body`, so it can be called after boxed has
    // returned.
    return [body](cairo_t* cr, double w, double h) { inBox(cr, w, h, [&] { body(cr); }); };
}

} // namespace

void addBoardPictures(Catalog& c)
{
    for (int k = 0; k < 7; ++k) {
        PigLook look;
        look.skin = hex(kPigKinds[k].skin);
        look.mark = kPigKinds[k].mark;
        look.mood = k % 2 ? PigMood::Calm : PigMood::Happy;
        c.add(format("pig%d.png", k + 1), 40, 40, kParts, boxed([look](cairo_t* cr) { drawPigFace(cr, look); }));
    }
    c.add("pig_line.png", 40, 40, kParts, boxed(drawBoarFace));
    c.add("pig_bom.png", 40, 40, kParts, boxed(drawBlackPig));
    c.add("pig_sp.png", 40, 40, kParts, boxed([](cairo_t* cr) { drawGoldPot(cr, 0, 0, 0); }));
    c.add("unchi.png", 40, 40, kParts, boxed(drawPoop));
    c.add("infl.png", 40, 40, kParts, boxed(drawFluPig));
    c.add("old_pig.png", 40, 40, kParts, boxed(drawOldPig));
    c.add("ori.png", 40, 40, kParts, boxed(drawCage));
    c.add("wood_fence.png", 40, 40, kParts, boxed(drawFence));
    c.add("cell1.png", 40, 40, kParts, [](cairo_t* cr, double w, double h) { drawCell(cr, w, h, 0xfff4d8); });
    c.add("cell2.png", 40, 40, kParts, [](cairo_t* cr, double w, double h) { drawCell(cr, w, h, 0xffe3b0); });
    c.add("cell_line_x.png", 40, 3, kParts, drawFrameLine);
    c.add("cell_line_y.png", 3, 40, kParts, drawFrameLine);
    for (int n = 1; n <= 20; ++n)
        c.add(format("countdown%d.png", n), 18, 18, kParts,
              [n](cairo_t* cr, double w, double h) { drawCountdown(cr, w, h, n); });
    for (int step = 1; step <= 2; ++step) {
        c.add(format("inoshishi_left%d.png", step), 60, 48, kParts,
              boxed([step](cairo_t* cr) { drawBoarSide(cr, step); }));
        // The file names count steps from 1, but drawBoarFront compares with a leg index that
        // starts at 0, hence step - 1.
        c.add(format("inoshishi_down%d.png", step), 48, 56, kParts,
              boxed([step](cairo_t* cr) { drawBoarFront(cr, false, step - 1); }));
        c.add(format("inoshishi_up%d.png", step), 48, 56, kParts,
              boxed([step](cairo_t* cr) { drawBoarFront(cr, true, step - 1); }));
    }
    for (int f = 1; f <= 6; ++f) {
        // One cycle over six frames. The pot leans one way in frames 1 and 2, is upright at its
        // highest lift of 10 in frame 3, leans the other way in 4 and 5, and is back at rest in
        // frame 6, ready for frame 1 to follow.
        double tilt = std::sin(f * M_PI / 3) * 0.25, lift = std::fabs(std::sin(f * M_PI / 6)) * 10;
        c.add(format("kinchoki%d.png", f), 80, 80, kParts,
              boxed([tilt, lift, f](cairo_t* cr) { drawGoldPot(cr, tilt, lift, f); }));
    }
    c.add("Ani_Gokou.png", 200, 200, kParts, drawHalo);
}

} // namespace assetgen
