// Drawing vocabulary shared by every picture of the generator: colours, soft shapes, outlined text.
#include "tools/assetgen/Draw.h"

#include <pango/pangocairo.h>

#include "tools/assetgen/Words.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Builds colours, traces paths, paints them and sets captions, all on a cairo context the caller
// owns. Shape helpers such as roundRect and star only add to the current path. The fill and stroke
// helpers then paint it, and those that keep it let a gradient and an outline share one shape,
// after which the path must be cleared before the next shape. Captions go through wordsFor, are
// laid out by Pango and, when translated, are shrunk to the drawing area that was set before the
// picture was drawn. The random stream and the name hash depend on nothing but their input.
Rgb hex(uint32_t rgb, double a)
{
    // Each byte is shifted down, masked and divided by 255: 0x7d5224 gives 125, 82 and 36, so
    // about 0.49, 0.32 and 0.14.
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

Rgb tone(Rgb c, double f)
{
    // Each channel moves the fraction |f| of the way to the target, capped at 1 so it can't
    // overshoot. With f = 0.35 a channel of 0.2 becomes 0.2 + 0.8 * 0.35 = 0.48; with f = -0.12 a
    // channel of 0.5 becomes 0.44. Alpha is left alone.
    double target = f > 0 ? 1.0 : 0.0;
    double k = std::min(1.0, std::fabs(f));
    return {c.r + (target - c.r) * k, c.g + (target - c.g) * k, c.b + (target - c.b) * k, c.a};
}

Rgb alpha(Rgb c, double a)
{
    c.a = a;
    return c;
}

void setColor(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // A radius above half the shorter side would make the corner arcs overlap, so it is cut down:
    // a 20 by 10 box with r = 8 gets r = 5 and round ends.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would draw a line from the previous current point to the first
    // arc. The straight sides need no calls of their own, because cairo_arc joins each arc to the
    // end of the last.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    // A zero scale can't be inverted and would put the context into a lasting error state, so a
    // degenerate ellipse adds nothing.
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore, but the scale does not, so a later stroke has an even width
    // all round instead of being stretched with the ellipse.
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between the outer and inner radius, starting straight up when turn is
        // 0. Five points make ten corners, 36 degrees apart.
        double a = -M_PI / 2 + turn + i * M_PI / points;
        double r = i % 2 ? inner : outer;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double size)
{
    double s = size / 2;
    cairo_new_sub_path(cr);
    // The outline starts at the bottom tip, runs up the left side to the notch at 0.45 s above the
    // centre, then mirrors those two curves down the right side. The widest anchor points lie s
    // left and right of cx.
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 0.3, cy + s * 0.65, cx - s * 1.05, cy + s * 0.2, cx - s, cy - s * 0.3);
    cairo_curve_to(cr, cx - s * 0.95, cy - s * 0.95, cx - s * 0.15, cy - s * 1.0, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.15, cy - s * 1.0, cx + s * 0.95, cy - s * 0.95, cx + s, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 1.05, cy + s * 0.2, cx + s * 0.3, cy + s * 0.65, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source pattern, so this only drops ours.
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer)
{
    // Both circles share one centre. The inner colour stays flat over the first 5% of the radius,
    // and the outer colour continues beyond r, since cairo pads gradients by default.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.05, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void strokeKeep(cairo_t* cr, Rgb c, double width)
{
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    // Join, cap, width and colour stay set on the context afterwards; callers that mind must save
    // and restore around the call.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
}

void fill(cairo_t* cr, Rgb c)
{
    setColor(cr, c);
    cairo_fill(cr);
}

void stroke(cairo_t* cr, Rgb c, double width)
{
    strokeKeep(cr, c, width);
    cairo_new_path(cr);
}

// Draws a unit circle under a scale, so one radial gradient fading to zero alpha fits any ellipse.
// Start with an empty path: leftovers would be filled too, and both radii must be non-zero for the
// scale to be valid.
void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double strength)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.15, 0.08, 0.02, strength);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.15, 0.08, 0.02, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double strength)
{
    roundRect(cr, x, y, w, h, r);
    fillVertical(cr, y, y + h, hex(0xffffff, strength), hex(0xffffff, 0.0));
    cairo_new_path(cr);
}

void candyBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgb body, Rgb outline)
{
    // Every inset below is a multiple of this line width, 6% of the shorter side but at least 1. A
    // 100 by 50 box gets lw = 3.
    double lw = std::max(1.0, std::min(w, h) * 0.06);
    roundRect(cr, x + lw * 0.3, y + lw * 1.2, w - lw * 0.6, h - lw * 1.2, r);
    fill(cr, hex(0x3a2410, 0.3));
    // The outline is centred on this path, hence the half-width inset that keeps it within x and
    // y. The body is also shorter than the shadow: in the 100 by 50 box the outline ends at 48.2
    // and the shadow at 50, leaving a strip visible below.
    roundRect(cr, x + lw / 2, y + lw / 2, w - lw, h - lw * 1.6, r);
    fillVertical(cr, y, y + h, tone(body, 0.35), tone(body, -0.12));
    strokeKeep(cr, outline, lw);
    cairo_new_path(cr);
    // The rim sits inside the outline, so its radius shrinks by lw to follow the same curve,
    // stopping at zero for boxes with small corners.
    roundRect(cr, x + lw * 1.4, y + lw * 1.4, w - lw * 2.8, h - lw * 3.4, std::max(0.0, r - lw));
    stroke(cr, hex(0xffffff, 0.35), lw * 0.5);
    gloss(cr, x + lw * 1.6, y + lw * 1.4, w - lw * 3.2, (h - lw * 2) * 0.42, std::max(0.0, r - lw * 1.5), 0.5);
}

