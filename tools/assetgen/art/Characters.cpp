// Story characters (three expressions each, facing right) and the speech-bubble marks of the story scenes.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/art/Pig.h"
#include "tools/assetgen/art/Widgets.h"

#include <cmath>
#include <functional>
#include <string>

namespace assetgen {

namespace {

// Draws story characters and speech-bubble marks with cairo and hands them to the catalog as named
// drawing callbacks. A character picture looks up its row in a table of colours, ear shape,
// muzzle, size and accessory key, then paints from back to front: tail, feet, body, arms, ears,
// head, face, accessory. The camel and the crane leave this path early and have their own
// side-view drawings. The expression travels down as a mood number: 2 is happy, 3 is surprised and
// other values give the resting face. The helpers share the context's current path, so a shape is
// built first, then painted, and the path must be empty before the next one starts.
const char* kCharas = "charas.plist";

struct Pt {
    double x = 0, y = 0;
};

// The ear shape picks a branch in drawEars. Pig and Pointed share one triangle and differ in the
// height of its tip.
enum class Ears { Pig, Round, Pointed, Big, None, Human };
// Selects the branch in drawMuzzle. Beak has a second effect in drawCharacter, where it swaps the
// oval feet for two thin legs.
enum class Muzzle { Snout, Light, Beak, Trunk, Nose, Turtle };

// One row of the cast table. For the camel and the crane drawCharacter reads just the extra key,
// because their own routines fix colours and proportions; changing the other fields of those two
// rows leaves their pictures as they are.
struct Character {
    uint32_t fur, belly;
    Ears ears;
    Muzzle muzzle;
    // Multiplies body height, body width and head radius together while the feet stay on the same
    // ground line. In a 160x200 picture a size of 1.0 gives a body 76 high and a head radius of
    // 48, and 0.6 gives 45.6 and 28.8.
    double size;       // 1 = full height
    // Does more than name an accessory: it also decides tails, brows, head colour and the two
    // side-view drawings. Comparisons wrap one side in std::string so that the text is compared
    // and not the pointers.
    const char* extra; // accessory key
};

// Numbered as the story tags them.
const Character kCast[19] = {
    {0xffa8c8, 0xffd8e6, Ears::Pig, Muzzle::Snout, 0.8, "scarf"},
    {0xff98bc, 0xffd8e6, Ears::Pig, Muzzle::Snout, 1.0, "apron"},
    {0xf0a0b8, 0xffd0e0, Ears::Pig, Muzzle::Snout, 1.0, "strawhat"},
    {0xfaf6f0, 0xffffff, Ears::Pig, Muzzle::Snout, 0.8, "bow"},
    {0x4a4658, 0x6a6678, Ears::Pig, Muzzle::Snout, 1.0, "cool"},
    {0xa8703e, 0xd0a070, Ears::Pointed, Muzzle::Snout, 1.0, "tusks"},
    {0xffc928, 0xfff0a0, Ears::Pig, Muzzle::Snout, 0.95, "beard"},
    {0xffd8b8, 0x4a7ad0, Ears::Human, Muzzle::Nose, 1.0, "overalls"},
    {0xff9a3a, 0xfff4e8, Ears::Pointed, Muzzle::Light, 0.95, "fox"},
    {0x8a8a9a, 0xd0d0d8, Ears::Pointed, Muzzle::Light, 1.0, "wolf"},
    {0x3a3a4a, 0x5a5a6a, Ears::None, Muzzle::Beak, 0.6, "crow"},
    {0xffffff, 0xffffff, Ears::Round, Muzzle::Light, 1.0, "panda"},
    {0x9aa8c0, 0xb8c4d8, Ears::Big, Muzzle::Trunk, 1.0, ""},
    {0xffa030, 0xfff4e0, Ears::Round, Muzzle::Light, 1.0, "tiger"},
    {0xd8a860, 0xf0d098, Ears::Round, Muzzle::Light, 1.0, "camel"},
    {0xa86a3a, 0xf0c8a0, Ears::Human, Muzzle::Light, 0.9, "monkey"},
    {0xffffff, 0xffffff, Ears::None, Muzzle::Beak, 1.0, "crane"},
    {0xffe04a, 0xfff0a0, Ears::None, Muzzle::Beak, 0.6, "chick"},
    {0x7ab85a, 0xe8d890, Ears::None, Muzzle::Turtle, 0.85, "turtle"},
};

// Paints the path the caller has just built: a radial fill around the light point, then a dark
// line over the same path. The fill has to leave the path in place for the line, and the path is
// cleared at the end so that the next shape does not join this one. The line is 3 units wide
// whatever the character's size.
void outlined(cairo_t* cr, Rgb c, double lightX, double lightY, double r)
{
    fillRadial(cr, lightX, lightY, r, tone(c, 0.45), tone(c, -0.18));
    strokeKeep(cr, tone(c, -0.65), 3);
    cairo_new_path(cr);
}

// A tapering tube along a curve (trunks, necks, tails), outlined as one shape.
void tube(cairo_t* cr, Pt a, Pt c1, Pt c2, Pt b, double r0, double r1, Rgb colour, bool wrinkles = true)
{
    // With 28 steps there are 29 overlapping circles in a pass, ends included. A long or thin tube
    // needs them close together, or its edge would look beaded.
    const int steps = 28;
    // Point on the cubic Bezier curve from a to b with control points c1 and c2, for t from 0 to
    // 1.
    auto at = [&](double t) {
        double u = 1 - t;
        return Pt{u * u * u * a.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * b.x,
                  u * u * u * a.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * b.y};
    };
    // The whole dark pass must finish before the coloured one starts. The dark circles are 1.5
    // larger, so a rim is left outside; mixing the passes would put dark circles on top of colour
    // already laid down.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i <= steps; ++i) {
            // The radius changes evenly from r0 to r1. A full-size trunk, with a head radius of
            // 48, goes from 9.6 at the root to 4.32 at the tip.
            double t = double(i) / steps, rad = r0 + (r1 - r0) * t;
            Pt p = at(t);
            ellipse(cr, p.x, p.y, rad + (pass == 0 ? 1.5 : 0), rad + (pass == 0 ? 1.5 : 0));
            // The shade runs from tone 0.1 at the start of the tube to -0.1 at its end, so the far
            // end is a little darker.
            fill(cr, pass == 0 ? tone(colour, -0.65) : tone(colour, 0.1 - 0.2 * t));
        }
    for (int i = 1; i < (wrinkles ? 4 : 0); ++i) { // wrinkles across the tube
        // The three wrinkles fall at t = 0.40, 0.55 and 0.70, which keeps them away from both
        // ends. The radius is worked out as in the circles above, so they narrow with the tube.
        double t = 0.25 + i * 0.15, rad = r0 + (r1 - r0) * t;
        // A second point slightly further along gives the direction of the curve. The largest
        // value used is 0.72, still inside the curve.
        Pt p = at(t), q = at(t + 0.02);
        // The lower limit on the length avoids a division by zero when the two points coincide.
        double dx = q.x - p.x, dy = q.y - p.y, len = std::max(1e-6, std::hypot(dx, dy));
        // (-dy, dx) is the direction turned by a right angle, so the line crosses the tube. It
        // reaches 0.7 of the radius to either side and stops short of the rim.
        cairo_move_to(cr, p.x - dy / len * rad * 0.7, p.y + dx / len * rad * 0.7);
        cairo_line_to(cr, p.x + dy / len * rad * 0.7, p.y - dx / len * rad * 0.7);
        stroke(cr, tone(colour, -0.4), 1.2);
    }
}

// Must run before the head is painted, since the head oval covers the lower ends of the ears and
// makes them look attached. cx, cy and r are the centre and radius of the head.
void drawEars(cairo_t* cr, const Character& ch, double cx, double cy, double r)
{
    Rgb fur = hex(ch.fur);
    for (double side : {-1.0, 1.0}) {
        double ex = cx + r * 0.1 + side * r * 0.58; // the head is turned a little to the right
        switch (ch.ears) {
        case Ears::Pig:
        case Ears::Pointed:
            cairo_move_to(cr, ex - r * 0.28, cy - r * 0.6);
            // The tip leans outwards by 0.12 r. Pointed ears reach 1.35 r above the head's centre
            // and pig ears 1.15 r; for r = 48 that is about 65 against 55.
            cairo_line_to(cr, ex + side * r * 0.12, cy - r * (ch.ears == Ears::Pointed ? 1.35 : 1.15));
            cairo_line_to(cr, ex + r * 0.3, cy - r * 0.55);
            cairo_close_path(cr);
            outlined(cr, fur, ex, cy - r, r);
            break;
        case Ears::Round:
            ellipse(cr, ex, cy - r * 0.78, r * 0.28, r * 0.28);
            outlined(cr, ch.extra == std::string("panda") ? hex(0x2a2a2a) : fur, ex, cy - r, r * 0.4);
            break;
        case Ears::Big:
            // Big and human ears sit beside the head and are placed from cx directly, without the
            // small shift to the right that the upper ears get.
            ellipse(cr, cx + side * r * 0.95, cy, r * 0.55, r * 0.75);
            outlined(cr, fur, cx + side * r, cy - r * 0.3, r);
            break;
        case Ears::Human:
            ellipse(cr, cx + side * r * 0.98, cy + r * 0.05, r * 0.18, r * 0.24);
            outlined(cr, fur, cx + side * r, cy, r * 0.3);
            break;
        case Ears::None:
            break;
        }
    }
}

// Draws both eyes of a head seen nearly from the front. The pair is centred 0.12 r right of the
// head's centre to suggest the turn: with cx = 80 and r = 48 the eyes are at about 70.4 and 101.1.
// Other code repeats these offsets, such as the panda patches and the cheeks, so they have to move
// together.
void drawEyes(cairo_t* cr, double cx, double cy, double r, int mood, bool brows)
{
    Rgb ink = hex(0x2a1a14);
    for (double side : {-1.0, 1.0}) {
        double ex = cx + r * 0.12 + side * r * 0.32, ey = cy - r * 0.08;
        if (mood == 2) {
            // A happy eye is closed: a single upward arch with no white and no pupil.
            cairo_move_to(cr, ex - r * 0.12, ey + r * 0.04);
            cairo_curve_to(cr, ex - r * 0.06, ey - r * 0.1, ex + r * 0.06, ey - r * 0.1, ex + r * 0.12, ey + r * 0.04);
            stroke(cr, ink, r * 0.07);
        } else if (mood == 3) {
            ellipse(cr, ex, ey, r * 0.13, r * 0.16);
            fill(cr, hex(0xffffff));
            // The same oval is built a second time because the fill has used up the path, and the
            // outline needs it again.
            ellipse(cr, ex, ey, r * 0.13, r * 0.16);
            stroke(cr, ink, r * 0.04);
            ellipse(cr, ex + r * 0.03, ey + r * 0.02, r * 0.06, r * 0.07);
            fill(cr, ink);
        } else {
            ellipse(cr, ex + r * 0.03, ey, r * 0.09, r * 0.12);
            fill(cr, ink);
            ellipse(cr, ex, ey - r * 0.05, r * 0.04, r * 0.04);
            fill(cr, hex(0xffffff));
        }
        if (brows) {
            // The end nearer the nose is the lower one on both sides, which gives a stern look.
            // For the left eye the line starts at -0.04 r and ends at +0.04 r around the brow's
            // height, and the side factor mirrors this for the right eye.
            cairo_move_to(cr, ex - r * 0.14, ey - r * 0.26 + (mood == 3 ? -r * 0.06 : 0) + side * r * 0.04);
            cairo_line_to(cr, ex + r * 0.14, ey - r * 0.26 - side * r * 0.04);
            stroke(cr, ink, r * 0.06);
        }
    }
}

// x and y place the mouth and r sets its scale, so a caller need not pass a real head radius; the
// camel passes 30. Mood 3 gives a small round mouth, 2 an open smile and the rest a gentle curve.
void drawMouth(cairo_t* cr, double x, double y, double r, int mood)
{
    Rgb ink = hex(0x5a2a1a);
    if (mood == 3) {
        ellipse(cr, x, y, r * 0.08, r * 0.1);
        fill(cr, ink);
    } else if (mood == 2) {
        cairo_move_to(cr, x - r * 0.16, y - r * 0.04);
        cairo_curve_to(cr, x - r * 0.1, y + r * 0.16, x + r * 0.1, y + r * 0.16, x + r * 0.16, y - r * 0.04);
        cairo_close_path(cr);
        fill(cr, hex(0xc83a4a));
    } else {
        cairo_move_to(cr, x - r * 0.12, y);
        cairo_curve_to(cr, x - r * 0.06, y + r * 0.08, x + r * 0.06, y + r * 0.08, x + r * 0.12, y);
        stroke(cr, ink, r * 0.05);
    }
}

// Paints the nose part and, apart from the beak, the mouth that goes with it. Everything hangs on
// one point, 0.2 r right of and 0.3 r below the head's centre, which keeps the face turned to the
// right.
void drawMuzzle(cairo_t* cr, const Character& ch, double cx, double cy, double r, int mood)
{
    double mx = cx + r * 0.2, my = cy + r * 0.3;
    Rgb fur = hex(ch.fur);
    switch (ch.muzzle) {
    case Muzzle::Snout:
        ellipse(cr, mx, my, r * 0.3, r * 0.21);
        outlined(cr, tone(fur, -0.05), mx - r * 0.1, my - r * 0.1, r * 0.4);
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, mx + side * r * 0.1, my, r * 0.05, r * 0.08);
            fill(cr, tone(fur, -0.6));
        }
        // The mouth sits below the snout oval, which reaches 0.21 r down from its centre; at 0.32
        // r the two stay apart.
        drawMouth(cr, mx, my + r * 0.32, r, mood);
        break;
    case Muzzle::Light:
        ellipse(cr, mx, my, r * 0.36, r * 0.26);
        fill(cr, hex(ch.belly));
        ellipse(cr, mx + r * 0.02, my - r * 0.1, r * 0.1, r * 0.07);
        fill(cr, hex(0x2a1a14));
        drawMouth(cr, mx, my + r * 0.1, r, mood);
        break;
    case Muzzle::Beak:
        // The beak has one shape for the three moods, so a bird's expression comes from its eyes,
        // its arm and the sweat drop.
        cairo_move_to(cr, mx - r * 0.1, my - r * 0.15);
        cairo_line_to(cr, mx + r * 0.55, my);
        cairo_line_to(cr, mx - r * 0.1, my + r * 0.12);
        cairo_close_path(cr);
        outlined(cr, ch.extra == std::string("crane") ? hex(0xe8c040) : hex(0xffa020), mx, my - r * 0.1, r * 0.5);
        break;
    case Muzzle::Trunk: {
        // Mouth and tusks go first because the trunk is painted over them and hides their inner
        // ends.
        drawMouth(cr, mx - r * 0.32, my + r * 0.3, r, mood);
        for (double side : {-1.0, 1.0}) { // small tusks either side of the trunk's root
            cairo_move_to(cr, mx + side * r * 0.2, my + r * 0.15);
            cairo_curve_to(cr, mx + side * r * 0.22, my + r * 0.35, mx + side * r * 0.1 + r * 0.1, my + r * 0.42,
                           mx + side * r * 0.05 + r * 0.18, my + r * 0.4);
            // The same curve is stroked twice, wide and dark, then narrower and cream. The
            // difference leaves an edge of 0.025 r per side, 1.2 units for r = 48.
            strokeKeep(cr, hex(0x8a7a6a), r * 0.12);
            stroke(cr, hex(0xfffaf0), r * 0.07);
        }
        // Raised when happy, hanging and curled forward otherwise.
        double lift = mood == 2 ? -r * 1.3 : 0;
        // For r = 48 a hanging trunk ends 26.4 units below the muzzle point. The happy lift of
        // 62.4 brings the end to 36 units above it, and the second control point takes 0.4 of the
        // lift so that the bend stays smooth.
        tube(cr, {mx, my - r * 0.15}, {mx + r * 0.1, my + r * 0.55}, {mx + r * 0.55, my + r * 0.95 + lift * 0.4},
             {mx + r * 0.8, my + r * 0.55 + lift}, r * 0.2, r * 0.09, fur);
        break;
    }
    case Muzzle::Nose:
        ellipse(cr, mx, my - r * 0.05, r * 0.09, r * 0.08);
        fill(cr, tone(fur, -0.2));
        drawMouth(cr, mx, my + r * 0.2, r, mood);
        break;
    case Muzzle::Turtle:
        drawMouth(cr, mx, my + r * 0.1, r, mood);
        break;
    }
}

