// Plane geometry and colours in design points: points, sizes, rectangles, 2D affine transforms, RGB(A) colours.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

struct Point {
    float x = 0;
    float y = 0;
    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) { }

    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(const Point& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(const Point& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Point&) const = default;

    // Length of the vector from the origin.
    float length() const { return std::sqrt(x * x + y * y); }
    // Distance to another point.
    float distance(const Point& o) const;
};
using Vec2 = Point;

struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) { }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) { }
    constexpr Rect(Point o, Size s) : origin(o), size(s) { }
    constexpr bool operator==(const Rect&) const = default;

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }
    // Whether the point lies inside or on the edge.
    bool containsPoint(const Point& p) const;
    // Whether the two rectangles overlap.
    bool intersectsRect(const Rect& o) const;
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& o) const;
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t cr, uint8_t cg, uint8_t cb) : r(cr), g(cg), b(cb) { }
    constexpr bool operator==(const Color3B&) const = default;
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t cr, uint8_t cg, uint8_t cb, uint8_t ca) : r(cr), g(cg), b(cb), a(ca) { }
    constexpr Color4B(Color3B c, uint8_t ca) : r(c.r), g(c.g), b(c.b), a(ca) { }
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float cr, float cg, float cb, float ca) : r(cr), g(cg), b(cb), a(ca) { }
    constexpr bool operator==(const Color4F&) const = default;
    // The same colour in bytes.
    Color4B toColor4B() const;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static const AffineTransform IDENTITY;

    // Maps a point.
    Point apply(const Point& p) const;
    // Axis-aligned bounds of a mapped rectangle.
    Rect apply(const Rect& r) const;
    // This transform applied after `inner` (inner first, then this).
    AffineTransform concat(const AffineTransform& inner) const;
    // The inverse mapping (identity for a degenerate transform).
    AffineTransform invert() const;
    // Adds a translation before the mapping.
    AffineTransform translate(float x, float y) const;
};

} // namespace engine
