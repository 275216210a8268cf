// Shared widget looks: candy buttons with captions, round icon buttons, popup panels, ribbons.
#pragma once

#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Draw.h"

#include <string>

namespace assetgen {

// The brown of every caption.
inline Rgb captionBrown() { return hex(0x7d5224); }

// A pill button with a caption; `pressed` draws it darker and pushed in.
void drawButton(cairo_t* cr, double w, double h, Rgb body, const std::string& caption, bool pressed,
                double fontScale = 0.5);
// A round button with a caption or symbol drawn by `symbol` (in a 100 x 100 box).
void drawRoundButton(cairo_t* cr, double w, double h, Rgb body, bool pressed,
                     const std::function<void(cairo_t*)>& symbol);
// A popup panel: cream body, thick rim, stitching, shadow.
void drawPanel(cairo_t* cr, double w, double h, Rgb rim, Rgb body);
// A ribbon banner with folded tails and a caption.
void drawRibbon(cairo_t* cr, double w, double h, Rgb body, const std::string& caption);
// Adds a normal and pressed pair: "<stem>.png" and "<stem><pressedSuffix>.png".
void addButtonPair(Catalog& c, const std::string& sheet, const std::string& stem, const std::string& pressedSuffix,
                   int w, int h, Rgb body, const std::string& caption, double fontScale = 0.5);
// Adds a round normal and pressed pair drawn with `symbol`.
void addRoundPair(Catalog& c, const std::string& sheet, const std::string& stem, const std::string& pressedSuffix,
                  int size, Rgb body, std::function<void(cairo_t*)> symbol);
// A bold white caption with a dark outline, for symbols inside round buttons.
void symbolText(cairo_t* cr, const std::string& s, double size, Rgb outline);

} // namespace assetgen