// The turtle's domed shell, worn on its back (the left, as it faces right), with scutes and a rim.
void drawShell(cairo_t* cr, double cx, double by, double bw, double bodyH)
{
    // by is the middle of the body, not its foot. The shell is centred 0.4 bw to the left and runs
    // from 1.35 bw left to 0.55 bw right of cx, so it covers a good part of the body and belly
    // painted before it.
    double sx = cx - bw * 0.4, sy = by - bodyH * 0.05, rx = bw * 0.95, ry = bodyH * 0.62;
    ellipse(cr, sx, sy, rx, ry);
    fillRadial(cr, sx - rx * 0.3, sy - ry * 0.4, rx * 1.4, hex(0x8ac05a), hex(0x3a6a2a));
    strokeKeep(cr, hex(0x2a4a1a), 3);
    cairo_new_path(cr);
    ellipse(cr, sx, sy, rx - 2, ry - 2); // the pale rim
    stroke(cr, hex(0xe8d890), 4);
    // Plate centres as fractions of the shell's radii, one in the middle and six around it. The
    // loop scales them by a further 0.8, so the top plate lies at about half of the shell's height
    // radius and stays within the rim.
    const double scutes[][2] = {{0, 0}, {-0.5, -0.3}, {0.5, -0.3}, {-0.5, 0.35}, {0.5, 0.35}, {0, -0.62}, {0, 0.62}};
    for (const auto& sc : scutes) {
        // Two equal radii turn the three-pointed star into a six-sided plate.
        star(cr, sx + sc[0] * rx * 0.8, sy + sc[1] * ry * 0.8, rx * 0.2, rx * 0.2, 3, M_PI / 6);
        strokeKeep(cr, hex(0x2a4a1a), 2);
        fill(cr, hex(0x6aa04a, 0.8));
    }
}

