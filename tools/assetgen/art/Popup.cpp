// Popup pictures: frames, ribbons, separators, the popup buttons, badges, marks, share and arrow buttons, result art.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/art/Pig.h"
#include "tools/assetgen/art/Widgets.h"

#include <cmath>

namespace assetgen {

namespace {

// Fills the catalogue with the popup artwork: each entry ties a file name and a size to a function
// that paints the picture. The add functions walk small tables and copy what they need into
// closures, which call the draw functions. Art laid out in 100 x 100 units reaches its real size
// through boxed(), while frames, ribbons and other stretchable pieces work directly in w and h.
// The draw functions keep no state of their own between calls, but they share the cairo context,
// so paths, dashes and transforms must be cleared or restored before the next shape.
const char* kFrames = "popup_frame.plist";
// Used for what addButtons and addMarks register; addFrames puts its pictures under kFrames
// instead.
const char* kParts = "popup_parts.plist";

void drawStoryBox(cairo_t* cr, double w, double h)
{
    roundRect(cr, 3, 6, w - 5, h - 7, 16);
    fill(cr, hex(0x000000, 0.25));
    roundRect(cr, 2, 2, w - 5, h - 7, 16);
    fillVertical(cr, 0, h, hex(0x5a3a26), hex(0x3a2418)); // opaque: the scene behind would show through the text
    strokeKeep(cr, hex(0xf0d8a8), 3);
    cairo_new_path(cr);
    roundRect(cr, 8, 8, w - 17, h - 19, 11);
    double dash[] = {5, 3};
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, hex(0xf0d8a8, 0.5), 1.2);
    cairo_set_dash(cr, nullptr, 0, 0);
    gloss(cr, 6, 4, w - 14, h * 0.3, 12, 0.12);
}

// Lays a row of dots of radius h / 2 with centres 2.2 h apart. At 240 x 4 the centres start at x =
// 4 and step by 8.8, so 27 dots fit, the last at 232.8. The height must be positive: with zero the
// step would be zero and the loop would not end.
void drawSeparator(cairo_t* cr, double w, double h)
{
    for (double x = h; x < w - h / 2; x += h * 2.2) {
        ellipse(cr, x, h / 2, h / 2, h / 2);
        fill(cr, hex(0xc89a5a));
    }
}

void drawInputBox(cairo_t* cr, double w, double h)
{
    roundRect(cr, 1, 1, w - 2, h - 2, 8);
    fillVertical(cr, 0, h, hex(0xeeeeee), hex(0xffffff));
    stroke(cr, hex(0xa08060), 2);
}

// True gives a red ring, false a blue diagonal cross.
void drawMark(cairo_t* cr, bool good)
{
    if (good) {
        ellipse(cr, 50, 50, 36, 36);
        // The same path is stroked twice, dark at 22 and then bright at 14, which leaves a dark
        // edge of 4 units on both sides. The order matters, as the wider stroke would hide the
        // narrower one.
        strokeKeep(cr, hex(0x8a1010), 22);
        stroke(cr, hex(0xff4a4a), 14);
    } else {
        // The sign mirrors the line: 1 runs from (20, 20) to (80, 80), -1 from (20, 80) to (80,
        // 20).
        for (double s : {1.0, -1.0}) {
            cairo_move_to(cr, 20, 50 - s * 30);
            cairo_line_to(cr, 80, 50 + s * 30);
            strokeKeep(cr, hex(0x103a8a), 22);
            stroke(cr, hex(0x4a8aff), 14);
        }
    }
}

// Works in 100 x 100 units. The cloth starts at x = 29, exactly where the pole ends (22 + 7), so
// moving one means moving the other. The gradient and rim of the cloth both derive from the one
// colour argument.
void drawFlag(cairo_t* cr, Rgb colour)
{
    groundShadow(cr, 30, 94, 20, 4);
    roundRect(cr, 22, 8, 7, 88, 3);
    fillVertical(cr, 8, 96, hex(0xe8e8e8), hex(0x9a9a9a));
    stroke(cr, hex(0x4a4a4a), 2);
    ellipse(cr, 25.5, 8, 6, 6);
    fillRadial(cr, 24, 6, 7, hex(0xfff8c0), hex(0xe0a010));
    stroke(cr, hex(0x6a4a00), 2);
    cairo_move_to(cr, 29, 14);
    cairo_curve_to(cr, 50, 6, 66, 24, 90, 16);
    cairo_line_to(cr, 90, 54);
    // The lower edge is the upper edge moved down by 38 and walked backwards, which keeps the
    // cloth equally tall along the wave. Change both curves together.
    cairo_curve_to(cr, 66, 62, 50, 44, 29, 52);
    cairo_close_path(cr);
    fillVertical(cr, 10, 56, tone(colour, 0.35), tone(colour, -0.15));
    strokeKeep(cr, tone(colour, -0.6), 2.5);
    cairo_new_path(cr);
    star(cr, 58, 34, 11, 5, 5);
    fill(cr, hex(0xffffff, 0.85));
}

// The chevron is drawn pointing right and then turned about the box centre. Since y grows
// downwards, a turn of pi / 2 moves the tip from (14, 0) to (0, 14), which points down.
void drawArrow(cairo_t* cr, double turn)
{
    cairo_save(cr);
    cairo_translate(cr, 50, 50);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, -14, -22);
    cairo_line_to(cr, 14, 0);
    cairo_line_to(cr, -14, 22);
    // Cairo transforms points as they are added and does not save the path with the state, so the
    // chevron survives this restore and is stroked with the unrotated matrix.
    cairo_restore(cr);
    stroke(cr, hex(0xffffff), 13);
}

