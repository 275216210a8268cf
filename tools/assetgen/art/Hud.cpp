// Heads-up and navigation pictures: puzzle status bars, item bar icons, map buttons, stage nodes, flags, title bars.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/art/Pig.h"
#include "tools/assetgen/art/Widgets.h"

#include <cmath>

namespace assetgen {

namespace {

// Paints status bars, item icons, buttons and map markers with cairo and registers them in a
// Catalog under two sheet names. addHudPictures is the way in: it gives every picture a file name,
// a size and a sheet, and hands over a painter from above or a lambda of its own. Bar painters
// work from the width and height they receive, while icon painters use fixed coordinates centred
// near 50, 50 and reach the catalog through boxed or the button helpers. The painters share
// constants but no changing state, so none relies on another having run first.
const char* kParts = "parts.plist";
const char* kParts2 = "parts2.plist";

// Adapts a painter that ignores its picture's size to the DrawFn signature. The body is copied
// into the returned function and so outlives the caller's lambda, but the inner capture is by
// reference, so inBox must call it before returning.
DrawFn boxed(std::function<void(cairo_t*)> body)
{
    return [body](cairo_t* cr, double w, double h) { inBox(cr, w, h, [&] { body(cr); }); };
}

// A rounded bar with a light inset, used by every counter. Counters right-align their numbers close to the
// bar's end, so the inset runs nearly to it with tight corners that never clip the last digit.
void drawBar(cairo_t* cr, double w, double h, Rgb body, double insetLeft)
{
    // The translucent shape sits one unit lower than the bar painted over it, so only a sliver
    // shows below as a shadow. It has to come first.
    roundRect(cr, 1, 2, w - 2, h - 3, h / 2);
    fill(cr, hex(0x3a2410, 0.3));
    roundRect(cr, 1, 1, w - 2, h - 3, h / 2);
    fillVertical(cr, 0, h, tone(body, 0.35), tone(body, -0.1));
    strokeKeep(cr, tone(body, -0.6), 1.8);
    // strokeKeep leaves the outline in the path; without clearing it, the inset's fill would cover
    // the whole bar again.
    cairo_new_path(cr);
    // insetLeft is where the pale field starts, leaving room for an icon or caption. For the 130
    // by 30 life bar it is 33, so the field is 130 - 33 - 3 = 94 wide and runs from y 4.8 to 23.4.
    roundRect(cr, insetLeft, h * 0.16, w - insetLeft - 3, h * 0.62, h * 0.14);
    fillVertical(cr, h * 0.2, h * 0.76, hex(0xfff8ea), hex(0xffffff));
    stroke(cr, tone(body, -0.4), 1);
    gloss(cr, 4, 2, w - 8, h * 0.3, h * 0.2, 0.45);
}

// Outline and shading scale with s, and the gradient's centre lies up and left of the heart's so
// that it looks lit from there.
void drawHeartIcon(cairo_t* cr, double cx, double cy, double s)
{
    heart(cr, cx, cy, s);
    fillRadial(cr, cx - s * 0.2, cy - s * 0.2, s * 0.7, hex(0xff9aa8), hex(0xe0203a));
    stroke(cr, hex(0x7a0a1a), s * 0.08);
}

// Rim and letter scale with r. The 130 by 30 title bar passes r 11.4 at x 16.5, so the rim ends
// near x 28.7, short of the inset at 33.
void drawCoinIcon(cairo_t* cr, double cx, double cy, double r)
{
    ellipse(cr, cx, cy, r, r);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, hex(0xfff4a0), hex(0xe0a010));
    strokeKeep(cr, hex(0x8a5a00), r * 0.14);
    cairo_new_path(cr);
    TextStyle t;
    t.size = r * 1.1;
    t.fill = hex(0xa06a00);
    text(cr, "P", cx, cy, t);
}

// The puzzle lays the score line out in design units of a 640-wide screen shown on 320 points, less a tenth:
// it starts 20 units left of the status bar's centre with its foot 25 units below, one point per unit.
const double kPuzzleUnit = 320.0 / 640 / 1.1;
const int kScoreLineUnits = 67;
const int kScoreLineHeight = 5;

void drawStatusBar(cairo_t* cr, double w, double h)
{
    roundRect(cr, 1, 2, w - 2, h - 3, 12);
    fill(cr, hex(0x3a2410, 0.3));
    roundRect(cr, 1, 1, w - 2, h - 4, 12);
    fillVertical(cr, 0, h, hex(0xfff2d0), hex(0xffd890));
    strokeKeep(cr, hex(0x8a5a24), 2);
    cairo_new_path(cr);
    TextStyle t;
    t.size = 9;
    t.fill = captionBrown();
    text(cr, "步数", 22, 10, t);
    text(cr, "分数", w - 26, 10, t);
    // The groove a full score line fills exactly.
    double lineX = w / 2 - 20 * kPuzzleUnit, lineFoot = h / 2 - 25 * kPuzzleUnit;
    // lineFoot is measured up from the bottom edge while cairo's y runs down, hence h minus it. At
    // 170 by 46, lineX is about 75.9 and lineFoot 11.6, so the line covers y 29.4 to 34.4, and the
    // groove adds one point on every side. A change to the picture's size moves the groove with
    // its centre.
    roundRect(cr, lineX - 1, h - lineFoot - kScoreLineHeight - 1, kScoreLineUnits + 2, kScoreLineHeight + 2, 2);
    fill(cr, hex(0x8a5a24, 0.35));
    gloss(cr, 5, 3, w - 10, h * 0.3, 8, 0.5);
}

// One unit of the score line: the same down the whole piece, so it stretches to any length unchanged. Pale, as
// the red score is drawn over it.
void drawScoreLine(cairo_t* cr, double w, double h)
{
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0xfff6b0), hex(0xffc040));
    // fillVertical keeps its path for a later stroke, so it is cleared here; otherwise the
    // highlight would cover the full height, not just the top 35 percent.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h * 0.35);
    fill(cr, hex(0xffffff, 0.5));
}