// Paints what must lie behind the body, so drawCharacter calls it before feet and body, which then
// hide the root of the tail. by is the middle of the body and bw its half width. Keys without a
// branch here add nothing.
void drawExtrasBehind(cairo_t* cr, const std::string& extra, double cx, double by, double bw, Rgb fur)
{
    if (extra == "fox" || extra == "wolf") { // a big bushy tail swept up behind
        // These colours repeat the fur values of the fox and wolf rows, and the tip below repeats
        // their belly values. A change in the cast table has to be made here as well.
        Rgb tail = extra == "fox" ? hex(0xff9a3a) : hex(0x8a8a9a);
        cairo_move_to(cr, cx - bw * 0.5, by + bw * 0.5);
        cairo_curve_to(cr, cx - bw * 1.5, by + bw * 0.5, cx - bw * 1.7, by - bw * 0.6, cx - bw * 1.2, by - bw * 1.1);
        cairo_curve_to(cr, cx - bw * 1.1, by - bw * 0.5, cx - bw * 0.8, by - bw * 0.1, cx - bw * 0.4, by);
        cairo_close_path(cr);
        outlined(cr, tail, cx - bw * 1.2, by - bw * 0.4, bw * 1.2);
        cairo_move_to(cr, cx - bw * 1.2, by - bw * 1.1); // pale tip
        cairo_curve_to(cr, cx - bw * 1.45, by - bw * 0.85, cx - bw * 1.5, by - bw * 0.6, cx - bw * 1.45,
                       by - bw * 0.45);
        cairo_curve_to(cr, cx - bw * 1.3, by - bw * 0.6, cx - bw * 1.2, by - bw * 0.8, cx - bw * 1.2, by - bw * 1.1);
        fill(cr, hex(extra == "fox" ? 0xfff4e8 : 0xd0d0d8));
    }
    if (extra == "tiger" || extra == "monkey") {
        cairo_move_to(cr, cx - bw * 0.4, by + bw * 0.2);
        cairo_curve_to(cr, cx - bw * 1.0, by, cx - bw * 0.9, by - bw * 0.7, cx - bw * 0.6, by - bw * 0.8);
        stroke(cr,
               extra == "fox"         ? hex(0xff9a3a)
                   : extra == "wolf"  ? hex(0x7a7a8a)
                   : extra == "tiger" ? hex(0xffa030)
                                      : hex(0xa86a3a),
               bw * 0.22);
    }
    if (extra == "crow" || extra == "chick") {
        cairo_move_to(cr, cx - bw * 0.2, by - bw * 0.2);
        cairo_curve_to(cr, cx - bw * 0.9, by - bw * 0.3, cx - bw * 0.9, by + bw * 0.3, cx - bw * 0.2, by + bw * 0.3);
        cairo_close_path(cr);
        outlined(cr, extra == "crow" ? hex(0x2a2a3a) : hex(0xffd030), cx - bw * 0.5, by - bw * 0.2, bw);
    }
    // These seven keys are how the code recognises a pig. A pig with a new accessory key gets no
    // curly tail until its key is added to this list.
    if (extra == "scarf" || extra == "apron" || extra == "strawhat" || extra == "bow" || extra == "cool" ||
        extra == "tusks" || extra == "beard") { // a curly pig's tail at the back
        double tx = cx - bw * 1.02, ty = by;
        // The full curl is stroked in the dark colour first and then in fur colour at a smaller
        // width. Drawing it piece by piece would leave dark marks where the curl crosses itself.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, tx + bw * 0.2, ty);
            cairo_curve_to(cr, tx - bw * 0.1, ty, tx - bw * 0.35, ty - bw * 0.25, tx - bw * 0.15, ty - bw * 0.4);
            cairo_curve_to(cr, tx + bw * 0.02, ty - bw * 0.5, tx + bw * 0.05, ty - bw * 0.22, tx - bw * 0.12,
                           ty - bw * 0.24);
            cairo_curve_to(cr, tx - bw * 0.25, ty - bw * 0.25, tx - bw * 0.3, ty - bw * 0.45, tx - bw * 0.4,
                           ty - bw * 0.45);
            stroke(cr, pass == 0 ? tone(fur, -0.65) : fur, pass == 0 ? bw * 0.14 : bw * 0.08);
        }
    }
}