void drawSpeaker(cairo_t* cr, bool on)
{
    cairo_move_to(cr, 22, 40);
    cairo_line_to(cr, 36, 40);
    cairo_line_to(cr, 54, 24);
    cairo_line_to(cr, 54, 76);
    cairo_line_to(cr, 36, 60);
    cairo_line_to(cr, 22, 60);
    cairo_close_path(cr);
    fill(cr, hex(0xffffff));
    if (on) {
        for (double r : {12.0, 22.0}) {
            // The angles are radians around the x axis, so both waves open to the right. They are
            // stroked one at a time because cairo_arc would otherwise join the second arc to the
            // end of the first with a line.
            cairo_arc(cr, 56, 50, r, -0.8, 0.8);
            stroke(cr, hex(0xffffff), 5);
        }
    } else {
        for (double s : {1.0, -1.0}) {
            cairo_move_to(cr, 62, 50 - s * 10);
            cairo_line_to(cr, 80, 50 + s * 10);
            stroke(cr, hex(0xffffff), 6);
        }
    }
}

// Drawing order hides the joints: the clasp balls reach down to y = 33 and the bag starts at y =
// 38, and the metal rim painted later covers y 32 to 42.
void drawPurse(cairo_t* cr)
{
    groundShadow(cr, 50, 90, 36, 6);
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, 50 + side * 8, 26, 7, 7);
        fillRadial(cr, 48 + side * 8, 24, 8, hex(0xfff8c0), hex(0xc89010));
        stroke(cr, hex(0x6a4a00), 2);
    }
    cairo_move_to(cr, 14, 38);
    cairo_line_to(cr, 86, 38);
    cairo_curve_to(cr, 98, 60, 92, 88, 50, 88);
    cairo_curve_to(cr, 8, 88, 2, 60, 14, 38);
    cairo_close_path(cr);
    fillRadial(cr, 38, 52, 60, hex(0xff8aa0), hex(0xc83a5a));
    strokeKeep(cr, hex(0x6a1a2a), 3);
    cairo_new_path(cr);
    roundRect(cr, 12, 32, 76, 10, 4);
    fillVertical(cr, 32, 42, hex(0xfff0a0), hex(0xd0a020));
    stroke(cr, hex(0x6a4a00), 2);
    heart(cr, 50, 64, 22);
    fill(cr, hex(0xffffff, 0.85));
}

void drawNoLife(cairo_t* cr)
{
    heart(cr, 50, 52, 86);
    fillRadial(cr, 38, 36, 60, hex(0xd8d8e0), hex(0x8a8a9a));
    strokeKeep(cr, hex(0x4a4a5a), 4);
    // Drops the heart outline, so that only the crack is stroked below, in the same colour and
    // width as the outline.
    cairo_new_path(cr);
    cairo_move_to(cr, 52, 14);
    cairo_line_to(cr, 42, 38);
    cairo_line_to(cr, 58, 52);
    cairo_line_to(cr, 46, 88);
    stroke(cr, hex(0x4a4a5a), 4);
}

