// Draw nodes.
#include "engine/DrawNode.h"

#include "engine/Renderer.h"

#include <cmath>

namespace engine {

namespace {

// Records shapes in the node's own coordinates and replays them in the order added on every draw,
// so a moving node needs no new shapes. draw() maps the points through the world transform, scales
// radii by one factor and fades the colours by the node's opacity.
Color4B withOpacity(const Color4F& c, uint8_t opacity)
{
    Color4B b = c.toColor4B();
    // The product is computed as int, so it cannot overflow a byte: alpha 200 at opacity 128 gives
    // 100.
    b.a = static_cast<uint8_t>(b.a * opacity / 255);
    return b;
}

// The square root of the area scale: stretching by 2 and 3 gives about 2.45. Rotation leaves it
// alone, and the absolute value covers mirrored nodes.
float worldScale(const AffineTransform& t) { return std::sqrt(std::fabs(t.a * t.d - t.b * t.c)); }

} // namespace

RefPtr<DrawNode> DrawNode::create()
{
    RefPtr<DrawNode> n = makeRef<DrawNode>();
    return n->init() ? n : nullptr;
}

void DrawNode::drawDot(const Point& centre, float radius, const Color4F& color)
{
    shapes_.push_back({Kind::Dot, {centre}, radius, color, color});
}

void DrawNode::drawSegment(const Point& from, const Point& to, float radius, const Color4F& color)
{
    shapes_.push_back({Kind::Segment, {from, to}, radius, color, color});
}

void DrawNode::drawPolygon(const Point* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& border)
{
    if (!points || count < 3)
        return;
    // Copies the points, so the caller's array may go away. The radius field holds the border
    // width here.
    shapes_.push_back({Kind::Polygon, std::vector<Point>(points, points + count), borderWidth, fill, border});
}

void DrawNode::draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity)
{
    float scale = worldScale(world);
    for (const Shape& s : shapes_) {
        switch (s.kind) {
        case Kind::Dot: {
            Point c = world.apply(s.points[0]);
            // A dot is sent as a segment of no length.
            renderer->drawSegment(c, c, s.radius * scale, withOpacity(s.fill, opacity));
            break;
        }
        case Kind::Segment:
            renderer->drawSegment(world.apply(s.points[0]), world.apply(s.points[1]), s.radius * scale,
                                  withOpacity(s.fill, opacity));
            break;
        case Kind::Polygon: {
            std::vector<Point> pts;
            pts.reserve(s.points.size());
            for (const Point& p : s.points)
                pts.push_back(world.apply(p));
            // Filled first so the border lies on top.
            renderer->fillPolygon(pts.data(), static_cast<int>(pts.size()), withOpacity(s.fill, opacity));
            // A width of 0 means no border. The modulo closes the outline: a triangle gets edges
            // 0-1, 1-2 and 2-0.
            if (s.radius > 0)
                for (size_t i = 0; i < pts.size(); ++i)
                    renderer->drawSegment(pts[i], pts[(i + 1) % pts.size()], s.radius * scale,
                                          withOpacity(s.border, opacity));
            break;
        }
        }
    }
}

} // namespace engine