// Paints the accessory last, over the finished face and body. The branches form one chain, so a
// character gets at most one of them, and keys without a branch add nothing. Sizes follow the head
// radius r, and items worn on the body start from bodyTop.
void drawExtrasFront(cairo_t* cr, const std::string& extra, double cx, double cy, double r, double bodyTop)
{
    if (extra == "scarf") {
        cairo_move_to(cr, cx - r * 0.6, bodyTop + 4);
        cairo_curve_to(cr, cx - r * 0.2, bodyTop + 14, cx + r * 0.3, bodyTop + 14, cx + r * 0.65, bodyTop + 4);
        stroke(cr, hex(0xe0203a), r * 0.2);
        roundRect(cr, cx - r * 0.55, bodyTop + 6, r * 0.2, r * 0.5, 3);
        fill(cr, hex(0xc0102a));
    } else if (extra == "apron") {
        roundRect(cr, cx - r * 0.45, bodyTop + 10, r * 0.9, r * 0.9, 8);
        fillVertical(cr, bodyTop, bodyTop + r, hex(0xffffff), hex(0xf0e0f0));
        strokeKeep(cr, hex(0xd05a8a), 2);
        cairo_new_path(cr);
        heart(cr, cx, bodyTop + r * 0.5, r * 0.3);
        fill(cr, hex(0xff6a9a));
    } else if (extra == "strawhat") {
        // Brim, crown and band follow in this order: the crown covers the middle of the brim, and
        // the band hides the seam between them.
        ellipse(cr, cx, cy - r * 0.72, r * 1.05, r * 0.2);
        outlined(cr, hex(0xffe07a), cx, cy - r, r);
        cairo_move_to(cr, cx - r * 0.55, cy - r * 0.72);
        cairo_curve_to(cr, cx - r * 0.5, cy - r * 1.3, cx + r * 0.5, cy - r * 1.3, cx + r * 0.55, cy - r * 0.72);
        cairo_close_path(cr);
        outlined(cr, hex(0xffe07a), cx, cy - r * 1.2, r);
        cairo_rectangle(cr, cx - r * 0.55, cy - r * 0.9, r * 1.1, r * 0.12);
        fill(cr, hex(0xe02a2a));
    } else if (extra == "bow") {
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + r * 0.5, cy - r * 0.7);
            cairo_line_to(cr, cx + r * 0.5 + side * r * 0.35, cy - r * 0.95);
            cairo_line_to(cr, cx + r * 0.5 + side * r * 0.35, cy - r * 0.45);
            cairo_close_path(cr);
            outlined(cr, hex(0xff5a8a), cx + r * 0.5, cy - r, r * 0.5);
        }
    } else if (extra == "cool") {
        // The glasses cover heights from cy - 0.22 r to cy + 0.04 r. The resting eyes span -0.20 r
        // to +0.04 r, so moving the eyes means moving the glasses too.
        roundRect(cr, cx - r * 0.35, cy - r * 0.22, r * 0.9, r * 0.26, r * 0.1);
        fill(cr, hex(0x1a1a1a));
        cairo_move_to(cr, cx - r * 0.2, cy - r * 0.18);
        cairo_line_to(cr, cx - r * 0.05, cy - r * 0.18);
        stroke(cr, hex(0xffffff, 0.7), 2);
    } else if (extra == "tusks") {
        for (double side : {-1.0, 1.0}) {
            // The tusks are centred on cx + 0.2 r, the same horizontal position as the snout in
            // drawMuzzle.
            cairo_move_to(cr, cx + r * 0.2 + side * r * 0.28, cy + r * 0.45);
            cairo_curve_to(cr, cx + r * 0.2 + side * r * 0.42, cy + r * 0.4, cx + r * 0.2 + side * r * 0.45,
                           cy + r * 0.2, cx + r * 0.2 + side * r * 0.42, cy + r * 0.1);
            stroke(cr, hex(0xfff8e8), r * 0.1);
        }
    } else if (extra == "beard") {
        cairo_move_to(cr, cx - r * 0.2, cy + r * 0.55);
        cairo_curve_to(cr, cx - r * 0.1, cy + r * 1.2, cx + r * 0.5, cy + r * 1.2, cx + r * 0.6, cy + r * 0.55);
        cairo_close_path(cr);
        outlined(cr, hex(0xffffff), cx, cy + r * 0.6, r * 0.6);
        // The staff stands 1.2 r from the centre. The forward hand ends at 1.25 bw, and bw equals
        // r, so the hand seems to hold it.
        cairo_move_to(cr, cx + r * 1.2, bodyTop - r * 0.2);
        cairo_line_to(cr, cx + r * 1.2, bodyTop + r * 2.2);
        stroke(cr, hex(0x8a5a2a), r * 0.1);
    } else if (extra == "overalls") {
        // Angles from 1.1 to 1.9 pi trace the upper part of a circle, because y grows downwards in
        // cairo. The thick stroke forms a cap over the hair.
        cairo_arc(cr, cx, cy - r * 0.3, r * 0.85, M_PI * 1.1, M_PI * 1.9);
        stroke(cr, hex(0x6a3a1a), r * 0.28);
    } else if (extra == "panda") {
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, cx + r * 0.12 + side * r * 0.32, cy - r * 0.06, r * 0.2, r * 0.16);
            fill(cr, hex(0x2a2a2a, 0.9));
        }
    } else if (extra == "tiger") {
        for (int i = 0; i < 3; ++i) {
            // Three forehead stripes at offsets of -0.2 r, 0 and 0.2 r, with their lower ends
            // leaning slightly to the right.
            cairo_move_to(cr, cx - r * 0.2 + i * r * 0.2, cy - r * 0.95);
            cairo_line_to(cr, cx - r * 0.15 + i * r * 0.2, cy - r * 0.7);
            stroke(cr, hex(0x3a2a1a), r * 0.08);
        }
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx + side * r * 0.95, cy);
            cairo_line_to(cr, cx + side * r * 0.7, cy + r * 0.05);
            stroke(cr, hex(0x3a2a1a), r * 0.08);
        }
    } else if (extra == "crow") {
        roundRect(cr, cx + r * 0.3, bodyTop + r * 0.6, r * 0.6, r * 0.4, 4);
        fillVertical(cr, bodyTop, bodyTop + r, hex(0xffffff), hex(0xe8e0d0));
        stroke(cr, hex(0x8a6a3a), 1.5);
    }
}