// A little pig in the hero's colours; `mood` and `hop` animate the result pictures.
void drawHeroPig(cairo_t* cr, PigMood mood, double hop, bool tears)
{
    cairo_save(cr);
    // Up is negative y, so a positive hop lifts the pig together with its red neck line and tears.
    cairo_translate(cr, 0, -hop);
    PigLook look;
    look.skin = hex(0xffa8c8);
    look.mood = mood;
    drawPigFace(cr, look);
    cairo_move_to(cr, 22, 86);
    cairo_curve_to(cr, 40, 96, 60, 96, 78, 86);
    stroke(cr, hex(0xe0203a), 7);
    if (tears) {
        // Mirrors one tear track about x = 50, giving starts at x = 35 and x = 65.
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, 50 + side * 15, 56);
            cairo_curve_to(cr, 50 + side * 18, 64, 50 + side * 20, 70, 50 + side * 16, 74);
            stroke(cr, hex(0x6ac0ff), 4);
        }
    }
    cairo_restore(cr);
}

void drawResult(cairo_t* cr, int rank, int frame)
{
    double hop = frame == 2 ? 6 : 0;
    if (rank >= 2) {
        int stars = rank == 3 ? 5 : 3;
        for (int i = 0; i < stars; ++i) {
            double a = M_PI + (i + 0.5) * M_PI / stars;
            star(cr, 50 + std::cos(a) * 46, 56 + std::sin(a) * 46, frame == 2 ? 7 : 6, 2.6, 5, frame * 0.3);
            fill(cr, hex(0xffd020));
        }
    }
    cairo_save(cr);
    cairo_translate(cr, 12, 14);
    cairo_scale(cr, 0.76, 0.76);
    PigMood mood = rank == 4 ? PigMood::Sick
        : rank == 1          ? PigMood::Calm
        : rank == 2          ? PigMood::Happy
                             : PigMood::Surprised;
    drawHeroPig(cr, mood, hop, rank == 4);
    cairo_restore(cr);
}

// The burst takes its size from the width and the lettering from the height. At 90 x 40 the outer
// radius is 45 against a half height of 20, so the burst fills the picture from top to bottom.
void drawHighscore(cairo_t* cr, double w, double h)
{
    star(cr, w / 2, h / 2, w * 0.5, w * 0.38, 14);
    fillRadial(cr, w * 0.4, h * 0.3, w * 0.6, hex(0xfff27a), hex(0xff9a1a));
    stroke(cr, hex(0xa04a00), 1.5);
    TextStyle t;
    t.size = h * 0.4;
    t.fill = hex(0xff2a2a);
    t.outline = hex(0xffffff);
    t.outlineWidth = 1.5;
    text(cr, "最高分!", w / 2, h / 2, t);
}

// A small board picture for the how-to pages.
void drawRule(cairo_t* cr, double w, double h, int page)
{
    roundRect(cr, 1, 1, w - 2, h - 2, 10);
    fillVertical(cr, 0, h, hex(0xfff4d8), hex(0xffe3b0));
    stroke(cr, hex(0xc89a5a), 2);
    // Centres a 5 x 3 grid. At 220 x 130 the grid is 170 x 102, so ox is 25 and oy is 14.
    const double cell = 34, ox = (w - 5 * cell) / 2, oy = (h - 3 * cell) / 2;
    // Indexed by page, row and column. Values 0 to 4 pick an entry from both skins and marks, so
    // those two arrays must stay in step; 7 and 8 are the fierce pigs without a mark.
    const int kinds[3][3][5] = {
        {{1, 0, 2, 4, 3}, {0, 0, 0, 2, 1}, {3, 1, 4, 1, 2}},
        {{2, 4, 1, 3, 4}, {0, 0, 0, 0, 2}, {3, 1, 2, 4, 1}},
        {{1, 4, 2, 3, 0}, {4, 7, 8, 1, 2}, {3, 0, 2, 4, 1}},
    };
    const uint32_t skins[5] = {0xffa0c4, 0x74c8ff, 0xffd54a, 0x86d95a, 0xb995f2};
    const PigMark marks[5] = {PigMark::Heart, PigMark::Star, PigMark::Moon, PigMark::Clover, PigMark::Diamond};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Pages count from 1 and are not checked here, so callers must pass 1 to 3.
            int k = kinds[page - 1][y][x];
            cairo_save(cr);
            cairo_translate(cr, ox + x * cell, oy + y * cell);
            cairo_scale(cr, cell / 100, cell / 100);
            PigLook look;
            if (k < 5) {
                look.skin = hex(skins[k]);
                look.mark = marks[k];
            } else {
                // Kind 7 is brown with tusks and mane; the other fierce kind, 8, is dark and has
                // neither.
                look.skin = hex(k == 7 ? 0xa8703e : 0x4a4658);
                look.mood = PigMood::Fierce;
                look.tusks = k == 7;
                look.mane = k == 7;
            }
            drawPigFace(cr, look);
            cairo_restore(cr);
        }
    // These lengths and starts repeat what the grids hold in their middle row: three equal pigs on
    // page 1, four on page 2, and the pair 7, 8 from column 1 on page 3. A change to a grid needs
    // the same change here.
    int run = page == 2 ? 4 : page == 1 ? 3 : 2;
    int start = page == 3 ? 1 : 0;
    roundRect(cr, ox + start * cell - 2, oy + cell - 2, run * cell + 4, cell + 4, 8);
    stroke(cr, hex(0xff3a3a), 3);
    if (page == 3) {
        // Draws an arc below the framed pair, running from 1.6 to 2.4 cells and so centred on the
        // border between the two pigs.
        cairo_move_to(cr, ox + 1.6 * cell, oy + 2.3 * cell);
        cairo_curve_to(cr, ox + 1.8 * cell, oy + 2.7 * cell, ox + 2.2 * cell, oy + 2.7 * cell, ox + 2.4 * cell,
                       oy + 2.3 * cell);
        stroke(cr, hex(0xff3a3a), 3);
    }
}

