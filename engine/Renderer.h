// What the node tree draws through: an opaque drawing interface in world design points, implemented by the
// backends. Renderers never call back into scene code; the headless backend attaches none, and then the tree
// is not visited for drawing at all.
#pragma once

#include "engine/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

// A label's text laid out in lines, ready for the renderer to rasterise.
struct TextBlock {
    std::vector<std::string> lines; // UTF-8, already wrapped
    std::vector<float> lineWidths;  // points, one per line
    std::string fontFile;           // font file path
    bool bold = false;
    float fontSize = 12;  // points
    float lineHeight = 0; // points from one baseline to the next
    Size size;            // the block's box in points (dimensions, or the text's extent)
    TextAlignment hAlign = TextAlignment::Left;
    VerticalTextAlignment vAlign = VerticalTextAlignment::Top;
    unsigned revision = 0;                      // changes whenever anything above changes
    mutable std::shared_ptr<void> backendCache; // the renderer's rasterised copy, owned by the block
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame cleared to the colour / ends it and presents it.
    virtual void beginFrame(Color4B clear) = 0;
    virtual void endFrame() = 0;
    // Draws a rectangle of the texture (in pixels; `rotated` means stored turned 90 degrees clockwise in the
    // sheet) onto the quad given by its corners bottom-left, bottom-right, top-right, top-left.
    virtual void drawTexturedQuad(Texture* texture, const Rect& srcPixels, bool rotated, const Point corners[4],
                                  Color4B tint, bool flipX, bool flipY) = 0;
    // Fills a convex polygon.
    virtual void fillPolygon(const Point* points, int count, Color4B color) = 0;
    // Draws a segment with round ends of the given radius.
    virtual void drawSegment(Point from, Point to, float radius, Color4B color) = 0;
    // Draws laid-out text with the block's box mapped by `world` (block origin at its bottom-left).
    virtual void drawText(const TextBlock& text, const AffineTransform& world, Color4B color) = 0;
    // Restricts drawing to the convex polygon (intersected with the current clip) until the matching pop.
    virtual void pushClip(const Point* points, int count) = 0;
    virtual void popClip() = 0;
    // Adds what follows onto the picture instead of covering it (glowing particles) until switched back.
    virtual void setAdditiveBlend(bool) { }
    // Whether the last frame showed something the one before did not (a picture that moves by itself, such as
    // a spinner drawn from the wall clock, keeps the loop awake).
    virtual bool lastFrameChanged() const { return false; }
};

// Draws nothing; for tests that want the visit to run without a backend.
class NullRenderer : public Renderer {
public:
    void beginFrame(Color4B) override { }
    void endFrame() override { }
    void drawTexturedQuad(Texture*, const Rect&, bool, const Point*, Color4B, bool, bool) override { }
    void fillPolygon(const Point*, int, Color4B) override { }
    void drawSegment(Point, Point, float, Color4B) override { }
    void drawText(const TextBlock&, const AffineTransform&, Color4B) override { }
    void pushClip(const Point*, int) override { }
    void popClip() override { }
};

} // namespace engine