// Several shapes filled as one body: the outline runs round the outside only.
void silhouette(cairo_t* cr, const std::function<void()>& shapes, Rgb colour, double lightX, double lightY, double r)
{
    // The callback runs twice, once for the line and once for the fill, so it should add to the
    // path and paint nothing. The fill covers the inner half of the 6 wide line and the lines
    // where shapes overlap, leaving 3 units outside. Overlapping parts should run the same way
    // round, since cairo's default winding rule leaves a hole where opposite directions cancel.
    shapes();
    strokeKeep(cr, tone(colour, -0.65), 6);
    cairo_new_path(cr);
    shapes();
    fillRadial(cr, lightX, lightY, r, tone(colour, 0.45), tone(colour, -0.18));
    cairo_new_path(cr);
}

// One eye of a head seen from the side, e = its radius.
void drawSideEye(cairo_t* cr, double x, double y, double e, int mood, bool sleepy)
{
    Rgb ink = hex(0x2a1a14);
    if (mood == 2) {
        cairo_move_to(cr, x - e, y + e * 0.3);
        cairo_curve_to(cr, x - e * 0.5, y - e * 0.8, x + e * 0.5, y - e * 0.8, x + e, y + e * 0.3);
        stroke(cr, ink, e * 0.55);
        // The closed happy eye is complete here, so neither the white nor the eyelid below is
        // drawn.
        return;
    }
    // Surprise enlarges the white by a quarter while the pupil keeps its size, which makes the eye
    // look wide open.
    double open = mood == 3 ? 1.25 : 1.0;
    ellipse(cr, x, y, e * open, e * 1.15 * open);
    fill(cr, hex(0xffffff));
    ellipse(cr, x, y, e * open, e * 1.15 * open);
    stroke(cr, ink, e * 0.25);
    ellipse(cr, x + e * 0.3, y + e * 0.1, e * 0.55, e * 0.65);
    fill(cr, ink);
    ellipse(cr, x + e * 0.1, y - e * 0.3, e * 0.22, e * 0.22);
    fill(cr, hex(0xffffff));
    if (sleepy && mood == 1) { // a heavy, easy-going eyelid
        cairo_move_to(cr, x - e * 1.2, y - e * 0.1);
        // The lid peaks at y - 1.15 e, exactly the top of the resting eye, and is 0.2 e wider on
        // either side. It is painted last so that it hides the upper part of the white and pupil.
        // Its colour is fixed and suits the camel, the one caller that asks for it.
        cairo_curve_to(cr, x - e * 0.6, y - e * 1.5, x + e * 0.6, y - e * 1.5, x + e * 1.2, y - e * 0.1);
        cairo_close_path(cr);
        fill(cr, hex(0xc08a48));
        cairo_move_to(cr, x - e * 1.2, y - e * 0.1);
        cairo_line_to(cr, x + e * 1.2, y - e * 0.1);
        stroke(cr, ink, e * 0.25);
    }
}

// The tip lies s above the given point and the round end 0.75 s below it; the second curve mirrors
// the first back to the tip.
void sweatDrop(cairo_t* cr, double x, double y, double s)
{
    cairo_move_to(cr, x, y - s);
    cairo_curve_to(cr, x + s * 0.75, y, x + s * 0.6, y + s * 0.75, x, y + s * 0.75);
    cairo_curve_to(cr, x - s * 0.6, y + s * 0.75, x - s * 0.75, y, x, y - s);
    outlined(cr, hex(0x8ad0ff), x, y, s);
}

// The camel stands side-on so its humps and long neck read at a glance.
void drawCamel(cairo_t* cr, double w, double h, int mood)
{
    cairo_save(cr);
    // Coordinates below are written for a 160x200 sheet, and this scale fits them to the requested
    // size. The save and restore around the drawing keep the scale from leaking to the caller.
    cairo_scale(cr, w / 160, h / 200);
    cairo_translate(cr, 80, 192); // a touch smaller and left, so the muzzle clears the edge
    cairo_scale(cr, 0.92, 0.92);
    // Together with the two calls before it, this shrinks the drawing around its ground point and
    // moves (88, 192) to (80, 192). The muzzle's right edge at x = 160 ends up at (160 - 88) *
    // 0.92 + 80 = 146.24, while the feet keep their ground line.
    cairo_translate(cr, -88, -192);
    Rgb fur = hex(0xd8a860);
    groundShadow(cr, 80, 192, 64, 6);
    // The far pair is painted before the near one, in a darker tone, slightly thinner and ending 2
    // units higher, which gives depth.
    for (double x : {52.0, 112.0}) // the far legs, in shade
        tube(cr, {x, 116}, {x, 140}, {x - 1, 165}, {x, 186}, 5.5, 4.5, tone(fur, -0.2), false);
    cairo_move_to(cr, 27, 106); // tail with a tuft
    cairo_curve_to(cr, 17, 116, 20, 130, 16, 142);
    strokeKeep(cr, tone(fur, -0.65), 5);
    stroke(cr, fur, 2.5);
    ellipse(cr, 16, 145, 4, 6);
    fill(cr, hex(0x7a5a2a));
    // The legs start at y = 116, inside the body, whose lower edge is at 134. The silhouette
    // painted later hides their upper ends.
    for (double x : {40.0, 100.0})
        tube(cr, {x, 116}, {x, 140}, {x + 1, 165}, {x, 188}, 6, 5, fur, false);
    for (double x : {40.0, 52.0, 100.0, 112.0}) { // hooves
        ellipse(cr, x + 1, 189, 7, 3.5);
        fill(cr, hex(0x6a4a2a));
    }
    // Body, humps, neck and head go through silhouette as one path, so no outline shows where they
    // meet. Ear, eye and mouth must come after it or they would be covered.
    silhouette(
        cr,
        [cr] {
            ellipse(cr, 72, 112, 48, 22); // body
            ellipse(cr, 54, 90, 22, 22);  // back hump
            ellipse(cr, 86, 92, 20, 18);  // front hump
            cairo_new_sub_path(cr);       // neck
            cairo_move_to(cr, 98, 114);
            cairo_curve_to(cr, 114, 104, 110, 74, 120, 56);
            cairo_line_to(cr, 138, 58);
            cairo_curve_to(cr, 128, 80, 128, 108, 116, 124);
            cairo_close_path(cr);
            ellipse(cr, 130, 48, 17, 13); // head
            ellipse(cr, 147, 55, 13, 10); // long muzzle
        },
        fur, 60, 70, 110);
    for (int i = 0; i < 5; ++i) { // shaggy tufts on the humps
        // Tufts stand at x = 44, 55, 66, 77 and 88, with alternate ones 3 units lower to look
        // uneven.
        double x = 44 + i * 11;
        cairo_move_to(cr, x, 76 + (i % 2) * 3);
        cairo_line_to(cr, x + 3, 71 + (i % 2) * 3);
        stroke(cr, tone(fur, -0.35), 2);
    }
    ellipse(cr, 121, 36, 4, 7); // ear
    outlined(cr, tone(fur, -0.1), 121, 32, 8);
    ellipse(cr, 140, 53, 5, 3);
    fill(cr, hex(0xff6f8f, mood == 2 ? 0.55 : 0.35));
    drawSideEye(cr, 133, 44, 4.2, mood, true);
    cairo_move_to(cr, 154, 50); // nostril
    cairo_line_to(cr, 157, 53);
    stroke(cr, hex(0x5a3a1a), 2);
    drawMouth(cr, 150, 62, 30, mood);
    if (mood == 3)
        sweatDrop(cr, 152, 28, 6);
    cairo_restore(cr);
}

