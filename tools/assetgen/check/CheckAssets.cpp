// Reads the generated asset tree back (sheets through the engine's plist reader) and checks it against the names table.
#include "engine/Plist.h"
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/SheetWriter.h"
#include "tools/assetgen/Sounds.h"
#include "tools/assetgen/StagePositions.h"
#include "tools/assetgen/art/StoryMap.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks a generated asset tree against the catalog that describes it. The stage positions are
// loaded first, then the SD and HD folders go through the same checks for sheets, single pictures,
// map tiles and look-alikes, and the gallery list and sounds are checked once. Each problem goes
// through one function that prints it and raises a shared count, so a run goes on to report
// further problems. That count decides the exit code.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

int failures = 0;

// Only records the problem; the caller decides whether going on still makes sense.
void fail(const std::string& what)
{
    ++failures;
    std::fprintf(stderr, "FAIL %s\n", what.c_str());
}

// A file that cannot be opened comes back as an empty string, which the PNG and WAV readers turn
// down by their minimum sizes.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Width and height from a PNG's header; false when the file is missing or not a PNG.
bool pngSize(const std::string& path, int* w, int* h)
{
    std::string b = readFile(path);
    // The signature's first byte is not text, so the compare starts at the second. Width and
    // height fill bytes 16 to 23, hence the minimum of 24.
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0)
        return false;
    // PNG numbers are big-endian: 00 00 05 00 is 1280. Each byte goes through uint8_t first, or a
    // signed char above 127 would spread its sign over the upper bits.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
            (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
    };
    *w = int(be32(16));
    *h = int(be32(20));
    return true;
}

// Succeeds only when all four numbers are read; on failure some fields of *r may already be set.
bool parseRect(const std::string& s, Rect* r)
{
    return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}}", &r->x, &r->y, &r->w, &r->h) == 4;
}

