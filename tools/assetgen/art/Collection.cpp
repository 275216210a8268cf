// Collection pictures: the 41 clear items (objects and costumed pigs) and the 14 limited pigs of the areas.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/art/Pig.h"

#include <cmath>

namespace assetgen {

namespace {

const char* kClear = "clear_items.plist";
const char* kSpecial = "sp_items.plist";

Rgb hue(int n)
{
    const uint32_t palette[9] = {0xff5a6a, 0xffa030, 0xffd83a, 0x5ac85a, 0x3ab0e0,
                                 0x6a7ae8, 0xb06ae0, 0xff7ab8, 0x3ac0a8};
    return hex(palette[n % 9]);
}

void shade(cairo_t* cr, double y0, double y1, Rgb c)
{
    fillVertical(cr, y0, y1, tone(c, 0.4), tone(c, -0.2));
    strokeKeep(cr, tone(c, -0.6), 3);
    cairo_new_path(cr);
}

void shine(cairo_t* cr, double x, double y, double s)
{
    ellipse(cr, x, y, s, s * 0.6);
    fill(cr, hex(0xffffff, 0.55));
}

// One of twelve object shapes in a colour; numbered items walk through shapes and colours.
void drawObject(cairo_t* cr, int n)
{
    Rgb c = hue(n * 5 + n / 12);
    groundShadow(cr, 50, 92, 32, 5);
    switch (n % 12) {
    case 0: // fruit
        ellipse(cr, 50, 58, 32, 30);
        shade(cr, 28, 88, c);
        cairo_move_to(cr, 50, 30);
        cairo_line_to(cr, 54, 14);
        stroke(cr, hex(0x6a4020), 4);
        ellipse(cr, 64, 20, 10, 5);
        fill(cr, hex(0x4ab040));
        shine(cr, 38, 44, 8);
        break;
    case 1: // flower
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3;
            ellipse(cr, 50 + std::cos(a) * 18, 50 + std::sin(a) * 18, 14, 14);
        }
        shade(cr, 20, 80, c);
        ellipse(cr, 50, 50, 11, 11);
        shade(cr, 40, 60, hex(0xffe040));
        break;
    case 2: // gem
        cairo_move_to(cr, 28, 36);
        cairo_line_to(cr, 72, 36);
        cairo_line_to(cr, 86, 50);
        cairo_line_to(cr, 50, 88);
        cairo_line_to(cr, 14, 50);
        cairo_close_path(cr);
        shade(cr, 36, 88, c);
        cairo_move_to(cr, 14, 50);
        cairo_line_to(cr, 86, 50);
        cairo_move_to(cr, 38, 36);
        cairo_line_to(cr, 50, 88);
        cairo_line_to(cr, 62, 36);
        stroke(cr, hex(0xffffff, 0.5), 2);
        break;
    case 3: // bell
        cairo_move_to(cr, 22, 76);
        cairo_curve_to(cr, 28, 66, 26, 24, 50, 22);
        cairo_curve_to(cr, 74, 24, 72, 66, 78, 76);
        cairo_close_path(cr);
        shade(cr, 22, 76, c);
        ellipse(cr, 50, 80, 7, 7);
        fill(cr, hex(0xffd040));
        shine(cr, 40, 40, 6);
        break;
    case 4: // lantern
        roundRect(cr, 44, 12, 12, 8, 2);
        fill(cr, hex(0x3a2a1a));
        ellipse(cr, 50, 50, 30, 32);
        shade(cr, 18, 82, c);
        for (double y : {36.0, 50.0, 64.0}) {
            cairo_move_to(cr, 24, y);
            cairo_curve_to(cr, 40, y + 4, 60, y + 4, 76, y);
            stroke(cr, tone(c, -0.4), 1.5);
        }
        roundRect(cr, 42, 80, 16, 8, 2);
        fill(cr, hex(0x3a2a1a));
        break;
    case 5: // fan
        cairo_move_to(cr, 50, 84);
        cairo_arc(cr, 50, 84, 44, M_PI * 1.15, M_PI * 1.85);
        cairo_close_path(cr);
        shade(cr, 40, 84, c);
        for (int i = 0; i < 7; ++i) {
            double a = M_PI * (1.15 + i * 0.7 / 6);
            cairo_move_to(cr, 50, 84);
            cairo_line_to(cr, 50 + std::cos(a) * 44, 84 + std::sin(a) * 44);
            stroke(cr, hex(0x8a5a2a), 1.5);
        }
        break;
    case 6: // teacup
        cairo_move_to(cr, 20, 40);
        cairo_line_to(cr, 80, 40);
        cairo_curve_to(cr, 78, 70, 66, 80, 50, 80);
        cairo_curve_to(cr, 34, 80, 22, 70, 20, 40);
        cairo_close_path(cr);
        shade(cr, 40, 80, c);
        ellipse(cr, 50, 40, 30, 6);
        fill(cr, hex(0x8ac05a));
        cairo_arc(cr, 82, 54, 9, -M_PI / 2, M_PI / 2);
        stroke(cr, tone(c, -0.4), 4);
        break;
    case 7: // kite
        cairo_move_to(cr, 50, 10);
        cairo_line_to(cr, 80, 44);
        cairo_line_to(cr, 50, 74);
        cairo_line_to(cr, 20, 44);
        cairo_close_path(cr);
        shade(cr, 10, 74, c);
        cairo_move_to(cr, 50, 74);
        cairo_curve_to(cr, 40, 82, 60, 86, 50, 96);
        stroke(cr, hex(0x8a5a2a), 2);
        break;
    case 8: // acorn
        ellipse(cr, 50, 60, 24, 28);
        shade(cr, 32, 88, hex(0xc8843a));
        cairo_move_to(cr, 22, 46);
        cairo_curve_to(cr, 24, 24, 76, 24, 78, 46);
        cairo_close_path(cr);
        shade(cr, 24, 46, c);
        cairo_move_to(cr, 50, 26);
        cairo_line_to(cr, 52, 16);
        stroke(cr, hex(0x6a4020), 4);
        break;
    case 9: // fish
        ellipse(cr, 44, 52, 30, 18);
        cairo_move_to(cr, 70, 52);
        cairo_line_to(cr, 90, 36);
        cairo_line_to(cr, 90, 68);
        cairo_close_path(cr);
        shade(cr, 30, 72, c);
        ellipse(cr, 30, 48, 4, 4);
        fill(cr, hex(0x1a1a1a));
        break;
    case 10: // trophy
        cairo_move_to(cr, 26, 20);
        cairo_line_to(cr, 74, 20);
        cairo_curve_to(cr, 74, 50, 62, 60, 50, 60);
        cairo_curve_to(cr, 38, 60, 26, 50, 26, 20);
        cairo_close_path(cr);
        shade(cr, 20, 60, hex(0xffc928));
        roundRect(cr, 44, 58, 12, 16, 2);
        fill(cr, hex(0xd89a10));
        roundRect(cr, 30, 74, 40, 12, 4);
        shade(cr, 74, 86, c);
        star(cr, 50, 36, 10, 4, 5);
        fill(cr, hex(0xffffff));
        break;
    default: // gift box
        roundRect(cr, 20, 40, 60, 46, 6);
        shade(cr, 40, 86, c);
        roundRect(cr, 16, 30, 68, 14, 4);
        shade(cr, 30, 44, tone(c, 0.1));
        cairo_rectangle(cr, 45, 30, 10, 56);
        fill(cr, hex(0xffe040));
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, 50 + side * 12, 24, 12, 7);
            shade(cr, 17, 31, hex(0xffe040));
        }
        break;
    }
}