// The crane: a white bird on long legs with a black-tipped tail, a long neck, a red crown and a long beak.
void drawCrane(cairo_t* cr, double w, double h, int mood)
{
    cairo_save(cr);
    cairo_scale(cr, w / 160, h / 200);
    Rgb white = hex(0xfafaf6), ink = hex(0x26262e), leg = hex(0x4a4a52);
    groundShadow(cr, 80, 192, 40, 5);
    // The knee lies 3 units to the left of the hip, behind it for a bird facing right. One toe
    // points back and two point forward.
    for (double side : {0.0, 1.0}) { // legs with a backward knee and three toes
        double x = 70 + side * 16;
        cairo_move_to(cr, x, 122);
        cairo_line_to(cr, x - 3, 156);
        cairo_line_to(cr, x + 2, 189);
        stroke(cr, leg, 3.5);
        for (double toe : {-8.0, 2.0, 10.0}) {
            cairo_move_to(cr, x + 2, 189);
            cairo_line_to(cr, x + 2 + toe, 191);
            stroke(cr, leg, 2.5);
        }
    }
    // Painted before the body, whose oval then covers the root of these feathers.
    cairo_move_to(cr, 48, 100); // the black bustle over the tail
    cairo_curve_to(cr, 26, 96, 12, 116, 16, 132);
    cairo_curve_to(cr, 24, 124, 28, 128, 30, 136);
    cairo_curve_to(cr, 36, 124, 42, 124, 50, 118);
    cairo_close_path(cr);
    outlined(cr, ink, 30, 110, 30);
    silhouette(
        cr, [cr] { ellipse(cr, 72, 108, 36, 20); }, white, 70, 96, 44);
    cairo_move_to(cr, 50, 100); // the folded wing
    cairo_curve_to(cr, 70, 92, 94, 98, 100, 106);
    cairo_curve_to(cr, 88, 118, 62, 120, 44, 112);
    cairo_close_path(cr);
    fillVertical(cr, 92, 120, hex(0xffffff), hex(0xe4e4ec));
    strokeKeep(cr, hex(0xa8a8b8), 1.5);
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) { // black flight-feather tips at the wing's end
        cairo_move_to(cr, 52 - i * 3, 104 + i * 4);
        cairo_line_to(cr, 34 - i * 4, 112 + i * 5);
        stroke(cr, ink, 3);
    }
    // The neck is two tubes that meet at (103, 72) with the same radius of 5.5, so the change from
    // white to dark shows no step. Moving the joint means changing both calls.
    tube(cr, {96, 104}, {110, 96}, {110, 82}, {103, 72}, 6.5, 5.5, white, false);
    tube(cr, {103, 72}, {97, 62}, {101, 48}, {111, 42}, 5.5, 5, ink, false);
    // The head is painted after the neck so that it covers the tube's upper end; cheek and crown
    // then go on top.
    silhouette(
        cr, [cr] { ellipse(cr, 114, 38, 11, 10); }, white, 110, 32, 14);
    ellipse(cr, 108, 42, 5, 5); // dark cheek
    fill(cr, ink);
    ellipse(cr, 114, 29.5, 6, 3.5); // red crown
    fill(cr, hex(0xe0202a));
    Rgb beak = hex(0xc8b450);
    // The beak is one closed wedge at rest and two separate wedges in the other moods. Both
    // versions start at x = 122, just inside the head, whose right edge is at 125.
    if (mood == 1) {
        cairo_move_to(cr, 122, 35);
        cairo_line_to(cr, 154, 41);
        cairo_line_to(cr, 122, 43);
        cairo_close_path(cr);
        outlined(cr, beak, 130, 36, 20);
    } else { // open to call out
        cairo_move_to(cr, 122, 34);
        cairo_line_to(cr, 152, 36);
        cairo_line_to(cr, 122, 39);
        cairo_close_path(cr);
        outlined(cr, beak, 130, 34, 20);
        cairo_move_to(cr, 122, 41);
        cairo_line_to(cr, 148, 49);
        cairo_line_to(cr, 122, 45);
        cairo_close_path(cr);
        outlined(cr, beak, 130, 44, 20);
    }
    drawSideEye(cr, 116, 35, 2.8, mood, false);
    if (mood == 3)
        sweatDrop(cr, 132, 20, 6);
    cairo_restore(cr);
}