bool overlaps(const Rect& a, const Rect& b)
{
    // Edges that only touch do not overlap: x 0..10 beside x 10..20 fails 10 < 10.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Lets main pass over sheet names that no picture uses, for which no file is demanded.
bool hasMembers(const std::string& sheet)
{
    for (const assetgen::Picture& p : assetgen::catalog().pictures())
        if (p.sheet == sheet)
            return true;
    return false;
}

// Compares one sheet's plist and texture with the catalog. An unreadable plist or texture ends the
// check, since the later steps need both; other problems are reported and the check goes on.
void checkSheet(const std::string& dir, const std::string& sheet, int scale)
{
    std::string where = dir + "/" + sheet;
    std::string error;
    auto plist = engine::Plist::parse(readFile(where), &error);
    if (!plist) {
        fail(where + ": not a readable plist (" + error + ")");
        return;
    }
    const engine::PlistValue& meta = (*plist)["metadata"];
    std::string texture = assetgen::textureFileOf(sheet);
    if (meta["format"].asInt() != 2)
        fail(where + ": metadata format is not 2");
    if (meta["textureFileName"].asString() != texture)
        fail(where + ": textureFileName is " + meta["textureFileName"].asString() + ", expected " + texture);
    int tw = 0, th = 0;
    if (!pngSize(dir + "/" + texture, &tw, &th)) {
        fail(dir + "/" + texture + ": missing or not a PNG");
        return;
    }
    // Compared as text, so the plist must write the size without spaces, as in {1024,512}.
    if (meta["size"].asString() != "{" + std::to_string(tw) + "," + std::to_string(th) + "}")
        fail(where + ": metadata size " + meta["size"].asString() + " differs from the texture");

    std::vector<std::pair<std::string, Rect>> placed;
    for (const assetgen::Picture& p : assetgen::catalog().pictures()) {
        if (p.sheet != sheet)
            continue;
        const engine::PlistValue& f = (*plist)["frames"][p.name];
        if (f.isNull()) {
            fail(where + ": frame " + p.name + " is missing");
            continue;
        }
        Rect r;
        // Catalog sizes are for SD: a 100 x 50 picture must measure 200 x 100 in HD.
        int pw = p.width * scale, ph = p.height * scale;
        std::string size = "{" + std::to_string(pw) + "," + std::to_string(ph) + "}";
        // One chain, so a frame gets at most one complaint about its rect, and the bounds are
        // judged only once the size is right.
        if (!parseRect(f["frame"].asString(), &r))
            fail(where + ": frame " + p.name + " has a malformed rect " + f["frame"].asString());
        else if (r.w != pw || r.h != ph)
            fail(where + ": frame " + p.name + " is " + f["frame"].asString() + ", expected size " + size);
        else if (r.x < 0 || r.y < 0 || r.x + r.w > tw || r.y + r.h > th)
            fail(where + ": frame " + p.name + " lies outside the texture");
        // The source size must equal the frame size, so a picture whose clear border was trimmed
        // away fails.
        if (f["sourceSize"].asString() != size)
            fail(where + ": frame " + p.name + " sourceSize " + f["sourceSize"].asString() + ", expected " + size);
        if (f["rotated"].asBool(true))
            fail(where + ": frame " + p.name + " is rotated");
        // Each frame is compared with those placed before it, so a clashing pair is reported once.
        for (const auto& [other, rect] : placed)
            if (overlaps(rect, r))
                fail(where + ": frames " + p.name + " and " + other + " overlap");
        placed.emplace_back(p.name, r);
    }
}

// The file's name is the picture's name as it stands, and its size must be the catalog size times
// the scale.
void checkStandalone(const std::string& dir, const assetgen::Picture& p, int scale)
{
    int w = 0, h = 0;
    std::string path = dir + "/" + p.name;
    if (!pngSize(path, &w, &h))
        fail(path + ": missing or not a PNG");
    else if (w != p.width * scale || h != p.height * scale)
        fail(path + ": " + std::to_string(w) + "x" + std::to_string(h) + ", expected " +
             std::to_string(p.width * scale) + "x" + std::to_string(p.height * scale));
}

void checkGallery(const std::string& root)
{
    std::istringstream lines(readFile(root + "/gallery.txt"));
    std::map<std::string, std::string> listed;
    // Reads pairs of words, so neither part may hold a space. When a name is listed twice the
    // later line wins.
    for (std::string sheet, name; lines >> sheet >> name;)
        listed[name] = sheet;
    for (const assetgen::Picture& p : assetgen::catalog().pictures()) {
        // Pictures outside any sheet are listed under the word "file". Listed names that the
        // catalog lacks are not reported.
        std::string expected = p.sheet == assetgen::kStandalone ? "file" : p.sheet;
        if (listed.count(p.name) == 0)
            fail("gallery.txt: " + p.name + " is not listed");
        else if (listed[p.name] != expected)
            fail("gallery.txt: " + p.name + " is listed under " + listed[p.name] + ", expected " + expected);
    }
}

// The colour of one pixel of a PNG; false when the file cannot be read.
bool pixelAt(const std::string& path, int x, int y, assetgen::Rgb* out)
{
    // Cairo returns a surface even on failure, with the error in its status, so it is destroyed on
    // every path.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && x >= 0 && y >= 0 &&
        x < cairo_image_surface_get_width(s) && y < cairo_image_surface_get_height(s);
    if (ok) {
        cairo_surface_flush(s);
        // Rows are a stride apart, which can be more than the width times 4.
        const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        uint32_t argb;
        std::memcpy(&argb, row + x * 4, 4);
        double a = (argb >> 24) / 255.0;
        // Cairo stores colour already multiplied by alpha, so it is divided out again: 64 at alpha
        // 128 is 0.25 / 0.5, about 0.5. Fully clear pixels give 0 rather than a division by zero.
        auto channel = [&](int shift) { return a > 0 ? ((argb >> shift) & 0xff) / 255.0 / a : 0.0; };
        *out = {channel(16), channel(8), channel(0), a};
    }
    cairo_surface_destroy(s);
    return ok;
}

// A frame seen from afar: for each cell of a 16 x 16 grid over it, whether it is mostly covered and its mean colour.
struct Sketch {
    std::vector<bool> covered;
    std::vector<std::array<double, 3>> colour;
};

Sketch sketch(cairo_surface_t* texture, const Rect& r)
{
    const int grid = 16;
    Sketch out{std::vector<bool>(grid * grid), std::vector<std::array<double, 3>>(grid * grid)};
    std::vector<int> opaque(grid * grid, 0), counted(grid * grid, 0);
    const unsigned char* data = cairo_image_surface_get_data(texture);
    int stride = cairo_image_surface_get_stride(texture);
    for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
            uint32_t argb;
            std::memcpy(&argb, data + (r.y + y) * stride + (r.x + x) * 4, 4);
            // Integer division spreads the frame over the grid: in a frame 100 high, y = 50 falls
            // in row 8 and y = 99 in row 15.
            int cell = (y * grid / r.h) * grid + x * grid / r.w;
            counted[cell] += 1;
            opaque[cell] += (argb >> 24) > 128;
            // The stored values are summed as they are, so clear pixels count as black and darken
            // a cell's mean.
            for (int c = 0; c < 3; ++c)
                out.colour[cell][c] += ((argb >> (16 - 8 * c)) & 0xff) / 255.0;
        }
    }
    for (int i = 0; i < grid * grid; ++i) {
        // Exactly half covered does not count. In a frame narrower or lower than 16 some cells get
        // no pixels; they stay uncovered, and the floor of 1 below avoids dividing by zero.
        out.covered[i] = opaque[i] * 2 > counted[i];
        for (int c = 0; c < 3; ++c)
            out.colour[i][c] /= std::max(1, counted[i]);
    }
    return out;
}

