// The node tree drawn through an SDL_Renderer: a window's accelerated one or a software one on an offscreen surface.
#pragma once

#include "engine/Renderer.h"
#include "engine/backend/sdl/ConvexClip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine::sdl {

// What textures and text images remember of the renderer that made them, so a handle from a renderer that is
// gone is never used or freed twice.
struct RendererContext {
    SDL_Renderer* renderer = nullptr;
};

class SdlRenderer : public Renderer {
public:
    // Takes ownership of `renderer`; design points map to its output through the Director's viewport.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Saves the next finished frame as a PNG (before it is presented); several requests save it several times.
    void requestScreenshot(const std::string& path) { screenshotPaths_.push_back(path); }
    // Whether the last frame's requested screenshots were all written.
    bool lastScreenshotOk() const { return screenshotOk_; }
    // Something the host draws over every frame (a busy spinner), in design points; empty for nothing.
    void setOverlay(std::function<void(Renderer&)> overlay) { overlay_ = std::move(overlay); }
    // Whether frames are shown on screen at their end (a window) or only kept (offscreen).
    void setPresents(bool on) { presents_ = on; }
    // Makes the next frame draw even when it matches the last one (the window was uncovered or resized).
    void invalidate() { mustRedraw_ = true; }
    // The SDL renderer drawn through.
    SDL_Renderer* sdlRenderer() const { return context_->renderer; }

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawTexturedQuad(Texture* texture, const Rect& srcPixels, bool rotated, const Point corners[4],
                          Color4B tint, bool flipX, bool flipY) override;
    void fillPolygon(const Point* points, int count, Color4B color) override;
    void drawSegment(Point from, Point to, float radius, Color4B color) override;
    void drawText(const TextBlock& text, const AffineTransform& world, Color4B color) override;
    void pushClip(const Point* points, int count) override;
    void popClip() override;
    void setAdditiveBlend(bool on) override { additive_ = on; }

private:
    // Draws recorded for the frame under way, one run of vertices per texture change.
    struct Batch {
        SDL_Texture* texture;
        bool additive;
        int firstVertex, vertexCount;
        int firstIndex, indexCount;
    };

    // Design points to output pixels for the frame under way.
    ClipVertex toPixels(const Point& p) const;
    void updateMapping();
    // Draws a convex polygon (fan) through the clip stack.
    void emitPolygon(std::vector<ClipVertex> polygon, SDL_Texture* texture, Color4B color);
    SDL_Texture* textureFor(Texture* texture);
    SDL_Texture* textImageFor(const TextBlock& text, float pixelScale, int& width, int& height);
    void writeScreenshot();
    uint64_t frameHash() const;
    void replayFrame();

    std::shared_ptr<RendererContext> context_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    Color4B clear_;
    uint64_t lastHash_ = 0;
    bool uploadedThisFrame_ = false;
    bool additive_ = false;
    bool mustRedraw_ = true;
    std::vector<std::vector<ClipVertex>> clips_;
    std::function<void(Renderer&)> overlay_;
    std::vector<std::string> screenshotPaths_;
    bool screenshotOk_ = false;
    bool presents_ = true;
    float scaleX_ = 1, scaleY_ = 1;     // output pixels per design point
    float originX_ = 0, originY_ = 0;   // output pixel of the design origin (y grows downwards)
    int outputW_ = 0, outputH_ = 0;
};

} // namespace engine::sdl
