// Title menu, options, collection book and daily-game pictures: big menu buttons, book pages, tabs, piglets.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/art/Pig.h"
#include "tools/assetgen/art/Widgets.h"

#include <cmath>

namespace assetgen {

namespace {

// Paints the menu buttons, the collection book's cover, pages and tabs, and the walking piglets,
// and registers them under two plist names. Buttons and book parts are laid out from the width and
// height they are given, while piglets are drawn in a 100-unit square fitted by inBox. Pig faces
// come from drawPigFace, steered by a PigLook, and most shading is derived from one base colour
// through tone. addMenuPictures ties it together by binding colours, captions and looks into the
// closures it registers.
const char* kParts2 = "parts2.plist";
const char* kPigfront = "pigfront.plist";

// A large menu button: a pig badge on the left and the caption.
void drawMenuButton(cairo_t* cr, double w, double h, Rgb body, const std::string& caption, bool pressed, PigLook badge)
{
    drawButton(cr, w, h, body, "", pressed);
    // Badge and caption are painted here, so they need their own shift when pressed: 3.6 units on
    // a button 60 high.
    double push = pressed ? h * 0.06 : 0;
    cairo_save(cr);
    cairo_translate(cr, h * 0.12, h * 0.1 + push);
    // Shrinks the 100-unit face to 68% of the button height: 40.8 units on a button 60 high,
    // starting at (7.2, 6).
    cairo_scale(cr, h * 0.0068, h * 0.0068);
    drawPigFace(cr, badge);
    cairo_restore(cr);
    TextStyle t;
    t.size = h * 0.36;
    t.outline = tone(body, -0.6);
    t.outlineWidth = h * 0.05;
    // The caption sits right of centre to leave room for the badge; on a 140 by 60 button its x is
    // 70 + 21 = 91.
    text(cr, caption, w / 2 + h * 0.35, h * 0.45 + push, t);
}

void addMenuButton(Catalog& c, const std::string& stem, int w, int h, uint32_t colour, const std::string& caption,
                   PigLook badge)
{
    for (bool pressed : {false, true})
        c.add(stem + (pressed ? "_select" : "") + ".png", w, h, kParts2, [=](cairo_t* cr, double pw, double ph) {
            drawMenuButton(cr, pw, ph, hex(colour), caption, pressed, badge);
        });
}

void drawBook(cairo_t* cr, double w, double h)
{
    // The shadow is the same size as the cover but 2 units right and 6 down, so it shows along the
    // right and bottom edges.
    roundRect(cr, 4, 8, w - 6, h - 10, 14);
    fill(cr, hex(0x3a2410, 0.3));
    roundRect(cr, 2, 2, w - 6, h - 10, 14);
    fillVertical(cr, 0, h, hex(0xc8643a), hex(0x8a3a1a));
    strokeKeep(cr, hex(0x4a1a0a), 2.5);
    cairo_new_path(cr);
    for (double y : {30.0, h - 40}) {
        roundRect(cr, 10, y, w - 22, 6, 3);
        fill(cr, hex(0xffd070, 0.8));
    }
    // The cover spans x 2 to w - 4, so its middle is w/2 - 1, and this 6-unit strip is centred
    // there. It comes after the gold bands so that it crosses them.
    cairo_rectangle(cr, w / 2 - 4, 6, 6, h - 18);
    fill(cr, hex(0x5a200a, 0.6));
}

void drawPage(cairo_t* cr, double w, double h, Rgb tint)
{
    roundRect(cr, 1, 1, w - 2, h - 2, 8);
    fillVertical(cr, 0, h, hex(0xfffbf0), tone(tint, 0.75));
    strokeKeep(cr, hex(0xc8a070), 1.5);
    cairo_new_path(cr);
    for (int col = 0; col < 2; ++col)
        for (int row = 0; row < 3; ++row) {
            // Slot size for two columns and three rows. The 36 is two side margins and one gap of
            // 12; the 60 is 16 above, two gaps of 8 and 28 below. A 270 by 360 page gets slots of
            // 117 by 100, with rows at y 16, 124 and 232.
            double cw = (w - 36) / 2, ch = (h - 60) / 3;
            roundRect(cr, 12 + col * (cw + 12), 16 + row * (ch + 8), cw, ch, 8);
            fill(cr, alpha(tint, 0.18));
        }
}

void drawTab(cairo_t* cr, double w, double h, Rgb body, const std::string& caption)
{
    // The shape runs past the bottom of the picture, which cuts off the lower rounded corners and
    // leaves the tab open at its foot.
    roundRect(cr, 1, 1, w - 2, h + 10, 10);
    fillVertical(cr, 0, h, tone(body, 0.35), tone(body, -0.1));
    strokeKeep(cr, tone(body, -0.6), 1.8);
    cairo_new_path(cr);
    gloss(cr, 4, 3, w - 8, h * 0.35, 6, 0.5);
    TextStyle t;
    t.size = h * 0.45;
    t.outline = tone(body, -0.6);
    t.outlineWidth = 1.4;
    text(cr, caption, w / 2, h * 0.52, t);
}

// A piglet of the daily game seen from the front; frames 2 and 3 are the walk.
void drawPiglet(cairo_t* cr, int kind, int frame)
{
    // Indexed by kind - 1, as are the ribbons below, so kind must be 1 to 5.
    const uint32_t skins[5] = {0xffa8c8, 0xffd0a0, 0xd8c8ff, 0xb8ecc0, 0xfff0a0};
    PigLook look;
    look.skin = hex(skins[kind - 1]);
    look.mood = frame == 1 ? PigMood::Calm : PigMood::Happy;
    groundShadow(cr, 50, 94, 30, 5);
    Rgb line = tone(look.skin, -0.6);
    for (int i = 0; i < 2; ++i) {
        double side = i ? 1 : -1;
        // Frame 1 stands on both feet, frame 2 lifts the left one (i = 0) by 6 and frame 3 the
        // right one (i = 1).
        double lift = frame == 1 ? 0 : ((i == frame - 2) ? 6 : 0);
        roundRect(cr, 50 + side * 14 - 6, 76 - lift, 12, 16, 5);
        fillVertical(cr, 76, 92, tone(look.skin, 0.1), tone(look.skin, -0.25));
        stroke(cr, line, 2.5);
    }
    // The body follows the feet so that it covers their tops.
    ellipse(cr, 50, 72, 28, 20);
    fillRadial(cr, 42, 64, 34, tone(look.skin, 0.4), tone(look.skin, -0.2));
    stroke(cr, line, 2.8);
    cairo_save(cr);
    // At a scale of 0.72 the face's middle lands on x 14 + 36 = 50, above the body. The head sits
    // 2 units lower when standing, so it bobs up in the walk frames.
    cairo_translate(cr, 14, frame == 1 ? 2 : 0);
    cairo_scale(cr, 0.72, 0.72);
    drawPigFace(cr, look);
    cairo_restore(cr);
    static const uint32_t ribbons[5] = {0xff3a5a, 0x3a8aff, 0xffb020, 0x3ac05a, 0xa05ae0};
    for (double side : {-1.0, 1.0}) {
        // Two triangles meet at (50,66) to form a bow, drawn last so that it lies over the chin
        // and body.
        cairo_move_to(cr, 50, 66);
        cairo_line_to(cr, 50 + side * 12, 60);
        cairo_line_to(cr, 50 + side * 12, 72);
        cairo_close_path(cr);
        fill(cr, hex(ribbons[kind - 1]));
    }
}

} // namespace

void addMenuPictures(Catalog& c)
{
    PigLook pink;
    PigLook boar;
    boar.skin = hex(0xa8703e), boar.mood = PigMood::Fierce, boar.tusks = true, boar.mane = true;
    addMenuButton(c, "menu_story_btn", 140, 60, 0xff7a5a, "故事", pink);
    addMenuButton(c, "menu_tokoton_btn", 140, 60, 0x4aa8e0, "无尽", boar);
    const uint32_t kindColours[3] = {0x5ac05a, 0xffa030, 0xe05a7a};
    const uint32_t badgeSkins[3] = {0x86d95a, 0xff9a45, 0xb995f2};
    for (int k = 4; k <= 6; ++k) {
        PigLook badge;
        badge.skin = hex(badgeSkins[k - 4]);
        addMenuButton(c, format("tokoton%d_btn", k), 220, 56, kindColours[k - 4], format("%d种猪", k), badge);
    }
    const struct {
        const char* stem;
        uint32_t colour;
        const char* caption;
    } options[] = {{"menu_ranking", 0xa06ae0, "排行榜"},   {"menu_setting", 0x5a9ae0, "设定"},
                   {"menu_howto", 0x3ab08a, "玩法说明"},   {"menu_support", 0xff8a3a, "支持"},
                   {"menu_osusume", 0xff6a8a, "推荐应用"}, {"menu_kiyaku", 0x8a8aa0, "使用条款"},
                   {"menu_credit", 0xc0a030, "制作人员"}};
    for (const auto& o : options)
        addButtonPair(c, kParts2, o.stem, "_select", 200, 46, hex(o.colour), o.caption, 0.46);
    c.add("zukan.png", 300, 400, kParts2, drawBook);
    c.add("zukan_normal_page.png", 270, 360, kParts2,
          [](cairo_t* cr, double w, double h) { drawPage(cr, w, h, hex(0xffb050)); });
    c.add("zukan_special_page.png", 270, 360, kParts2,
          [](cairo_t* cr, double w, double h) { drawPage(cr, w, h, hex(0xb070f0)); });
    c.add("zukan_normal_btn.png", 100, 34, kParts2,
          [](cairo_t* cr, double w, double h) { drawTab(cr, w, h, hex(0xff9a3a), "普通"); });
    c.add("zukan_special_btn.png", 100, 34, kParts2,
          [](cairo_t* cr, double w, double h) { drawTab(cr, w, h, hex(0xa06ae0), "限定"); });
    for (int kind = 1; kind <= 5; ++kind)
        for (int frame = 1; frame <= 3; ++frame)
            c.add(format("piglet%d_%d.png", kind, frame), 50, 56, kPigfront,
                  [kind, frame](cairo_t* cr, double w, double h) {
                      inBox(cr, w, h, [&] { drawPiglet(cr, kind, frame); });
                  });
}

} // namespace assetgen
