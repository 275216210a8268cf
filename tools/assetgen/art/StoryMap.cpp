// The story map of a world: ground, water, the road through the stage nodes, mountains, woods and houses.
#include "tools/assetgen/art/StoryMap.h"

#include "tools/assetgen/StagePositions.h"
#include "tools/assetgen/art/Scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {

// Paints a world's whole map shifted so that one tile of it falls on the canvas. The stage nodes
// fix the road, the road fixes the lake, the lake fixes the river, and road and river together fix
// the bridges; this layout is worked out on first use and kept. One random sequence, seeded by
// world, runs through the painting steps in a fixed order, so neighbouring tiles agree where they
// meet. A step that drew a different number of random values from tile to tile would break that
// match.
constexpr double S = kStoryMapSize;
constexpr double kRoadHalf = 12;  // wide enough for a node and the white cleared-path line along it
constexpr double kRoadWobble = 6; // keeps the straight cleared-path line on the road
const Rgb kRoadEdge = hex(0xb08850);
const Rgb kWood = hex(0x9a6a3a);

struct Pt {
    double x = 0, y = 0;
};
Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator*(Pt a, double k) { return {a.x * k, a.y * k}; }
double length(Pt a) { return std::hypot(a.x, a.y); }

// One cubic Bezier: a and b are its ends, c1 and c2 the control points, in the order
// cairo_curve_to wants them.
struct Cubic {
    Pt a, c1, c2, b;
    Pt at(double t) const
    {
        // The four weights add up to 1. At t = 0 only a counts and at t = 1 only b; halfway they
        // are 1/8, 3/8, 3/8 and 1/8.
        double u = 1 - t;
        return a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + b * (t * t * t);
    }
};

struct Crossing {
    Pt at;
    Pt along; // unit direction of the road
};

struct Lake {
    Pt centre;
    double rx = 0, ry = 0;
};

// Everything the tiles of one world share, worked out once.
struct Layout {
    // The curves are for painting and the lines for distance and crossing tests, so each line must
    // be flattened from its own curve or objects will drift off what is drawn.
    std::vector<Cubic> road, river;
    std::vector<Pt> roadLine, riverLine; // the curves as short straight pieces
    Lake lake;
    std::vector<Crossing> bridges;
};

std::vector<Pt> flatten(const std::vector<Cubic>& curves)
{
    std::vector<Pt> out;
    // Each curve gives 16 pieces. A later curve starts where the one before ended, so it skips i =
    // 0: two curves give 33 points, with no zero-length piece at the join.
    for (const Cubic& c : curves)
        for (int i = out.empty() ? 0 : 1; i <= 16; ++i)
            out.push_back(c.at(i / 16.0));
    return out;
}

// Shortest distance from p to the line. With fewer than two points it stays 1e9, so a missing road
// or river keeps nothing away.
double distanceTo(const std::vector<Pt>& line, Pt p)
{
    double best = 1e9;
    for (size_t i = 1; i < line.size(); ++i) {
        Pt d = line[i] - line[i - 1];
        double len2 = d.x * d.x + d.y * d.y;
        // Projects p onto the piece and clamps to its ends. For a piece from (0,0) to (10,0), p =
        // (4,3) gives t = 0.4 and distance 3; p = (14,3) gives 1.4, clamped to 1, and distance 5.
        double t =
            len2 > 0 ? std::clamp(((p.x - line[i - 1].x) * d.x + (p.y - line[i - 1].y) * d.y) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, length(p - (line[i - 1] + d * t)));
    }
    return best;
}

// Smooth curves through every point (Catmull-Rom as cubic Beziers).
std::vector<Cubic> throughPoints(const std::vector<Pt>& p)
{
    std::vector<Cubic> out;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // An end point stands in for its own missing neighbour. A sixth of the span between
        // neighbours places each control point: for x = 0, 60, 120, 180 the middle curve gets
        // controls at 80 and 100.
        Pt p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(i + 2, p.size() - 1)];
        out.push_back({p1, p1 + (p2 - p0) * (1.0 / 6), p2 - (p3 - p1) * (1.0 / 6), p2});
    }
    return out;
}