// Draws one cast member at the given size and mood. Measurements come from w, h and the
// character's size, and the order of the calls is the stacking order, so moving one changes what
// covers what.
void drawCharacter(cairo_t* cr, double w, double h, const Character& ch, int mood)
{
    if (ch.extra == std::string("camel"))
        return drawCamel(cr, w, h, mood);
    if (ch.extra == std::string("crane"))
        return drawCrane(cr, w, h, mood);
    double s = ch.size, cx = w * 0.5;
    double ground = h - 8, bodyH = h * 0.38 * s, bw = w * 0.3 * s;
    // The head is placed upwards from the ground line. At 160x200 and size 1 the ground is 192,
    // the body's top 116 and the head's centre 192 - 76 - 36 = 80, which lets the head overlap the
    // body and hides the lack of a neck.
    double r = w * 0.3 * s, cy = ground - bodyH - r * 0.75;
    bool bird = ch.muzzle == Muzzle::Beak;
    groundShadow(cr, cx, ground, bw * 1.3, 6);
    drawExtrasBehind(cr, ch.extra, cx, ground - bodyH * 0.5, bw, hex(ch.fur));
    Rgb fur = hex(ch.fur), line = tone(fur, -0.65);
    for (double side : {-1.0, 1.0}) { // feet
        if (bird) {
            cairo_move_to(cr, cx + side * bw * 0.3, ground - bodyH * 0.3);
            cairo_line_to(cr, cx + side * bw * 0.3, ground);
            stroke(cr, hex(0xe0a020), 4);
            continue;
        }
        // Both feet are shifted right by 0.2 bw, so they point the way the character faces.
        ellipse(cr, cx + side * bw * 0.42 + bw * 0.2, ground - 6, bw * 0.32, 8);
        outlined(cr, tone(fur, -0.1), cx, ground - 10, bw);
    }
    double bodyTop = ground - bodyH;
    ellipse(cr, cx, ground - bodyH * 0.5, bw, bodyH * 0.55);
    outlined(cr, ch.extra == std::string("overalls") ? hex(0x4a7ad0) : fur, cx - bw * 0.4, bodyTop, bodyH * 1.2);
    ellipse(cr, cx + bw * 0.22, ground - bodyH * 0.45, bw * 0.58, bodyH * 0.38);
    // For the overalls the patch gets zero opacity, which leaves the clothing in one colour.
    fill(cr, alpha(hex(ch.belly), ch.extra == std::string("overalls") ? 0 : 0.9));
    if (ch.extra == std::string("tiger")) // stripes down both flanks
        for (int i = 0; i < 3; ++i)
            for (double side : {-1.0, 1.0}) {
                double y = bodyTop + bodyH * (0.3 + i * 0.22);
                cairo_move_to(cr, cx + side * bw * 0.98, y);
                cairo_curve_to(cr, cx + side * bw * 0.8, y + 2, cx + side * bw * 0.7, y + 6, cx + side * bw * 0.62,
                               y + 10);
                stroke(cr, hex(0x3a2a1a), bw * 0.1);
            }
    // Arms: the forward one raised when happy or surprised, pointing the way the character faces.
    double lift = mood == 1 ? 0 : bodyH * 0.35;
    // The shoulder is 0.3 of the body height below its top. At rest the hand is at 0.55, lower
    // than the shoulder; the lift of 0.35 brings it to 0.2, above it.
    cairo_move_to(cr, cx + bw * 0.7, bodyTop + bodyH * 0.3);
    cairo_line_to(cr, cx + bw * 1.25, bodyTop + bodyH * 0.55 - lift);
    // The wide dark stroke followed by a narrower one on the same line leaves an edge of 0.05 bw
    // per side, 2.4 units at full size.
    stroke(cr, line, bw * 0.36);
    cairo_move_to(cr, cx + bw * 0.7, bodyTop + bodyH * 0.3);
    cairo_line_to(cr, cx + bw * 1.25, bodyTop + bodyH * 0.55 - lift);
    stroke(cr, ch.extra == std::string("overalls") ? hex(0xffd8b8) : fur, bw * 0.26);
    cairo_move_to(cr, cx - bw * 0.7, bodyTop + bodyH * 0.3);
    cairo_line_to(cr, cx - bw * 1.05, bodyTop + bodyH * 0.65);
    stroke(cr, line, bw * 0.36);
    cairo_move_to(cr, cx - bw * 0.7, bodyTop + bodyH * 0.3);
    cairo_line_to(cr, cx - bw * 1.05, bodyTop + bodyH * 0.65);
    stroke(cr, ch.extra == std::string("overalls") ? hex(0xffd8b8) : fur, bw * 0.26);
    // The shell comes after body and arms, since it lies over them, and before the head, which has
    // to stay in front.
    if (ch.extra == std::string("turtle"))
        drawShell(cr, cx, ground - bodyH * 0.5, bw, bodyH);
    drawEars(cr, ch, cx, cy, r);
    // With overalls the body is painted in the colour of the cloth, so the head needs its own skin
    // colour, the same value as the forward arm.
    Rgb headColour = ch.extra == std::string("overalls") ? hex(0xffd8b8) : fur;
    if (ch.extra == std::string("turtle"))
        headColour = hex(0x9ad070);
    ellipse(cr, cx, cy, r, r * 0.92);
    outlined(cr, headColour, cx - r * 0.3, cy - r * 0.4, r * 1.4);
    ellipse(cr, cx - r * 0.35, cy - r * 0.5, r * 0.3, r * 0.14);
    fill(cr, hex(0xffffff, 0.4));
    if (ch.extra == std::string("overalls")) { // hair
        // Closing the arc joins its ends with a straight line at about cy - 0.16 r, which forms
        // the fringe. This has to come before the eyes, because wide open eyes reach up to cy -
        // 0.24 r.
        cairo_arc(cr, cx, cy, r, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        fill(cr, hex(0x5a3a1a));
    }
    if (ch.extra == std::string("monkey")) { // the pale heart-shaped face of a monkey
        // The face patch lies over the head and under eyes, cheeks and muzzle, so it must stay
        // between those steps.
        heart(cr, cx + r * 0.16, cy + r * 0.12, r * 1.45);
        fill(cr, hex(0xf4d0a8));
    }
    drawEyes(cr, cx, cy, r, mood,
             ch.extra == std::string("wolf") || ch.extra == std::string("fox") || ch.extra == std::string("beard") ||
                 ch.extra == std::string("overalls"));
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, cx + r * 0.12 + side * r * 0.55, cy + r * 0.25, r * 0.13, r * 0.08);
        fill(cr, hex(0xff6f8f, mood == 2 ? 0.55 : 0.35));
    }
    drawMuzzle(cr, ch, cx, cy, r, mood);
    drawExtrasFront(cr, ch.extra, cx, cy, r, bodyTop);
    if (mood == 3) { // a sweat drop beside the head
        // The drop's centre is 1.05 r from the head's centre, just outside the outline. It is the
        // last thing painted, so nothing covers it.
        double dx = cx + r * 1.05, dy = cy - r * 0.5;
        cairo_move_to(cr, dx, dy - r * 0.2);
        cairo_curve_to(cr, dx + r * 0.15, dy, dx + r * 0.12, dy + r * 0.15, dx, dy + r * 0.15);
        cairo_curve_to(cr, dx - r * 0.12, dy + r * 0.15, dx - r * 0.15, dy, dx, dy - r * 0.2);
        outlined(cr, hex(0x8ad0ff), dx, dy, r * 0.2);
    }
}