// The narrator: a round-faced farmer uncle with a straw hat.
void drawUncle(cairo_t* cr)
{
    // Painted from back to front: the brim covers the forehead, the crown covers the back of the
    // brim, and the band covers the crown. The face details come after the hat.
    groundShadow(cr, 50, 94, 34, 5);
    ellipse(cr, 50, 58, 34, 34);
    fillRadial(cr, 40, 44, 46, hex(0xffe2c4), hex(0xe8a878));
    strokeKeep(cr, hex(0x7a4a2a), 3);
    cairo_new_path(cr);
    ellipse(cr, 50, 32, 46, 10);
    fillVertical(cr, 22, 42, hex(0xffe48a), hex(0xd8a840));
    strokeKeep(cr, hex(0x7a5a1a), 2.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 32);
    cairo_curve_to(cr, 28, 6, 72, 6, 72, 32);
    cairo_close_path(cr);
    fillVertical(cr, 8, 32, hex(0xfff0a0), hex(0xe0b050));
    strokeKeep(cr, hex(0x7a5a1a), 2.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, 28, 24, 44, 6);
    fill(cr, hex(0xd83a2a));
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, 50 + side * 12, 54, 3.5, 4.5);
        fill(cr, hex(0x2a1a10));
        ellipse(cr, 50 + side * 22, 66, 6, 4);
        fill(cr, hex(0xff7a6a, 0.45));
    }
    ellipse(cr, 50, 64, 6, 5);
    fill(cr, hex(0xe89070));
    cairo_move_to(cr, 34, 76);
    cairo_curve_to(cr, 42, 70, 58, 70, 66, 76);
    // Returns to the starting point (34, 76), so the moustache is a closed shape that can be
    // filled.
    cairo_curve_to(cr, 58, 84, 42, 84, 34, 76);
    fill(cr, hex(0x6a4a3a));
    // The mouth comes after the moustache, because it overlaps its lower edge and would be partly
    // hidden otherwise.
    cairo_move_to(cr, 44, 80);
    cairo_curve_to(cr, 47, 84, 53, 84, 56, 80);
    stroke(cr, hex(0xc83a3a), 2);
}

void drawStopwatch(cairo_t* cr)
{
    // The button ends at y = 14 and the dial begins at y = 16. The dial's rim is 5 wide, reaches
    // up to 13.5 and so closes the gap.
    roundRect(cr, 42, 4, 16, 10, 3);
    fill(cr, hex(0x5a5a6a));
    ellipse(cr, 50, 56, 40, 40);
    fillRadial(cr, 40, 40, 50, hex(0xffffff), hex(0xb8c8d8));
    strokeKeep(cr, hex(0x3a4a5a), 5);
    cairo_new_path(cr);
    cairo_move_to(cr, 50, 56);
    cairo_line_to(cr, 50, 28);
    stroke(cr, hex(0xe02a2a), 5);
    cairo_move_to(cr, 50, 56);
    cairo_line_to(cr, 68, 64);
    stroke(cr, hex(0x2a2a3a), 5);
}

// Turns a painter for the 100 x 100 box into one that takes a size. The returned closure holds its
// own copy of body; the inner lambda may use references because inBox calls it before returning. A
// size that is not square stretches the art, as with 50 x 46, where the scales are 0.5 and 0.46.
DrawFn boxed(std::function<void(cairo_t*)> body)
{
    return [body](cairo_t* cr, double w, double h) { inBox(cr, w, h, [&] { body(cr); }); };
}