// The road runs through the nodes in play order, swaying a little between them, with a short tail at each end.
std::vector<Cubic> roadThrough(const std::vector<StagePosition>& stages)
{
    std::vector<Pt> nodes;
    for (const StagePosition& s : stages) {
        MapPoint m = storyMapPoint(s);
        nodes.push_back({m.x, m.y});
    }
    // The tails and the sway need a neighbouring node, so a single node yields no road at all.
    if (nodes.size() < 2)
        return {};
    // The tail reaches back 0.4 of the first gap: nodes at x = 100 and 200 start the road at x =
    // 60.
    std::vector<Pt> via{nodes[0] + (nodes[0] - nodes[1]) * 0.4};
    for (size_t i = 0; i < nodes.size(); ++i) {
        via.push_back(nodes[i]);
        if (i + 1 == nodes.size())
            break;
        // Adds a midpoint pushed sideways, to alternate sides from gap to gap. From (0,0) to
        // (100,0) the normal is (0,1), so the first midpoint is (50,-6). The floor of 1 on the
        // length avoids dividing by zero when two nodes coincide.
        Pt d = nodes[i + 1] - nodes[i];
        double len = std::max(1.0, length(d));
        Pt normal{-d.y / len, d.x / len};
        via.push_back((nodes[i] + nodes[i + 1]) * 0.5 + normal * (i % 2 ? kRoadWobble : -kRoadWobble));
    }
    via.push_back(nodes.back() + (nodes.back() - nodes[nodes.size() - 2]) * 0.4);
    return throughPoints(via);
}

// The lake goes where it keeps farthest from the road.
Lake placeLake(const std::vector<Pt>& road)
{
    const double rx = 120, ry = 80;
    Lake best{{S * 0.3, S * 0.5}, rx, ry};
    double bestRoom = -1;
    for (double y = 320; y <= 1000; y += 40)
        for (double x = 200; x <= S - 200; x += 40) {
            // Room is measured in lake radii: 1 means the nearest road point lies on the rim of a
            // full-size lake. Ties keep the first centre tried, the topmost and then the leftmost.
            double room = 1e9;
            for (Pt p : road)
                room = std::min(room, std::hypot((p.x - x) / rx, (p.y - y) / ry));
            if (room > bestRoom)
                bestRoom = room, best.centre = {x, y};
        }
    // From 1.4 radii upwards the lake keeps its full size. Room of 0.7 halves it to 60 x 40, which
    // leaves the road 1.4 of the smaller radii away.
    double shrink = std::clamp(bestRoom / 1.4, 0.45, 1.0); // a crowded map gets a pond
    best.rx = rx * shrink;
    best.ry = ry * shrink;
    return best;
}

std::vector<Cubic> riverThrough(const Lake& lake)
{
    // Two curves from above the top edge to below the bottom edge, meeting at the lake's centre,
    // where the lake is painted over the join. Both ends lie 20 points off the map so the round
    // caps stay out of sight.
    Pt c = lake.centre;
    Pt source{std::clamp(c.x + 90, 60.0, S - 60), -20};
    Pt mouth{std::clamp(c.x + 260, 60.0, S - 60), S + 20};
    return {{source, {source.x + 140, c.y * 0.35}, {c.x - 160, c.y * 0.65}, c},
            {c, {c.x + 170, c.y + (S - c.y) * 0.35}, {mouth.x - 120, S * 0.82}, mouth}};
}

// Where piece ab crosses piece cd. Parallel pieces count as not crossing, and *hit is written only
// on success.
bool intersect(Pt a, Pt b, Pt c, Pt d, Pt* hit)
{
    Pt r = b - a, s = d - c;
    double den = r.x * s.y - r.y * s.x;
    if (std::fabs(den) < 1e-9)
        return false;
    // t and u are the shares of ab and cd at which they meet; both must lie in 0..1. With ab from
    // (0,0) to (10,0) and cd from (5,-5) to (5,5), both are 0.5 and the hit is (5,0).
    double t = ((c.x - a.x) * s.y - (c.y - a.y) * s.x) / den;
    double u = ((c.x - a.x) * r.y - (c.y - a.y) * r.x) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1)
        return false;
    *hit = a + r * t;
    return true;
}