// Paints the empty bubble with its tail at the lower left. Oval and tail are separate shapes, and
// they look like one because both outlines are drawn before either white fill.
void drawBubbleShape(cairo_t* cr, double w, double h)
{
    // Oval and tail share one path for the shadow. Two fills would darken the place where the
    // translucent shapes overlap.
    ellipse(cr, w * 0.5, h * 0.44, w * 0.46, h * 0.4);
    cairo_move_to(cr, w * 0.3, h * 0.74);
    cairo_line_to(cr, w * 0.16, h * 0.98);
    cairo_line_to(cr, w * 0.46, h * 0.8);
    cairo_close_path(cr);
    fill(cr, hex(0x000000, 0.15));
    cairo_save(cr);
    // Everything after this is drawn 2 units higher, which leaves a strip of the shadow visible
    // below.
    cairo_translate(cr, 0, -2);
    ellipse(cr, w * 0.5, h * 0.44, w * 0.46, h * 0.4);
    strokeKeep(cr, hex(0x5a3a2a), 3);
    cairo_new_path(cr);
    // The tail's outline is left open, so its two sides are stroked without a line across its
    // base.
    cairo_move_to(cr, w * 0.3, h * 0.74);
    cairo_line_to(cr, w * 0.16, h * 0.98);
    cairo_line_to(cr, w * 0.46, h * 0.8);
    strokeKeep(cr, hex(0x5a3a2a), 3);
    cairo_new_path(cr);
    ellipse(cr, w * 0.5, h * 0.44, w * 0.46, h * 0.4);
    fill(cr, hex(0xffffff));
    // The white tail starts a little wider and higher than its outline, from 0.28 w to 0.48 w
    // against 0.30 w to 0.46 w. That wipes out the part of the oval's line that would cut the tail
    // off from the bubble.
    cairo_move_to(cr, w * 0.28, h * 0.7);
    cairo_line_to(cr, w * 0.16, h * 0.98);
    cairo_line_to(cr, w * 0.48, h * 0.76);
    fill(cr, hex(0xffffff));
    cairo_restore(cr);
}

// Paints the bubble and then mark n on top of it. The marks are centred slightly above the middle
// of the picture because the tail takes up the bottom. Numbers outside 1 to 11 get the light bulb,
// which is how 12 is drawn.
void drawBubble(cairo_t* cr, double w, double h, int n)
{
    drawBubbleShape(cr, w, h);
    double cx = w * 0.5, cy = h * 0.42;
    // Shared text style, red on a white outline. The exclamation marks use it unchanged, and the
    // other text marks replace the colour, and for the z's also the size, before drawing.
    TextStyle t;
    t.size = h * 0.42;
    t.fill = hex(0xe0303a);
    t.outline = hex(0xffffff);
    switch (n) {
    case 1:
        text(cr, "!", cx, cy, t);
        break;
    case 2:
        t.fill = hex(0x3a7ae0), text(cr, "?", cx, cy, t);
        break;
    case 3:
        heart(cr, cx, cy, h * 0.42);
        fillRadial(cr, cx - 6, cy - 6, h * 0.4, hex(0xffa0b0), hex(0xe0203a));
        cairo_new_path(cr);
        break;
    case 4:
        t.fill = hex(0x5a3a2a), text(cr, "...", cx, cy, t);
        break;
    case 5:
        for (int i = 0; i < 4; ++i) { // the crossed vein of anger
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            // Four turns of 90 degrees repeat one corner around the centre. Cairo transforms
            // points as they are added and keeps the path across a restore, so the stroke can
            // follow after the rotation is undone.
            cairo_rotate(cr, i * M_PI / 2);
            cairo_move_to(cr, 4, -14);
            cairo_curve_to(cr, 4, -6, 6, -4, 14, -4);
            cairo_restore(cr);
            stroke(cr, hex(0xe0303a), 4);
        }
        break;
    case 6:
        cairo_move_to(cr, cx, cy - h * 0.22);
        cairo_curve_to(cr, cx + h * 0.16, cy, cx + h * 0.14, cy + h * 0.18, cx, cy + h * 0.18);
        cairo_curve_to(cr, cx - h * 0.14, cy + h * 0.18, cx - h * 0.16, cy, cx, cy - h * 0.22);
        fillRadial(cr, cx - 3, cy, h * 0.25, hex(0xd0f0ff), hex(0x3a9ae0));
        cairo_new_path(cr);
        break;
    case 7:
        t.fill = hex(0xa05ae0), text(cr, "♪♫", cx, cy, t);
        break;
    case 8:
        t.fill = hex(0x3a5aa0), t.size = h * 0.32, text(cr, "zzz", cx, cy, t);
        break;
    case 9:
        for (int i = 0; i < 3; ++i) {
            // The middle sparkle is larger and 12 units higher than its two neighbours.
            star(cr, cx - 12 + i * 12, cy + (i == 1 ? -6 : 6), i == 1 ? 10 : 7, i == 1 ? 3 : 2, 4);
            fill(cr, hex(0xffc020));
        }
        break;
    case 10:
        text(cr, "!?", cx, cy, t);
        break;
    case 11:
        for (double side : {-1.0, 1.0}) {
            double x = cx + side * 10;
            cairo_move_to(cr, x, cy - 12);
            cairo_curve_to(cr, x + 7, cy, x + 6, cy + 8, x, cy + 8);
            cairo_curve_to(cr, x - 6, cy + 8, x - 7, cy, x, cy - 12);
            fill(cr, hex(0x5ab0f0));
        }
        break;
    default:
        ellipse(cr, cx, cy - 4, 12, 12);
        fillRadial(cr, cx - 3, cy - 7, 14, hex(0xffffc0), hex(0xffd020));
        strokeKeep(cr, hex(0x8a6a00), 2);
        cairo_new_path(cr);
        roundRect(cr, cx - 6, cy + 7, 12, 8, 2);
        fill(cr, hex(0x8a8a9a));
        for (int i = 0; i < 5; ++i) {
            // The rays stand at 198, 234, 270, 306 and 342 degrees. As y grows downwards, 270
            // points straight up, so they fan out over the top of the bulb and leave its base
            // free.
            double a = M_PI * (1.1 + i * 0.2);
            cairo_move_to(cr, cx + std::cos(a) * 16, cy - 4 + std::sin(a) * 16);
            cairo_line_to(cr, cx + std::cos(a) * 21, cy - 4 + std::sin(a) * 21);
            stroke(cr, hex(0xffb020), 2.5);
        }
        break;
    }
}

} // namespace

// Registers 57 character pictures and 12 bubble pictures under the same sheet name. File names are
// built from the loop numbers, so character 9 in mood 2, the happy fox, becomes chara09_2.png.
void addCharacterPictures(Catalog& c)
{
    // The limit has to match the number of rows in kCast. Numbers start at 1 and the lookup
    // subtracts 1, so a larger limit would read past the end of the table.
    for (int who = 1; who <= 19; ++who)
        for (int mood = 1; mood <= 3; ++mood)
            c.add(format("chara%02d_%d.png", who, mood), 160, 200, kCharas,
                  [who, mood](cairo_t* cr, double w, double h) { drawCharacter(cr, w, h, kCast[who - 1], mood); });
    // The callback captures n by value, as the character callbacks do with their numbers, so it
    // stays valid after the loop variable is gone.
    for (int n = 1; n <= 12; ++n)
        c.add(format("fukidashi%02d.png", n), 80, 70, kCharas,
              [n](cairo_t* cr, double w, double h) { drawBubble(cr, w, h, n); });
}

} // namespace assetgen
