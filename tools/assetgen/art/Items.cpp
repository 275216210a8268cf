// Item pictures: the nine items, the car's two frames, and the shop and daily-game cards.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/art/Pig.h"
#include "tools/assetgen/art/Widgets.h"

#include <cmath>

namespace assetgen {

namespace {

// Paints the item artwork with Cairo and registers it with the catalog as named pictures of fixed
// size under items.plist. The item painters work in a 100-unit square; drawItem picks one by item
// number, and boxed or drawCard fits that square to the picture, so the small icon and the shop
// button share one painting. addItemPictures is the way in: it hands the catalog closures that
// hold their item number, pressed flag or frame by value, since a closure may run after the loop
// that made it has moved on.
const char* kItems = "items.plist";

// An empty label leaves the heart bare; otherwise the text goes on last, outlined in the heart's
// own dark red.
void bigHeart(cairo_t* cr, const std::string& label)
{
    groundShadow(cr, 50, 92, 32, 5);
    heart(cr, 50, 50, 84);
    fillRadial(cr, 36, 30, 60, hex(0xffb0c0), hex(0xe0203a));
    strokeKeep(cr, hex(0x7a0a1a), 4);
    // strokeKeep leaves the heart as the current path. Without this reset the highlight ellipse
    // would join it and the 60% white fill would wash over the whole heart. The other painters
    // clear the path after strokeKeep for the same reason.
    cairo_new_path(cr);
    ellipse(cr, 32, 30, 12, 7);
    fill(cr, hex(0xffffff, 0.6));
    if (!label.empty()) {
        TextStyle t;
        t.size = 24;
        t.outline = hex(0x7a0a1a);
        t.outlineWidth = 2.5;
        text(cr, label, 50, 54, t);
    }
}

void scoop(cairo_t* cr)
{
    groundShadow(cr, 50, 92, 34, 5);
    // The handle is drawn before the blade, so the blade hides the end of the thick line at y 56.
    cairo_move_to(cr, 70, 14);
    cairo_line_to(cr, 50, 56);
    stroke(cr, hex(0x6a4020), 9);
    cairo_move_to(cr, 18, 56);
    cairo_line_to(cr, 82, 56);
    cairo_line_to(cr, 74, 86);
    cairo_curve_to(cr, 60, 92, 40, 92, 26, 86);
    cairo_close_path(cr);
    fillVertical(cr, 56, 90, hex(0x8ae0ff), hex(0x2a8ad0));
    strokeKeep(cr, hex(0x0a3a6a), 3.5);
    cairo_new_path(cr);
    star(cr, 24, 30, 10, 4, 4);
    fill(cr, hex(0xffe060));
    star(cr, 84, 40, 7, 3, 4);
    fill(cr, hex(0xffe060));
}

// The colour tints just the outline; the text is white. Callers draw this last because it lies
// over the lower right of the item.
void plusBadge(cairo_t* cr, const std::string& s, Rgb colour)
{
    TextStyle t;
    t.size = 28;
    t.fill = hex(0xffffff);
    t.outline = tone(colour, -0.5);
    t.outlineWidth = 3;
    text(cr, s, 62, 76, t);
}

void shoe(cairo_t* cr)
{
    groundShadow(cr, 48, 88, 36, 5);
    cairo_move_to(cr, 14, 80);
    cairo_line_to(cr, 20, 36);
    cairo_line_to(cr, 46, 36);
    cairo_curve_to(cr, 52, 56, 70, 58, 86, 64);
    cairo_curve_to(cr, 92, 70, 90, 82, 82, 82);
    cairo_close_path(cr);
    fillVertical(cr, 36, 82, hex(0xff8a6a), hex(0xd03a2a));
    strokeKeep(cr, hex(0x6a1010), 3.5);
    cairo_new_path(cr);
    // The sole spans y 78 to 85 and goes on after the outline, so it covers the upper's bottom
    // edge at y 80 to 82.
    cairo_rectangle(cr, 12, 78, 80, 7);
    fill(cr, hex(0xffffff));
    plusBadge(cr, "+5", hex(0xd03a2a));
}

void watch(cairo_t* cr)
{
    groundShadow(cr, 50, 92, 30, 5);
    // The knob reaches down to y 18 while the dial starts at y 14, so drawing the dial second
    // hides the join.
    roundRect(cr, 40, 8, 20, 10, 3);
    fill(cr, hex(0x5a5a6a));
    ellipse(cr, 50, 52, 38, 38);
    fillRadial(cr, 38, 38, 50, hex(0xffffff), hex(0xa8c8e8));
    strokeKeep(cr, hex(0x1a3a6a), 5);
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 52);
    cairo_line_to(cr, 50, 26);
    stroke(cr, hex(0xe02a2a), 5);
    plusBadge(cr, "+30", hex(0x1a5aa0));
}

void truck(cairo_t* cr, int frame)
{
    groundShadow(cr, 50, 90, 44, 5);
    roundRect(cr, 6, 30, 58, 40, 6);
    fillVertical(cr, 30, 70, hex(0xffe870), hex(0xe0a010));
    strokeKeep(cr, hex(0x6a4a00), 3.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 64, 70);
    cairo_line_to(cr, 64, 38);
    cairo_line_to(cr, 82, 38);
    cairo_line_to(cr, 94, 54);
    cairo_line_to(cr, 94, 70);
    cairo_close_path(cr);
    fillVertical(cr, 38, 70, hex(0xff7a6a), hex(0xc02a2a));
    strokeKeep(cr, hex(0x6a1010), 3.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 70, 44);
    cairo_line_to(cr, 80, 44);
    cairo_line_to(cr, 88, 54);
    cairo_line_to(cr, 70, 54);
    cairo_close_path(cr);
    fill(cr, hex(0xa8e0ff));
    for (double x : {24.0, 78.0}) {
        ellipse(cr, x, 74, 11, 11);
        fillRadial(cr, x - 3, 71, 12, hex(0x6a6a6a), hex(0x1a1a1a));
        cairo_new_path(cr);
        ellipse(cr, x, 74, 4.5, 4.5);
        fill(cr, hex(0xd0d0d0));
        // An eighth of a turn per frame: frame 1 gives 45 degrees, frame 2 gives 90, an upright
        // spoke. The half length of 8 keeps it inside the tyre's radius of 11.
        double a = frame * M_PI / 4;
        cairo_move_to(cr, x - std::cos(a) * 8, 74 - std::sin(a) * 8);
        cairo_line_to(cr, x + std::cos(a) * 8, 74 + std::sin(a) * 8);
        stroke(cr, hex(0xa0a0a0), 2);
    }
    if (frame == 2) {
        for (int i = 0; i < 3; ++i) {
            // The puffs shrink as they rise: centres (2,60), (5,54), (8,48) with radii 4, 3, 2.
            ellipse(cr, 2 + i * 3, 60 - i * 6, 4 - i, 4 - i);
            fill(cr, hex(0xc0c0c0, 0.8));
        }
    }
}

// Reached through drawItem's default case for items 6, 7 and 8. Item 6 is brown with tusks and
// mane, 7 is dark, and 8 is yellow and the one happy face. drawPigFace paints its own ground
// shadow, so none is added here.
void specialPig(cairo_t* cr, int item)
{
    PigLook look;
    look.skin = hex(item == 6 ? 0xa8703e : item == 7 ? 0x4a4658 : 0xffc928);
    look.mood = item == 8 ? PigMood::Happy : PigMood::Fierce;
    look.tusks = item == 6;
    look.mane = item == 6;
    drawPigFace(cr, look);
    star(cr, 84, 18, 12, 5, 4);
    fill(cr, hex(0xfff080));
}

void coins(cairo_t* cr)
{
    groundShadow(cr, 50, 90, 36, 5);
    for (int i = 0; i < 3; ++i) {
        // Centres fall at (30,66), (50,50) and (70,66). With a radius of 22 the coins overlap, so
        // each is finished with outline and letter before the next is laid over it.
        double x = 30 + i * 20, y = 66 - (i == 1 ? 16 : 0);
        ellipse(cr, x, y, 22, 22);
        fillRadial(cr, x - 7, y - 7, 28, hex(0xfff4a0), hex(0xe0a010));
        strokeKeep(cr, hex(0x8a5a00), 3);
        cairo_new_path(cr);
        TextStyle t;
        t.size = 20;
        t.fill = hex(0xa06a00);
        text(cr, "P", x, y, t);
    }
    TextStyle t;
    t.size = 22;
    t.outline = hex(0x8a5a00);
    t.outlineWidth = 2.5;
    text(cr, "50pt", 50, 22, t);
}

void drawItem(cairo_t* cr, int item)
{
    switch (item) {
    case 1:
        bigHeart(cr, "");
        break;
    case 2:
        scoop(cr);
        break;
    case 3:
        shoe(cr);
        break;
    case 4:
        watch(cr);
        break;
    case 5:
        truck(cr, 1);
        break;
    case 9:
        coins(cr);
        break;
    default:
        specialPig(cr, item);
        break;
    }
}

// A shop card: coloured header, the item picture on a light plate.
void drawCard(cairo_t* cr, double w, double h, bool pressed, const std::function<void(cairo_t*)>& picture)
{
    // Face, plate, picture and gloss move down by this amount while the shadow stays put, so a
    // pressed card sinks onto it. At height 130 the shadow ends at y 128 and the face at 124, or
    // 127 when pressed.
    double push = pressed ? 3 : 0;
    roundRect(cr, 3, 6, w - 6, h - 8, 14);
    fill(cr, hex(0x3a2410, 0.3));
    roundRect(cr, 3, 3 + push, w - 6, h - 9, 14);
    fillVertical(cr, 0, h, pressed ? hex(0xffe0b0) : hex(0xfff8ea), pressed ? hex(0xf0c080) : hex(0xffe0b0));
    strokeKeep(cr, hex(0x8a5a24), 2.5);
    cairo_new_path(cr);
    ellipse(cr, w / 2, h * 0.48 + push, w * 0.36, w * 0.36);
    fillRadial(cr, w * 0.42, h * 0.38, w * 0.4, hex(0xffffff), hex(0xffe8c8));
    cairo_new_path(cr);
    cairo_save(cr);
    // Side of the square that receives the 100-unit picture, centred on the plate. For a 120 by
    // 130 card it is 74.4, giving a scale of 0.744 and an origin of (22.8, 25.2) before the push.
    double s = w * 0.62;
    cairo_translate(cr, (w - s) / 2, h * 0.48 + push - s / 2);
    cairo_scale(cr, s / 100, s / 100);
    picture(cr);
    cairo_restore(cr);
    gloss(cr, 8, 6 + push, w - 16, h * 0.18, 10, 0.5);
}

// The outer closure owns a copy of body. The inner one refers to it by reference, so inBox has to
// call it before returning.
DrawFn boxed(std::function<void(cairo_t*)> body)
{
    return [body](cairo_t* cr, double w, double h) { inBox(cr, w, h, [&] { body(cr); }); };
}

} // namespace

void addItemPictures(Catalog& c)
{
    for (int item = 1; item <= 9; ++item) {
        c.add(format("item_%d.png", item), 70, 70, kItems, boxed([item](cairo_t* cr) { drawItem(cr, item); }));
        for (bool pressed : {false, true})
            c.add(format(pressed ? "item_button_%d_select.png" : "item_button_%d.png", item), 120, 130, kItems,
                  [item, pressed](cairo_t* cr, double w, double h) {
                      drawCard(cr, w, h, pressed, [item](cairo_t* cr) { drawItem(cr, item); });
                  });
    }
    // The heart with the MAX label gets an icon and an unpressed card, but no pressed one.
    auto maxHeart = [](cairo_t* cr) { bigHeart(cr, "MAX"); };
    c.add("item_1_2.png", 70, 70, kItems, boxed(maxHeart));
    c.add("item_button_1_2.png", 120, 130, kItems,
          [maxHeart](cairo_t* cr, double w, double h) { drawCard(cr, w, h, false, maxHeart); });
    for (int frame = 1; frame <= 2; ++frame)
        c.add(format("item_5_%d.png", frame), 60, 50, kItems, boxed([frame](cairo_t* cr) { truck(cr, frame); }));
}

} // namespace assetgen