std::vector<Crossing> bridgesOver(const std::vector<Pt>& road, const std::vector<Pt>& river)
{
    std::vector<Crossing> out;
    for (size_t i = 1; i < road.size(); ++i)
        for (size_t j = 1; j < river.size(); ++j) {
            Pt hit;
            if (!intersect(road[i - 1], road[i], river[j - 1], river[j], &hit))
                continue;
            // A crossing on the joint of two pieces is found twice, since both ends count as hits.
            // Hits within 40 points share one bridge.
            bool known =
                std::any_of(out.begin(), out.end(), [&](const Crossing& c) { return length(c.at - hit) < 40; });
            Pt d = road[i] - road[i - 1];
            if (!known)
                out.push_back({hit, d * (1 / std::max(1e-9, length(d)))});
        }
    return out;
}

Layout layoutFor(int world)
{
    // The order matters: each step reads what the steps before it have filled in.
    Layout l;
    l.road = roadThrough(worldStages(world));
    l.roadLine = flatten(l.road);
    l.lake = placeLake(l.roadLine);
    l.river = riverThrough(l.lake);
    l.riverLine = flatten(l.river);
    l.bridges = bridgesOver(l.roadLine, l.riverLine);
    return l;
}

const Layout& layoutOf(int world)
{
    // Both worlds are laid out on the first call and then stay fixed, so the stage positions must
    // be in place before any tile is drawn.
    static const std::array<Layout, 2> layouts = {layoutFor(1), layoutFor(2)};
    return layouts[world == 2 ? 1 : 0];
}

void pathOf(cairo_t* cr, const std::vector<Cubic>& curves)
{
    // Only the first start point is used, so the curves must join end to end.
    if (curves.empty())
        return;
    cairo_move_to(cr, curves[0].a.x, curves[0].a.y);
    for (const Cubic& c : curves)
        cairo_curve_to(cr, c.c1.x, c.c1.y, c.c2.x, c.c2.y, c.b.x, c.b.y);
}

// Keeps the path, so callers can lay narrower strokes over wider ones to get borders; they must
// clear it themselves afterwards.
void strokeWidth(cairo_t* cr, Rgb colour, double width)
{
    setColor(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
}

void drawGround(cairo_t* cr, int world, Random& r)
{
    Rgb grass = world == 1 ? hex(0x8ed46a) : hex(0xc8d478);
    cairo_rectangle(cr, 0, 0, S, S);
    fillVertical(cr, 0, S, tone(grass, 0.1), tone(grass, -0.05));
    cairo_new_path(cr);
    for (int i = 0; i < 60; ++i) { // lighter and darker patches break up the field
        double x = r.range(0, S), y = r.range(0, S), s = r.range(60, 160);
        ellipse(cr, x, y, s, s * 0.7);
        fill(cr, alpha(tone(grass, i % 2 ? 0.2 : -0.12), 0.35));
    }
    if (world == 2) { // the desert half of Asia
        cairo_move_to(cr, S, 0);
        cairo_curve_to(cr, S * 0.7, S * 0.1, S * 0.8, S * 0.4, S * 0.55, S * 0.5);
        cairo_curve_to(cr, S * 0.4, S * 0.56, S * 0.45, S * 0.8, S * 0.3, S);
        cairo_line_to(cr, S, S);
        cairo_close_path(cr);
        fillVertical(cr, 0, S, hex(0xf4dca0), hex(0xe8c888));
        cairo_new_path(cr);
    }
}

void drawWater(cairo_t* cr, const Layout& l)
{
    // Widths 54 and 40 leave 7 points of sand along each bank.
    pathOf(cr, l.river);
    strokeWidth(cr, hex(0xe8d8a0), 54);
    strokeWidth(cr, hex(0x5ab8f0), 40);
    strokeWidth(cr, hex(0x8ad4ff, 0.7), 14);
    cairo_new_path(cr);
    const Lake& k = l.lake;
    // The sand stroke straddles the rim and the water then covers its inner half.
    ellipse(cr, k.centre.x, k.centre.y, k.rx, k.ry);
    strokeWidth(cr, hex(0xe8d8a0), 14);
    fillRadial(cr, k.centre.x - k.rx * 0.15, k.centre.y - k.ry * 0.2, k.rx * 1.1, hex(0x9ae0ff), hex(0x3a98e0));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, S * 0.93, S, S * 0.07);
    fillVertical(cr, S * 0.93, S, hex(0x5ab8f0), hex(0x2a88d0));
    cairo_new_path(cr);
    for (double x = 0; x < S; x += 40) {
        // With y running down, the arc from 0 to pi is the lower half circle, so the sand hangs
        // into the sea as scallops.
        cairo_arc(cr, x + 20, S * 0.93, 20, 0, M_PI);
        fill(cr, hex(0xf0e0b0));
    }
}