// Passing h as the inset's start reserves a square at the left for the dial. At 80 by 26 the dial
// is centred on 14, 13 with radius 9.36 and ends near x 23.4, before the inset at 26.
void drawClockIcon(cairo_t* cr, double w, double h)
{
    drawBar(cr, w, h, hex(0x5ab0f0), h);
    ellipse(cr, h / 2 + 1, h / 2, h * 0.36, h * 0.36);
    fillRadial(cr, h * 0.4, h * 0.4, h * 0.4, hex(0xffffff), hex(0xc8d8e8));
    strokeKeep(cr, hex(0x2a4a6a), 1.4);
    cairo_new_path(cr);
    // Both hands start at the dial's centre as separate subpaths, so one stroke draws them
    // together.
    cairo_move_to(cr, h / 2 + 1, h / 2);
    cairo_line_to(cr, h / 2 + 1, h * 0.26);
    cairo_move_to(cr, h / 2 + 1, h / 2);
    cairo_line_to(cr, h * 0.68, h * 0.58);
    stroke(cr, hex(0x2a2a3a), 1.4);
}

void drawTargetBar(cairo_t* cr, double w, double h)
{
    // The caption needs more room than an icon, so the inset starts at 1.9 times the height, which
    // is 49.4 in the 26 high picture.
    drawBar(cr, w, h, hex(0x5ac05a), h * 1.9);
    TextStyle t;
    t.size = h * 0.36;
    t.outline = hex(0x1a5a1a);
    t.outlineWidth = 0.8;
    text(cr, "目标", h, h / 2, t);
}

void drawMiniFrame(cairo_t* cr, double w, double h)
{
    roundRect(cr, 1, 1, w - 2, h - 2, 8);
    fillVertical(cr, 0, h, hex(0xfffaf0, 0.95), hex(0xffe8c0, 0.95));
    // The edge is one unit in and the stroke 1.8 wide, so it reaches to 0.1 from the border
    // without being cut off.
    stroke(cr, hex(0x8a5a24), 1.8);
}