namespace {

// Builds the layout for both measuring and drawing, so the two agree as long as they get the same
// string and style. The caller owns the result and must release it with g_object_unref.
PangoLayout* makeLayout(cairo_t* cr, const std::string& s, const TextStyle& style)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting would snap glyphs and advances to the pixel grid and make captions differ between
    // the 1x and 2x renderings.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    // Pango caches layout results, so it has to be told that the context's font options have
    // changed.
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(options);
    PangoFontDescription* font = pango_font_description_from_string("WenQuanYi Micro Hei");
    // An absolute size is taken in drawing units and not scaled by a screen resolution. Pango
    // counts in 1/1024 units, so 16 is passed as 16384.
    pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    if (style.maxWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(style.maxWidth * PANGO_SCALE));
        // Breaking between any characters lets text without spaces wrap.
        pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
    }
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, s.c_str(), -1);
    return layout;
}

// A translated caption may be longer than the Chinese the picture was laid out for: it shrinks until it stays
// inside the picture, centred where the Chinese was.
void fitInsidePicture(cairo_t* cr, const std::string& s, double cx, double cy, TextStyle& style)
{
    const DrawingArea& area = drawingArea();
    if (style.maxWidth > 0 || area.w <= 0)
        return;
    // The area is in device pixels while the caption position is in the picture's own units, so
    // the centre is converted before the two are compared.
    double dx = cx, dy = cy;
    cairo_user_to_device(cr, &dx, &dy);
    // The caption grows equally both ways from its centre, so the nearer edge sets the limit, less
    // a 12% margin. In an area 200 wide with the centre at 80, that is 2 * 80 * 0.88 = 140.8
    // pixels, or 70.4 points at scale 2.
    double rx = 2 * std::min(dx - area.x, area.x + area.w - dx) * 0.88, ry = 0;
    cairo_device_to_user_distance(cr, &rx, &ry);
    // Taking the length of the converted vector keeps the room right when the context is rotated.
    double room = std::hypot(rx, ry);
    // Glyph widths do not shrink in proportion to the size, so measure again until it fits.
    for (int tries = 0; tries < 8 && room > 0; ++tries) {
        double w = 0, h = 0;
        textSize(cr, s, style, &w, &h);
        w += 2 * style.outlineWidth;
        if (w <= room)
            return;
        // A caption 100 wide with room for 70.4 is scaled by 0.704. The 0.97 cap makes every round
        // shrink by at least 3%, and after eight rounds the size reached is used as it is.
        double shrink = std::min(0.97, room / w);
        style.size *= shrink;
        style.outlineWidth *= shrink;
    }
}

} // namespace

// Measures the logical box, which includes line spacing and side bearings but not the outline;
// callers add that themselves.
void textSize(cairo_t* cr, const std::string& chinese, const TextStyle& style, double* w, double* h)
{
    PangoLayout* layout = makeLayout(cr, wordsFor(chinese), style);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    *w = logical.width / double(PANGO_SCALE);
    *h = logical.height / double(PANGO_SCALE);
    g_object_unref(layout);
}

double text(cairo_t* cr, const std::string& chinese, double cx, double cy, const TextStyle& given)
{
    std::string s = wordsFor(chinese);
    TextStyle style = given;
    // The original caption is passed on, since textSize does its own lookup. Captions whose words
    // are unchanged keep the size asked for.
    if (s != chinese)
        fitInsidePicture(cr, chinese, cx, cy, style);
    PangoLayout* layout = makeLayout(cr, s, style);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    double w = logical.width / double(PANGO_SCALE);
    double left = logical.x / double(PANGO_SCALE);
    double inkTop = ink.y / double(PANGO_SCALE), inkH = ink.height / double(PANGO_SCALE);
    cairo_save(cr);
    // Horizontally the logical box is centred, vertically the ink, so the visible glyphs sit on cy
    // whatever the font's ascent. Subtracting left matters for wrapped text: a 60-wide line
    // centred in a 100-wide layout has left = 20, and the layout starts at cx - 50.
    cairo_move_to(cr, cx - left - w / 2, cy - inkTop - inkH / 2);
    pango_cairo_layout_path(cr, layout);
    if (style.outlineWidth > 0) {
        // The stroke straddles the glyph edge, so it is twice as wide as the outline wanted. The
        // fill painted afterwards covers the inner half.
        strokeKeep(cr, style.outline, style.outlineWidth * 2);
    }
    setColor(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
    return w;
}

double Random::next()
{
    // An xorshift step followed by a multiplication. The top 53 bits, as many as a double holds
    // exactly, are divided by 2^53, so 1.0 is never reached. Changing a shift or constant changes
    // the pictures that draw from the stream.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return ((state_ * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
}

uint64_t seedOf(const std::string& name)
{
    uint64_t h = 1469598103934665603ull;
    // Each byte is xored in before the multiplication, which wraps modulo 2^64. Reading bytes as
    // unsigned gives non-ASCII names the same seed whether or not char is signed.
    for (unsigned char c : name)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

} // namespace assetgen