void drawBridgeDecks(cairo_t* cr, const Layout& l)
{
    for (const Crossing& b : l.bridges) {
        // The deck is 68 long, enough to span the 54-point river with its banks at a right angle.
        // It is 36 wide, so 4 points of wood show on each side of the 28-point road.
        Pt from = b.at - b.along * 34, to = b.at + b.along * 34;
        cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, to.x, to.y);
        setColor(cr, tone(kWood, -0.2));
        cairo_set_line_width(cr, kRoadHalf * 2 + 12);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_stroke_preserve(cr);
        setColor(cr, kWood);
        cairo_set_line_width(cr, kRoadHalf * 2 + 9);
        cairo_stroke(cr);
    }
}

void drawBridgeRails(cairo_t* cr, const Layout& l)
{
    for (const Crossing& b : l.bridges) {
        Pt n{-b.along.y, b.along.x};
        for (double side : {-1.0, 1.0}) {
            // Rails run 16 points from the centre line, just outside the road's edge at 14.
            Pt off = n * (side * (kRoadHalf + 4));
            Pt from = b.at - b.along * 32 + off, to = b.at + b.along * 32 + off;
            cairo_move_to(cr, from.x, from.y);
            cairo_line_to(cr, to.x, to.y);
            stroke(cr, tone(kWood, -0.35), 3);
            for (double t = 0; t <= 1.0; t += 0.25) {
                Pt post = from + (to - from) * t;
                ellipse(cr, post.x, post.y, 2.6, 2.6);
                fill(cr, tone(kWood, -0.45));
            }
        }
    }
}

void drawRoad(cairo_t* cr, const Layout& l, Random& r)
{
    // Shadow, decks, road, pebbles, rails: the road must cover the decks, and the rails must come
    // last to stand on top.
    pathOf(cr, l.road);
    strokeWidth(cr, hex(0x3a2410, 0.18), kRoadHalf * 2 + 8); // a soft shadow to lift it off the grass
    cairo_new_path(cr);
    drawBridgeDecks(cr, l);
    pathOf(cr, l.road);
    strokeWidth(cr, kRoadEdge, kRoadHalf * 2 + 4);
    strokeWidth(cr, roadColour(), kRoadHalf * 2);
    cairo_new_path(cr);
    // Pebbles keep to the verges so the middle stays clear for the nodes.
    for (size_t i = 1; i < l.roadLine.size(); i += 2) {
        Pt d = l.roadLine[i] - l.roadLine[i - 1];
        double len = length(d);
        if (len < 1e-6)
            continue;
        Pt n{-d.y / len, d.x / len};
        // Pebbles sit 7.5 to 9.5 points off the centre line, on a random side.
        Pt p = l.roadLine[i] + n * ((r.next() < 0.5 ? -1 : 1) * r.range(kRoadHalf - 4.5, kRoadHalf - 2.5));
        ellipse(cr, p.x, p.y, r.range(1.0, 1.8), r.range(0.8, 1.3));
        fill(cr, alpha(tone(kRoadEdge, 0.2), 0.7));
    }
    drawBridgeRails(cr, l);
}

bool nearWater(const Layout& l, Pt p, double margin)
{
    const Lake& k = l.lake;
    if (std::hypot((p.x - k.centre.x) / (k.rx + margin), (p.y - k.centre.y) / (k.ry + margin)) < 1.15)
        return true;
    // The river with its sand is 27 points to each side, hence 28. The sea limit of 1152 keeps
    // things clear of the shore at about 1190.
    return p.y > S * 0.9 || distanceTo(l.riverLine, p) < 28 + margin;
}