void drawStageNode(cairo_t* cr, bool special)
{
    groundShadow(cr, 50, 86, 40, 10, 0.35);
    Rgb body = special ? hex(0xffb020) : hex(0xff7aa0);
    // This darker ellipse lies 8 units below the one painted next, so its lower rim stays visible
    // and gives the node its thickness.
    ellipse(cr, 50, 58, 44, 30);
    fill(cr, tone(body, -0.5));
    ellipse(cr, 50, 50, 44, 30);
    fillRadial(cr, 38, 36, 56, tone(body, 0.5), tone(body, -0.1));
    strokeKeep(cr, tone(body, -0.6), 4);
    cairo_new_path(cr);
    ellipse(cr, 50, 46, 30, 18);
    fill(cr, hex(0xffffff, 0.35));
    if (special) {
        star(cr, 50, 50, 20, 9, 5);
        fillVertical(cr, 30, 70, hex(0xffffff), hex(0xfff0a0));
        stroke(cr, tone(body, -0.6), 3);
    } else {
        cairo_save(cr);
        // Maps the face's 50, 50 onto the node's centre: 34 + 0.32 * 50 = 50. The offset must
        // change with the scale to keep it centred.
        cairo_translate(cr, 34, 34);
        cairo_scale(cr, 0.32, 0.32);
        PigLook look;
        drawPigFace(cr, look);
        cairo_restore(cr);
    }
}

void drawWorldIcon(cairo_t* cr, int world)
{
    groundShadow(cr, 50, 90, 40, 8, 0.35);
    Rgb body = world == 1 ? hex(0xff5a6a) : hex(0x3ab08a);
    ellipse(cr, 50, 48, 42, 42);
    fillRadial(cr, 36, 32, 60, tone(body, 0.5), tone(body, -0.15));
    // The same edge is stroked twice: the 2 wide dark line goes over the middle of the 6 wide
    // white one, leaving 2 units of white on either side.
    strokeKeep(cr, hex(0xffffff), 6);
    strokeKeep(cr, tone(body, -0.6), 2);
    cairo_new_path(cr);
    if (world == 1) { // a snowy mountain under a red sun
        ellipse(cr, 66, 34, 10, 10);
        fill(cr, hex(0xffffff, 0.9));
        cairo_move_to(cr, 18, 72);
        cairo_line_to(cr, 50, 30);
        cairo_line_to(cr, 82, 72);
        cairo_close_path(cr);
        fillVertical(cr, 30, 72, hex(0x6a8ad0), hex(0x3a5aa0));
        cairo_new_path(cr);
        // The cap's corners follow the mountain's slopes: at y 43 the left slope is at x 50 - 32 *
        // 13 / 42, about 40. Moving the peak means moving these points too.
        cairo_move_to(cr, 40, 43);
        cairo_line_to(cr, 50, 30);
        cairo_line_to(cr, 60, 43);
        cairo_line_to(cr, 55, 40);
        cairo_line_to(cr, 50, 45);
        cairo_line_to(cr, 45, 40);
        cairo_close_path(cr);
        fill(cr, hex(0xffffff));
    } else { // a pagoda roof
        for (int i = 0; i < 3; ++i) {
            // Tiers are 14 apart and widen downwards, with half widths 16, 22 and 28. The first
            // wall spans y 42 to 48 and the next roof peaks at 44, so painting from the top down
            // lets each lower roof overlap the wall above.
            double y = 34 + i * 14, half = 16 + i * 6;
            cairo_move_to(cr, 50 - half, y + 8);
            cairo_curve_to(cr, 50 - half * 0.5, y + 4, 50 - 6, y, 50, y - 4);
            cairo_curve_to(cr, 50 + 6, y, 50 + half * 0.5, y + 4, 50 + half, y + 8);
            cairo_close_path(cr);
            fill(cr, hex(0xffe27a));
            cairo_rectangle(cr, 50 - half * 0.6, y + 8, half * 1.2, 6);
            fill(cr, hex(0xffffff, 0.85));
        }
    }
    TextStyle t;
    t.size = 15;
    t.outline = tone(body, -0.6);
    t.outlineWidth = 2;
    text(cr, world == 1 ? "日本" : "亚洲", 50, 84, t);
}