void addFrames(Catalog& c)
{
    Rgb rim = hex(0xf0a040), body = hex(0xfff6e2);
    const struct {
        const char* name;
        int w, h;
    } frames[] = {{"popupA.png", 280, 300}, {"popupB.png", 280, 220}, {"popupD.png", 300, 420},
                  {"popupE.png", 260, 320}, {"popupF.png", 280, 110}, {"popupZ.png", 290, 70}};
    for (const auto& f : frames)
        c.add(f.name, f.w, f.h, kFrames, [=](cairo_t* cr, double w, double h) { drawPanel(cr, w, h, rim, body); });
    c.add("popupH.png", 300, 150, kFrames, drawStoryBox);
    const struct {
        const char* name;
        uint32_t colour;
        const char* caption;
    } ribbons[] = {{"ribbon_stageclear.png", 0xff5a7a, "关卡通过"},
                   {"ribbon_gameover.png", 0x6a7a9a, "游戏结束"},
                   {"ribbon_getclearitem.png", 0xff8a2a, "获得过关物品"},
                   {"ribbon_getlimitpig.png", 0xb05ae0, "获得限定猪"},
                   {"ribbon_howto.png", 0x3aa86a, "玩法说明"}};
    for (const auto& r : ribbons) {
        Rgb colour = hex(r.colour);
        std::string caption = r.caption;
        c.add(r.name, 240, 50, kFrames,
              [=](cairo_t* cr, double w, double h) { drawRibbon(cr, w, h, colour, caption); });
    }
    c.add("line2.png", 240, 4, kFrames, drawSeparator);
    c.add("nyuryoku.png", 60, 40, kFrames, drawInputBox);
}

void addButtons(Catalog& c)
{
    const struct {
        const char* stem;
        uint32_t colour;
        const char* caption;
    } buttons[] = {{"popup_button_ok", 0x4ac05a, "OK"},      {"popup_button_yes", 0xff8a3a, "是"},
                   {"popup_button_no", 0x5a9ae0, "否"},      {"popup_button_next", 0x4ac05a, "下一页"},
                   {"popup_button_start", 0xff6a5a, "开始"}, {"popup_button_on", 0x4ac05a, "开"},
                   {"popup_button_off", 0xe05a5a, "关"},     {"popup_button_change", 0xff9a2a, "变更"}};
    for (const auto& b : buttons)
        addButtonPair(c, kParts, b.stem, "_", 110, 44, hex(b.colour), b.caption);
    // The settings' language choice: each language named in itself.
    addButtonPair(c, kParts, "popup_button_lang_zh", "_", 110, 44, hex(0xe05a5a), "中文");
    addButtonPair(c, kParts, "popup_button_lang_en", "_", 110, 44, hex(0x5a7ae0), "English");
    const struct {
        const char* stem;
        uint32_t colour;
        const char* caption;
    } menu[] = {{"popup_menu_button_resume", 0x4ac05a, "继续游戏"},
                {"popup_menu_button_howto", 0x5a9ae0, "玩法说明"},
                {"popup_menu_button_exitgame", 0xe05a5a, "结束游戏"}};
    for (const auto& b : menu)
        addButtonPair(c, kParts, b.stem, "_select", 200, 50, hex(b.colour), b.caption, 0.46);
    addButtonPair(c, kParts, "ranking_button", "_select", 90, 36, hex(0xa06ae0), "排行榜");
    addButtonPair(c, kParts, "rank_my50", "_select", 100, 36, hex(0x4ab0e0), "我的50名");
    addButtonPair(c, kParts, "rank_top100", "_select", 100, 36, hex(0xff9a2a), "前100名");
    for (int state = 1; state <= 2; ++state)
        c.add(format("skip_%d.png", state), 80, 34, kParts,
              [state](cairo_t* cr, double w, double h) { drawButton(cr, w, h, hex(0x8a8aa0), "跳过", state == 2); });

    auto cross = [](cairo_t* cr) {
        for (double s : {1.0, -1.0}) {
            cairo_move_to(cr, 32, 50 - s * 18);
            cairo_line_to(cr, 68, 50 + s * 18);
            stroke(cr, hex(0xffffff), 12);
        }
    };
    addRoundPair(c, kParts, "close_btn", "_select", 36, hex(0xe04a4a), cross);
    auto plus = [](cairo_t* cr) {
        cairo_move_to(cr, 50, 28);
        cairo_line_to(cr, 50, 72);
        cairo_move_to(cr, 28, 50);
        cairo_line_to(cr, 72, 50);
        stroke(cr, hex(0xffffff), 13);
    };
    addRoundPair(c, kParts, "plusbutton", "_select", 24, hex(0x4ac05a), plus);
    addRoundPair(c, kParts, "twitter_btn", "_select", 36, hex(0x3aa8f0),
                 [](cairo_t* cr) { symbolText(cr, "t", 56, hex(0x1a5a8a)); });
    addRoundPair(c, kParts, "facebook_btn", "_select", 36, hex(0x3a5aa8),
                 [](cairo_t* cr) { symbolText(cr, "f", 58, hex(0x1a2a5a)); });
    addRoundPair(c, kParts, "line_btn", "_select", 36, hex(0x2ac04a),
                 [](cairo_t* cr) { symbolText(cr, "LINE", 26, hex(0x0a5a1a)); });
    const struct {
        const char* stem;
        double turn;
    } arrows[] = {{"arrow_down", M_PI / 2}, {"arrow_left", M_PI}, {"arrow_right", 0}};
    for (const auto& a : arrows) {
        double turn = a.turn;
        addRoundPair(c, kParts, a.stem, "_select", 36, hex(0xff9a2a), [turn](cairo_t* cr) { drawArrow(cr, turn); });
    }
    c.add("speaker_on_btn.png", 44, 44, kParts, [](cairo_t* cr, double w, double h) {
        drawRoundButton(cr, w, h, hex(0x4ac05a), false, [](cairo_t* cr) { drawSpeaker(cr, true); });
    });
    c.add("speaker_off_btn.png", 44, 44, kParts, [](cairo_t* cr, double w, double h) {
        drawRoundButton(cr, w, h, hex(0x9a9aaa), false, [](cairo_t* cr) { drawSpeaker(cr, false); });
    });
}