bool nearRoad(const Layout& l, Pt p, double margin) { return distanceTo(l.roadLine, p) < kRoadHalf + 4 + margin; }

void drawScenery(cairo_t* cr, int world, const Layout& l, Random& r, const cairo_rectangle_t& view)
{
    // Skips objects that cannot touch this tile; the margin must cover an object's full reach or
    // it is cut off at a tile edge.
    auto visible = [&](double x, double y, double margin) {
        return x + margin > view.x && x - margin < view.x + view.width && y + margin > view.y &&
            y - margin < view.y + view.height;
    };
    for (int i = 0; i < 8; ++i) { // a mountain range along the top edge, behind the last stages
        double x = 80 + i * 160 + r.range(-30, 30), height = r.range(60, 90);
        if (visible(x, 40, 200))
            drawMountain(cr, x, 88, 120, height, world == 1 ? hex(0x7a9ad8) : hex(0xb89a6a), world == 1);
    }
    Rgb foothill = world == 1 ? hex(0x7ac45a) : hex(0xb8c468);
    for (double x = -20; x < S + 40; x += 46) { // foothills round off the range's foot
        double rise = 10 + 6 * std::sin(x * 0.05);
        if (distanceTo(l.riverLine, {x, 92}) < 50)
            continue;
        ellipse(cr, x, 92, 34, rise);
        fillVertical(cr, 92 - rise, 92, tone(foothill, 0.1), foothill);
        cairo_new_path(cr);
    }
    for (int i = 0; i < 220; ++i) {
        // The random values are drawn before any test can skip the tree, so the sequence stays in
        // step on every tile.
        double x = r.range(0, S), y = r.range(110, S * 0.92), s = r.range(34, 56);
        bool desert = world == 2 && x > S * 0.55 + (S * 0.5 - y) * 0.3;
        // Foot and crown are tested apart, because a tree rooted clear of the road can still hang
        // over it from below.
        Pt foot{x, y}, crown{x, y - s * 0.65};
        if (!visible(x, y, s * 2) || nearWater(l, foot, s * 0.2) || nearWater(l, crown, s * 0.3) ||
            nearRoad(l, foot, s * 0.3) || nearRoad(l, crown, s * 0.45))
            continue;
        if (desert) {
            if (i % 4 == 0)
                drawPalm(cr, x, y, s * 1.2);
        } else if (world == 1 && i % 9 == 0) {
            drawBlossomTree(cr, x, y, s);
        } else {
            drawTree(cr, x, y, s, i % 3 ? hex(0x3a9a3a) : hex(0x5ab84a));
        }
    }
    for (int i = 0; i < 10; ++i) {
        double x = r.range(100, S - 100), y = r.range(200, S * 0.88);
        Pt middle{x, y - 25};
        if (visible(x, y, 120) && !nearWater(l, middle, 30) && !nearRoad(l, middle, 34))
            drawHouse(cr, x, y, 54, hex(i % 2 ? 0xe04a3a : 0x3a6ae0));
    }
}

} // namespace

// Stage positions count two units to a map point with y running up: (640, 400) becomes (320,
// 1080).
MapPoint storyMapPoint(const StagePosition& stage) { return {stage.x / 2, S - stage.y / 2}; }

Rgb roadColour() { return hex(0xf8ecd0); }

void drawStoryMapTile(cairo_t* cr, int world, int row, int col, double w, double h)
{
    const Layout& l = layoutOf(world);
    // The view is in map points: row 2, column 3 at 320 x 320 starts at (640, 320). The shift by
    // its corner stays on the caller's context.
    cairo_rectangle_t view{(col - 1) * w, (row - 1) * h, w, h};
    cairo_translate(cr, -view.x, -view.y);
    Random r(seedOf("storymap") + world);
    drawGround(cr, world, r);
    drawWater(cr, l);
    drawRoad(cr, l, r);
    drawScenery(cr, world, l, r, view);
}

} // namespace assetgen
