// Shapes drawn from a list: dots, thick segments and polygons (the map's path line, debug outlines).
#pragma once

#include "engine/Node.h"

#include <vector>

namespace engine {

class DrawNode : public Node {
public:
    enum class Kind { Dot, Segment, Polygon };
    struct Shape {
        Kind kind;
        std::vector<Point> points; // dot: centre; segment: from, to; polygon: the corners
        float radius = 0;          // dot radius, segment half-width, polygon border width
        Color4F fill;
        Color4F border;
    };

    static RefPtr<DrawNode> create();

    void drawDot(const Point& centre, float radius, const Color4F& color);
    void drawSegment(const Point& from, const Point& to, float radius, const Color4F& color);
    void drawPolygon(const Point* points, int count, const Color4F& fill, float borderWidth, const Color4F& border);
    // Forgets every shape.
    void clear() { shapes_.clear(); }
    const std::vector<Shape>& getShapes() const { return shapes_; }

    void draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity) override;

private:
    std::vector<Shape> shapes_;
};

} // namespace engine
