// The names table: every picture the game asks for, its size in points, its sheet and how it is drawn.
#pragma once

#include "tools/assetgen/Draw.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// Draws a picture into a context whose units are points, origin at the picture's top left.
using DrawFn = std::function<void(cairo_t* cr, double w, double h)>;

// Pictures without a sheet are written as standalone PNG files (backgrounds, map tiles).
inline const std::string kStandalone = "";

struct Picture {
    std::string name; // frame name or file name, e.g. "pig1.png"
    int width = 0;    // points; HD pixels are twice this
    int height = 0;
    std::string sheet; // e.g. "parts.plist", or kStandalone
    DrawFn draw;
};

class Catalog {
public:
    // Adds one picture row.
    void add(const std::string& name, int w, int h, const std::string& sheet, DrawFn draw);
    // Every row, in the order added.
    const std::vector<Picture>& pictures() const { return pictures_; }
    // The row of `name`, or null.
    const Picture* find(const std::string& name) const;

private:
    std::vector<Picture> pictures_;
};

// The ten sprite sheets, in the order the game loads them.
const std::vector<std::string>& sheetNames();

// The whole table, built once.
const Catalog& catalog();

// printf-style name formatting for the numbered families ("pig%d.png").
std::string format(const char* pattern, int a);
std::string format(const char* pattern, int a, int b);
std::string format(const char* pattern, int a, int b, int c);

// Each art module adds its rows.
void addBoardPictures(Catalog& c);
void addPopupPictures(Catalog& c);
void addHudPictures(Catalog& c);
void addMenuPictures(Catalog& c);
void addItemPictures(Catalog& c);
void addCollectionPictures(Catalog& c);
// Whether clear item n (1 to 41) is drawn as a costumed pig; the others are keepsakes.
bool isCostumedClearItem(int n);
void addMapPictures(Catalog& c);
void addScenePictures(Catalog& c);
void addCharacterPictures(Catalog& c);
void addMoviePictures(Catalog& c);
void addParticleTextures(Catalog& c);

// The flag of the result popup, reused for the map flags.
void drawMapFlag(cairo_t* cr, Rgb colour);

} // namespace assetgen