enum class Wear {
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

void drawWear(cairo_t* cr, Wear wear, Rgb c)
{
    switch (wear) {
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

void drawDressedPig(cairo_t* cr, uint32_t skin, Wear wear, Rgb colour)
{
    PigLook look;
    look.skin = hex(skin);
    look.mood = PigMood::Happy;
    cairo_save(cr);
    cairo_translate(cr, 6, 8);
    cairo_scale(cr, 0.88, 0.88);
    drawPigFace(cr, look);
    drawWear(cr, wear, colour);
    cairo_restore(cr);
}

void drawAura(cairo_t* cr)
{
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, 50, 52);
        cairo_line_to(cr, 50 + std::cos(a - 0.12) * 52, 52 + std::sin(a - 0.12) * 52);
        cairo_line_to(cr, 50 + std::cos(a + 0.12) * 52, 52 + std::sin(a + 0.12) * 52);
        cairo_close_path(cr);
    }
    fillRadial(cr, 50, 52, 52, hex(0xfff4a0, 0.9), hex(0xffc020, 0));
    cairo_new_path(cr);
}

const uint32_t kSkins[7] = {0xffa0c4, 0x74c8ff, 0xffd54a, 0x86d95a, 0xb995f2, 0xff9a45, 0xd9c9b6};

DrawFn boxed(std::function<void(cairo_t*)> body)
{
    return [body](cairo_t* cr, double w, double h) { inBox(cr, w, h, [&] { body(cr); }); };
}

} // namespace