void drawItemIcon(cairo_t* cr, int item, bool pressed)
{
    // Indexed directly by item number, so item must lie between 0 and 8. The zeros fill numbers
    // that addHudPictures does not request; a new item needs its colour here as well as a branch
    // below.
    const uint32_t colours[] = {0, 0, 0x8a6a4a, 0, 0, 0x3a9ae0, 0xa8703e, 0x4a4658, 0xffc020};
    drawRoundButton(cr, 100, 100, hex(colours[item]), pressed, [item](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 20, 18);
        cairo_scale(cr, 0.6, 0.6);
        if (item == 2) {
            ellipse(cr, 50, 62, 30, 18);
            fillRadial(cr, 40, 52, 40, hex(0xc88a4a), hex(0x7a4a20));
            stroke(cr, hex(0x3a2010), 4);
            cairo_move_to(cr, 50, 46);
            cairo_line_to(cr, 50, 6);
            stroke(cr, hex(0xfff0d0), 8);
        } else if (item == 5) {
            roundRect(cr, 10, 30, 60, 36, 8);
            fillVertical(cr, 30, 66, hex(0xffe060), hex(0xe0a010));
            stroke(cr, hex(0x6a4a00), 4);
            roundRect(cr, 66, 40, 26, 26, 6);
            fillVertical(cr, 40, 66, hex(0xff6a5a), hex(0xc02a2a));
            stroke(cr, hex(0x6a1010), 4);
            for (double x : {28.0, 74.0}) {
                ellipse(cr, x, 72, 10, 10);
                fill(cr, hex(0x2a2a2a));
            }
        } else {
            // Items 6, 7 and 8 share one face and differ in skin, mood, tusks and mane. Any number
            // other than 2 or 5 ends up here.
            PigLook look;
            look.skin = hex(item == 6 ? 0xa8703e : item == 7 ? 0x4a4658 : 0xffc928);
            look.mood = item == 8 ? PigMood::Happy : PigMood::Fierce;
            look.tusks = item == 6;
            look.mane = item == 6;
            drawPigFace(cr, look);
        }
        cairo_restore(cr);
    });
}

} // namespace

