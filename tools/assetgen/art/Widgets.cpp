// Shared widget looks: candy buttons with captions, round icon buttons, popup panels, ribbons.
#include "tools/assetgen/art/Widgets.h"

#include "tools/assetgen/art/Pig.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Paints widgets in layers from the bottom up: a darker shape or shadow, the shaded body with its
// outline, a highlight, then any caption or symbol. Buttons use one painter for both states:
// pressing darkens the body, slides it down over a base that stays put, and drops the highlight.
// The pair functions register each state with the catalog as a closure that calls the painter with
// the context and size it is given.
void drawButton(cairo_t* cr, double w, double h, Rgb body, const std::string& caption, bool pressed, double fontScale)
{
    double push = pressed ? h * 0.06 : 0;
    Rgb b = pressed ? tone(body, -0.18) : body;
    // Taken from the unpressed colour, so the outline stays the same when the body darkens.
    Rgb line = tone(body, -0.6);
    double r = h * 0.45, lw = std::max(1.2, h * 0.06);
    // At h = 100 the base ends at 98 and the body at 84, or 90 when pressed, so the visible edge
    // shrinks from 14 to 8 and the button seems to sink.
    roundRect(cr, lw, lw + h * 0.08, w - 2 * lw, h - 2 * lw - h * 0.04, r);
    fill(cr, tone(body, -0.45));
    roundRect(cr, lw, lw + push, w - 2 * lw, h - 2 * lw - h * 0.1, r);
    fillVertical(cr, lw + push, h * 0.9 + push, tone(b, 0.35), tone(b, -0.1));
    strokeKeep(cr, line, lw);
    cairo_new_path(cr);
    if (!pressed)
        gloss(cr, lw * 2.5, lw * 1.8, w - lw * 5, h * 0.34, r * 0.8, 0.55);
    TextStyle t;
    t.size = h * fontScale;
    t.outline = line;
    t.outlineWidth = h * 0.05;
    double tw = 0, th = 0;
    textSize(cr, caption, t, &tw, &th);
    // Captions wider than 84 percent of the button shrink in proportion: at w = 200 the limit is
    // 168, so a width of 210 scales the size by 0.8. Shorter captions are never enlarged.
    if (tw > w * 0.84)
        t.size *= w * 0.84 / tw;
    text(cr, caption, w / 2, h * 0.45 + push, t);
}

void drawRoundButton(cairo_t* cr, double w, double h, Rgb body, bool pressed,
                     const std::function<void(cairo_t*)>& symbol)
{
    inBox(cr, w, h, [&] {
        // In units of the 100 x 100 box, so the push grows with the button.
        double push = pressed ? 4 : 0;
        Rgb b = pressed ? tone(body, -0.2) : body;
        ellipse(cr, 50, 54, 44, 43);
        fill(cr, tone(body, -0.5));
        ellipse(cr, 50, 48 + push, 44, 43);
        fillRadial(cr, 38, 32 + push, 60, tone(b, 0.45), tone(b, -0.15));
        strokeKeep(cr, tone(body, -0.6), 5);
        cairo_new_path(cr);
        if (!pressed) {
            ellipse(cr, 40, 26, 24, 12);
            fill(cr, hex(0xffffff, 0.45));
        }
        cairo_save(cr);
        // Moves the box's middle, 50, onto the body's centre at 48, or 52 when pressed. The save
        // and restore around it keep the symbol's settings from leaking out.
        cairo_translate(cr, 0, push - 2);
        symbol(cr);
        cairo_restore(cr);
    });
}

// Centred on (50, 50), so it relies on the box that drawRoundButton sets up.
void symbolText(cairo_t* cr, const std::string& s, double size, Rgb outline)
{
    TextStyle t;
    t.size = size;
    t.outline = outline;
    t.outlineWidth = size * 0.08;
    text(cr, s, 50, 50, t);
}