void addCollectionPictures(Catalog& c)
{
    const Wear everyday[12] = {Wear::StrawHat, Wear::Crown,   Wear::Bow,     Wear::Beret,
                               Wear::Headband, Wear::Flower,  Wear::Glasses, Wear::Scarf,
                               Wear::PartyHat, Wear::ChefHat, Wear::Leaf,    Wear::Earmuffs};
    for (int n = 1; n <= 41; ++n) {
        c.add(format("clearitem_%d.png", n), 80, 80, kClear, boxed([n](cairo_t* cr) { drawObject(cr, n - 1); }));
        uint32_t skin = kSkins[(n - 1) % 7];
        Wear wear = everyday[(n - 1) % 12];
        Rgb colour = hue(n * 2);
        auto pig = [skin, wear, colour](cairo_t* cr) { drawDressedPig(cr, skin, wear, colour); };
        c.add(format("clearitem_pig%d_1.png", n), 100, 100, kClear, boxed(pig));
        c.add(format("clearitem_pig%d_2.png", n), 60, 60, kClear, boxed(pig));
    }
    // One limited pig per area, dressed for its place.
    const Wear regional[14] = {Wear::StrawHat,  Wear::Leaf,     Wear::Flower,    Wear::Beret,    Wear::Headband,
                               Wear::Leaf,      Wear::Earmuffs, Wear::Towel,     Wear::Topknot,  Wear::PandaEars,
                               Wear::ThaiCrown, Wear::Turban,   Wear::Headscarf, Wear::StarCrown};
    const uint32_t colours[14] = {0xe02a2a, 0x4ab040, 0xff8ab0, 0x2a5ae0, 0xe02a2a, 0xe0602a, 0xffffff,
                                  0xffffff, 0x2a2a2a, 0x2a2a2a, 0xffc928, 0xff7a2a, 0x3ab0a0, 0xff5a8a};
    for (int n = 1; n <= 14; ++n) {
        uint32_t skin = n == 10 ? 0xf4f4f4 : kSkins[(n + 2) % 7];
        Wear wear = regional[n - 1];
        Rgb colour = hex(colours[n - 1]);
        auto pig = [skin, wear, colour](cairo_t* cr) {
            drawAura(cr);
            drawDressedPig(cr, skin, wear, colour);
        };
        c.add(format("lmt_pig%02d_1.png", n), 100, 100, kSpecial, boxed(pig));
        c.add(format("lmt_pig%02d_2.png", n), 60, 60, kSpecial, boxed(pig));
    }
}

} // namespace assetgen