// Share of cells alike: by coverage alone (the shape), or by coverage and colour (the look).
double alike(const Sketch& a, const Sketch& b, bool byColour)
{
    int same = 0;
    // A cell matches when coverage agrees and, if colour counts, each channel differs by less than
    // 0.08, about 20 steps of 255.
    for (size_t i = 0; i < a.covered.size(); ++i) {
        bool cell = a.covered[i] == b.covered[i];
        for (int c = 0; byColour && c < 3; ++c)
            cell = cell && std::fabs(a.colour[i][c] - b.colour[i][c]) < 0.08;
        same += cell;
    }
    return static_cast<double>(same) / static_cast<double>(a.covered.size());
}

// The book's pictures of one family must not repeat: keepsakes each have a shape of their own (a recoloured copy is
// not a picture of another thing); pigs, which share a face, each have a look of their own.
void checkDistinct(const std::string& dir, const std::string& sheet, const std::vector<std::string>& names,
                   bool byColour)
{
    std::string where = dir + "/" + sheet;
    std::string error;
    auto plist = engine::Plist::parse(readFile(where), &error);
    if (!plist)
        return; // checkSheet has said why
    std::string png = dir + "/" + assetgen::textureFileOf(sheet);
    cairo_surface_t* texture = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(texture) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(texture);
        std::vector<std::pair<std::string, Sketch>> seen;
        for (const std::string& name : names) {
            Rect r;
            // A name without a usable rect is left out here; checkSheet reports the frames that
            // the catalog expects.
            if (!parseRect((*plist)["frames"][name]["frame"].asString(), &r))
                continue;
            Sketch mine = sketch(texture, r);
            // Of 256 cells, 249 alike make 0.973 and count as a repeat, while 248 make 0.969 and
            // pass. So two pictures must differ in at least 8 cells.
            for (const auto& [other, theirs] : seen)
                if (alike(mine, theirs, byColour) >= 0.97)
                    fail(where + ": " + name + (byColour ? " looks like " : " has the shape of ") + other);
            seen.emplace_back(name, mine);
        }
    }
    cairo_surface_destroy(texture);
}

// Each stage node of the story map must sit on the road: the tile pixel under its centre is road surface.
void checkRoadUnderNodes(const std::string& dir, int scale)
{
    const double tile = assetgen::kStoryMapSize / 4;
    const assetgen::Rgb road = assetgen::roadColour();
    for (const assetgen::StagePosition& s : assetgen::stagePositions()) {
        assetgen::MapPoint m = assetgen::storyMapPoint(s);
        // A node at (650, 330) falls in column 2, row 1, counted from 0, so its tile is named with
        // 2 and 3. In HD its pixel there is (20, 20).
        int col = int(m.x / tile), row = int(m.y / tile);
        std::string name = assetgen::format("map_%d_%d_%d.png", s.world, row + 1, col + 1);
        int px = int((m.x - col * tile) * scale), py = int((m.y - row * tile) * scale);
        assetgen::Rgb got;
        std::string where = dir + "/" + name + " stage " + std::to_string(s.no);
        // Rounding goes towards zero, so a node slightly left of or above the map still gets
        // column or row 0. Its negative pixel is then refused by pixelAt.
        if (col < 0 || col > 3 || row < 0 || row > 3)
            fail(where + ": the node lies outside the map");
        else if (!pixelAt(dir + "/" + name, px, py, &got))
            fail(where + ": cannot read the tile");
        else if (std::fabs(got.r - road.r) > 0.06 || std::fabs(got.g - road.g) > 0.06 ||
                 std::fabs(got.b - road.b) > 0.06 || got.a < 0.99) {
            // The 0.06 allowed per channel is about 15 steps of 255. The colour found is printed
            // to show what covers the road.
            char colour[64];
            std::snprintf(colour, sizeof colour, "#%02x%02x%02x", int(got.r * 255), int(got.g * 255), int(got.b * 255));
            fail(where + ": pixel (" + std::to_string(px) + "," + std::to_string(py) + ") is " + colour +
                 ", not the road");
        }
    }
}

// The samples of a 16-bit mono PCM WAV as -1..1; false when the file is missing or not that format.
bool readWav(const std::string& path, std::vector<double>* out)
{
    std::string b = readFile(path);
    // Expects the plain 44-byte header with the samples right after it; a file with another chunk
    // before "data" is refused.
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0 || b.compare(36, 4, "data") != 0)
        return false;
    auto le16 = [&](size_t at) { return int16_t(uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8))); };
    // Format 1 is uncompressed PCM, followed by the channel count and the bits per sample.
    if (le16(20) != 1 || le16(22) != 1 || le16(34) != 16)
        return false;
    out->clear();
    // Runs to the end of the file and ignores an odd last byte.
    for (size_t at = 44; at + 1 < b.size(); at += 2)
        out->push_back(le16(at) / 32768.0);
    // Refusing an empty sound lets checkSound take the first and last samples and divide by the
    // count.
    return !out->empty();
}