void addHudPictures(Catalog& c)
{
    c.add("statusbar.png", 170, 46, kParts, drawStatusBar);
    // One point wide because the piece is stretched sideways; its height is the constant the
    // groove in drawStatusBar is built from.
    c.add("scorebar.png", 1, kScoreLineHeight, kParts, drawScoreLine);
    c.add("mokuhyoscore_bar.png", 110, 26, kParts, drawTargetBar);
    c.add("time.png", 80, 26, kParts, drawClockIcon);
    c.add("miniframe.png", 70, 40, kParts, drawMiniFrame);
    // The puzzle's stop button: two pause bars, the sign every player knows.
    addRoundPair(c, kParts, "btn_stop", "_select", 40, hex(0xff8a3a), [](cairo_t* cr) {
        for (double x : {34.0, 56.0}) {
            roundRect(cr, x, 28, 12, 44, 4);
            fill(cr, hex(0xffffff));
        }
    });
    // Each item gets two pictures, for example item_icon_2.png and item_icon_2_select.png. The
    // numbers must have a colour in drawItemIcon.
    for (int item : {2, 5, 6, 7, 8})
        for (bool pressed : {false, true})
            c.add(format(pressed ? "item_icon_%d_select.png" : "item_icon_%d.png", item), 40, 40, kParts,
                  boxed([item, pressed](cairo_t* cr) { drawItemIcon(cr, item, pressed); }));

    c.add("stage1_1.png", 44, 36, kParts2, boxed([](cairo_t* cr) { drawStageNode(cr, false); }));
    c.add("stage2_1.png", 44, 36, kParts2, boxed([](cairo_t* cr) { drawStageNode(cr, true); }));
    const struct {
        const char* name;
        uint32_t colour;
    } flags[] = {{"flag_green.png", 0x3ac05a}, {"flag_yellow.png", 0xffc020}, {"flag_red.png", 0xf03a3a}};
    for (const auto& f : flags) {
        // A copy for the lambda to capture by value, so the painter does not depend on the loop or
        // the local table.
        Rgb colour = hex(f.colour);
        c.add(f.name, 24, 28, kParts2, boxed([colour](cairo_t* cr) { drawMapFlag(cr, colour); }));
    }
    for (int world = 1; world <= 2; ++world)
        c.add(format("world_icon_%d.png", world), 90, 90, kParts2,
              boxed([world](cairo_t* cr) { drawWorldIcon(cr, world); }));
    c.add("lifebar.png", 130, 30, kParts2, [](cairo_t* cr, double w, double h) {
        drawBar(cr, w, h, hex(0xff7a9a), h * 1.1);
        drawHeartIcon(cr, h * 0.55, h / 2, h * 0.8);
    });
    c.add("pig_titlebar.png", 130, 30, kParts2, [](cairo_t* cr, double w, double h) {
        drawBar(cr, w, h, hex(0xffb030), h * 1.1);
        drawCoinIcon(cr, h * 0.55, h / 2, h * 0.38);
    });
    c.add("menu_titlebar.png", 320, 56, kParts2, [](cairo_t* cr, double w, double h) {
        // Painted before the cloth, which then hides all but the parts below its edge. The 16 step
        // fits the 320 width exactly, giving 20 whole scallops.
        for (double x = 0; x < w; x += 16) { // the awning's shadow on whatever lies below
            cairo_arc(cr, x + 8, h - 6.5, 7.5, 0, M_PI);
            fill(cr, hex(0x5a3a10, 0.25));
        }
        cairo_rectangle(cr, 0, 0, w, h - 6);
        fillVertical(cr, 0, h - 6, hex(0xfff4d8), hex(0xffd890));
        cairo_new_path(cr);
        for (double x = 0; x < w; x += 16) { // a scalloped awning edge, striped like the cloth above it
            // Cairo's y runs down, so the arc from 0 to pi is the lower half of the circle. Even
            // scallops take the stripe colour, matching the stripes drawn at every second 16 wide
            // column.
            cairo_arc(cr, x + 8, h - 8, 8, 0, M_PI);
            fill(cr, int(x / 16) % 2 ? hex(0xffd890) : hex(0xffc070));
        }
        for (double x = 0; x < w; x += 32) { // soft stripes that leave the caption readable
            cairo_rectangle(cr, x, 5, 16, h - 13);
            fillVertical(cr, 5, h - 8, hex(0xffc070, 0.15), hex(0xffc070, 0.7));
            cairo_new_path(cr);
        }
        // Traces the scallops as one line from left to right. The negative direction is needed:
        // from pi down to 0 passes through the bottom of each circle, while cairo_arc would go
        // over the top. Each arc ends where the next begins.
        cairo_move_to(cr, 0, h - 8);
        for (double x = 0; x < w; x += 16)
            cairo_arc_negative(cr, x + 8, h - 8, 8, M_PI, 0);
        stroke(cr, hex(0x8a5a24), 1.6);
        cairo_rectangle(cr, 0, 0, w, 5);
        fill(cr, hex(0xff8a4a));
        cairo_move_to(cr, 0, 5.5);
        cairo_line_to(cr, w, 5.5);
        stroke(cr, hex(0xc05a2a), 1);
        gloss(cr, 2, 6, w - 4, h * 0.3, 6, 0.5);
    });
    addButtonPair(c, kParts2, "returnbutton", "_select", 64, 34, hex(0x5a9ae0), "返回");
    const struct {
        const char* stem;
        uint32_t colour;
        const char* caption;
    } round[] = {{"menu_zukan_btn", 0x3ab08a, "图鉴"},
                 {"menu_shop_btn", 0xff8a3a, "商店"},
                 {"menu_option_btn", 0x8a7ae0, "选项"}};
    for (const auto& b : round) {
        std::string caption = b.caption;
        addRoundPair(c, kParts2, b.stem, "_select", 50, hex(b.colour),
                     [caption](cairo_t* cr) { symbolText(cr, caption, 28, hex(0x3a2a1a)); });
    }
    addRoundPair(c, kParts2, "piglet_button", "_select", 56, hex(0xff7aa0), [](cairo_t* cr) {
        cairo_save(cr);
        // Puts the face's 50, 50 at 50, 36, above the middle, to leave room for the caption at y
        // 76. The restore must come before the text, or the caption would be shrunk and shifted
        // too.
        cairo_translate(cr, 26, 12);
        cairo_scale(cr, 0.48, 0.48);
        drawPigFace(cr, PigLook{});
        cairo_restore(cr);
        TextStyle t;
        t.size = 17;
        t.outline = hex(0x8a1a3a);
        t.outlineWidth = 2;
        text(cr, "每日", 50, 76, t);
    });
    // Added singly with pressed fixed to false, so unlike the round pairs above, this button and
    // the next have no _select picture.
    c.add("porvo_button.png", 56, 56, kParts2, [](cairo_t* cr, double w, double h) {
        drawRoundButton(cr, w, h, hex(0xffc020), false, [](cairo_t* cr) { symbolText(cr, "推荐", 28, hex(0x6a4a00)); });
    });
    c.add("porvo_back_button.png", 56, 56, kParts2, [](cairo_t* cr, double w, double h) {
        drawRoundButton(cr, w, h, hex(0xffc020), false, [](cairo_t* cr) {
            star(cr, 50, 50, 30, 13, 5);
            fill(cr, hex(0xffffff));
        });
    });
}

} // namespace assetgen