void drawPanel(cairo_t* cr, double w, double h, Rgb rim, Rgb body)
{
    double lw = 6, r = 18;
    // The shadow sits 2 right and 6 down from the panel, which is made smaller than w x h to leave
    // it room.
    roundRect(cr, 4, 8, w - 6, h - 8, r);
    fill(cr, hex(0x3a2410, 0.28));
    roundRect(cr, 2, 2, w - 6, h - 8, r);
    fillVertical(cr, 0, h, tone(rim, 0.25), tone(rim, -0.15));
    strokeKeep(cr, tone(rim, -0.55), 2.5);
    cairo_new_path(cr);
    roundRect(cr, 2 + lw, 2 + lw, w - 6 - 2 * lw, h - 8 - 2 * lw, r - 5);
    fillVertical(cr, 0, h, tone(body, 0.4), body);
    strokeKeep(cr, tone(rim, -0.35), 1.5);
    cairo_new_path(cr);
    // The corner radius falls from 18 to 13 to 10 as the outlines move inwards, keeping the curves
    // roughly parallel.
    roundRect(cr, 2 + lw + 4, 2 + lw + 4, w - 6 - 2 * lw - 8, h - 8 - 2 * lw - 8, r - 8);
    double dash[] = {4, 3};
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, alpha(tone(rim, -0.1), 0.6), 1.2);
    // The dash pattern stays on the context until reset and would break up later strokes.
    cairo_set_dash(cr, nullptr, 0, 0);
    gloss(cr, 6, 4, w - 14, 10, 8, 0.5);
}

void drawRibbon(cairo_t* cr, double w, double h, Rgb body, const std::string& caption)
{
    Rgb line = tone(body, -0.55), back = tone(body, -0.3);
    double tail = h * 0.7, band = h * 0.72;
    for (double side : {-1.0, 1.0}) {
        // Tails go first so the band hides their inner ends: at h = 100 the left tail runs to 98
        // while the band starts at 70.
        double x0 = side < 0 ? 0 : w, xi = x0 - side * tail * 1.4;
        cairo_move_to(cr, x0, h * 0.3);
        cairo_line_to(cr, xi, h * 0.3);
        cairo_line_to(cr, xi, h);
        cairo_line_to(cr, x0, h);
        // The notch cuts inwards on both sides, as the sign of side turns the offset round.
        cairo_line_to(cr, x0 + side * -tail * 0.45, h * 0.65);
        cairo_close_path(cr);
        fillVertical(cr, h * 0.3, h, back, tone(back, -0.2));
        stroke(cr, line, 1.5);
    }
    cairo_move_to(cr, tail, 1);
    cairo_curve_to(cr, w * 0.35, h * 0.1, w * 0.65, h * 0.1, w - tail, 1);
    cairo_line_to(cr, w - tail, band);
    cairo_curve_to(cr, w * 0.65, band + h * 0.1, w * 0.35, band + h * 0.1, tail, band);
    cairo_close_path(cr);
    fillVertical(cr, 0, band, tone(body, 0.3), tone(body, -0.1));
    strokeKeep(cr, line, 1.8);
    cairo_new_path(cr);
    TextStyle t;
    t.size = h * 0.42;
    t.outline = line;
    t.outlineWidth = h * 0.05;
    double tw = 0, th = 0;
    textSize(cr, caption, t, &tw, &th);
    // Measured against the band between the tails, not the full width: w = 400 and h = 100 allow
    // 239.2.
    if (tw > (w - 2 * tail) * 0.92)
        t.size *= (w - 2 * tail) * 0.92 / tw;
    text(cr, caption, w / 2, band * 0.52, t);
}

void addButtonPair(Catalog& c, const std::string& sheet, const std::string& stem, const std::string& pressedSuffix,
                   int w, int h, Rgb body, const std::string& caption, double fontScale)
{
    // The closures copy the colour, caption and other settings, so they can run after the caller's
    // arguments are gone.
    for (bool pressed : {false, true})
        c.add(stem + (pressed ? pressedSuffix : "") + ".png", w, h, sheet,
              [=](cairo_t* cr, double pw, double ph) { drawButton(cr, pw, ph, body, caption, pressed, fontScale); });
}

void addRoundPair(Catalog& c, const std::string& sheet, const std::string& stem, const std::string& pressedSuffix,
                  int size, Rgb body, std::function<void(cairo_t*)> symbol)
{
    // Both closures hold their own copy of symbol; anything it captured by reference must outlive
    // them.
    for (bool pressed : {false, true})
        c.add(stem + (pressed ? pressedSuffix : "") + ".png", size, size, sheet,
              [=](cairo_t* cr, double w, double h) { drawRoundButton(cr, w, h, body, pressed, symbol); });
}

} // namespace assetgen