void addMarks(Catalog& c)
{
    auto badge = [](cairo_t* cr, double w, double h) {
        ellipse(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
        fillRadial(cr, w * 0.35, h * 0.3, w * 0.7, hex(0xff7a6a), hex(0xd8202a));
        stroke(cr, hex(0xffffff), std::max(1.5, w * 0.08));
    };
    c.add("badge.png", 28, 28, kParts, badge);
    c.add("badge_mini.png", 20, 20, kParts, badge);
    c.add("marubatu01.png", 30, 30, kParts, boxed([](cairo_t* cr) { drawMark(cr, true); }));
    c.add("marubatu02.png", 30, 30, kParts, boxed([](cairo_t* cr) { drawMark(cr, false); }));
    c.add("highscore.png", 90, 40, kParts, drawHighscore);
    for (int rank = 1; rank <= 4; ++rank)
        for (int frame = 1; frame <= 2; ++frame)
            c.add(format("result_kobbo%d_%d.png", rank, frame), 100, 100, kParts,
                  boxed([rank, frame](cairo_t* cr) { drawResult(cr, rank, frame); }));
    const struct {
        const char* name;
        uint32_t colour;
    } flags[] = {
        {"result_flag_green.png", 0x3ac05a}, {"result_flag_yellow.png", 0xffc020}, {"result_flag_red.png", 0xf03a3a}};
    for (const auto& f : flags) {
        Rgb colour = hex(f.colour);
        c.add(f.name, 40, 44, kParts, boxed([colour](cairo_t* cr) { drawFlag(cr, colour); }));
    }
    c.add("gamaguchi.png", 80, 80, kParts, boxed(drawPurse));
    c.add("nolife.png", 50, 46, kParts, boxed(drawNoLife));
    for (int page = 1; page <= 3; ++page)
        c.add(format("popup_rule%d.png", page), 220, 130, kParts,
              [page](cairo_t* cr, double w, double h) { drawRule(cr, w, h, page); });
    c.add("menu_ojisan.png", 60, 60, kParts, boxed(drawUncle));
    c.add("stopwatch.png", 30, 30, kParts, boxed(drawStopwatch));
}

} // namespace

// Makes drawFlag, which is local to this source file, available elsewhere. It draws in 100 x 100
// units, so the caller has to set the scale and position.
void drawMapFlag(cairo_t* cr, Rgb colour) { drawFlag(cr, colour); }

void addPopupPictures(Catalog& c)
{
    addFrames(c);
    addButtons(c);
    addMarks(c);
}

} // namespace assetgen