// Every sound plays without clipping at a sane level; effects start and end in silence, music loops without a jump.
void checkSound(const std::string& root, const std::string& name)
{
    std::vector<double> s;
    std::string path = root + "/" + assetgen::wavNameOf(name);
    if (!readWav(path, &s)) {
        fail(path + ": missing or not 16-bit mono PCM");
        return;
    }
    double peak = 0, sum = 0;
    size_t clipped = 0;
    std::vector<double> steps;
    for (size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::fabs(s[i]));
        clipped += std::fabs(s[i]) > 0.99;
        sum += s[i] * s[i];
        if (i > 0)
            steps.push_back(std::fabs(s[i] - s[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    // The 99th percentile of the sorted steps: of 1000 steps, the one at index 990. A few sharp
    // jumps inside the music therefore do not loosen the limit for the seam.
    double step = steps.empty() ? 0 : steps[steps.size() * 99 / 100];
    double rms = std::sqrt(sum / s.size());
    char line[160];
    std::snprintf(line, sizeof line, "peak %.3f, rms %.3f, ends %.3f / %.3f", peak, rms, s.front(), s.back());
    // The sound is synthesized again just to learn whether it is music, which the WAV does not
    // say.
    bool music = assetgen::synthesize(name).music;
    if (clipped > 0)
        fail(path + ": clips (" + line + ")");
    if (rms < 0.05 || rms > assetgen::kMaxEffectRms + 0.02)
        fail(path + ": too quiet or too loud (" + line + ")");
    // A loop's last sample leads into its first, so the jump there must be no bigger than the usual steps inside it.
    if (music && std::fabs(s.back() - s.front()) > step)
        fail(path + ": the loop jumps at its seam (" + line + ")");
    if (!music && (std::fabs(s.front()) > 0.01 || std::fabs(s.back()) > 0.01))
        fail(path + ": does not start and end in silence (" + line + ")");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen_check ASSET_DIR STAGES.sql\n");
        return 2;
    }
    std::string root = argv[1];
    try {
        // Must come before the checks, as the road check and the summary read these positions. A
        // missing file reaches the parser as empty text.
        assetgen::useStagePositions(assetgen::parseStagePositions(readFile(argv[2])));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen_check: %s: %s\n", argv[2], e.what());
        return 1;
    }
    for (int scale : {1, 2}) {
        std::string dir = root + (scale == 1 ? "/SD" : "/HD");
        for (const std::string& sheet : assetgen::sheetNames())
            if (hasMembers(sheet))
                checkSheet(dir, sheet, scale);
        for (const assetgen::Picture& p : assetgen::catalog().pictures())
            if (p.sheet == assetgen::kStandalone)
                checkStandalone(dir, p, scale);
        checkRoadUnderNodes(dir, scale);
        // Numbers 1 to 41 split into two families with different file names: costumed pigs are
        // compared by look, the rest by shape alone.
        std::vector<std::string> keepsakes, costumed, limited;
        for (int n = 1; n <= 41; ++n) {
            if (assetgen::isCostumedClearItem(n))
                costumed.push_back("clearitem_pig" + std::to_string(n) + "_1.png");
            else
                keepsakes.push_back("clearitem_" + std::to_string(n) + ".png");
        }
        for (int n = 1; n <= 14; ++n) {
            char name[32];
            // These names pad the number to two digits, lmt_pig01_1.png to lmt_pig14_1.png, unlike
            // the ones above.
            std::snprintf(name, sizeof name, "lmt_pig%02d_1.png", n);
            limited.push_back(name);
        }
        checkDistinct(dir, "clear_items.plist", keepsakes, false);
        checkDistinct(dir, "clear_items.plist", costumed, true);
        checkDistinct(dir, "sp_items.plist", limited, true);
    }
    // The gallery list and the sounds lie in the root and have no SD or HD variants, so they stay
    // outside the loop.
    checkGallery(root);
    for (const std::string& name : assetgen::soundNames())
        checkSound(root, name);
    size_t checked = assetgen::catalog().pictures().size();
    std::printf("assetgen_check: %zu pictures and %zu stage nodes checked at SD and HD, %zu sounds, %d problems\n",
                checked, assetgen::stagePositions().size(), assetgen::soundNames().size(), failures);
    // 0 means no problems and 1 means problems found or unreadable stage positions; 2 is kept for
    // wrong arguments.
    return failures == 0 ? 0 : 1;
}
