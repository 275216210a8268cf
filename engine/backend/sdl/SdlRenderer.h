// The node tree drawn through an SDL_Renderer: a window's accelerated one or a software one on an offscreen surface.
#pragma once

#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/backend/sdl/ConvexClip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_Surface;

namespace engine::sdl {

// What textures and text images remember of the renderer that made them, so a handle from a renderer that is
// gone is never used or freed twice.
class SdlTextureHandle;
struct PicturePiece;
struct RendererContext {
    SDL_Renderer* renderer = nullptr;
    std::unordered_set<SdlTextureHandle*> pictures; // every picture handle made for this renderer
};

// A rectangle of output pixels, origin top left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

class SdlRenderer : public Renderer {
public:
    // Takes ownership of `renderer`; design points map to its output through the Director's viewport. `target` is
    // the surface a software renderer made with SDL_CreateSoftwareRenderer draws into (a window's is found).
    explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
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
    // Makes the next frame draw in full even when it matches the last one (the window was uncovered or resized).
    void invalidate() { mustRedraw_ = true; }
    // Whether the picture stays in the output between frames (the software renderer), so that a frame redraws
    // only the rectangles where its drawing differs from the frame before; otherwise a changed frame is drawn whole.
    bool keepsPicture() const { return keepsPicture_; }
    // Redraws every frame in full, changed or not (a reference to compare partial redraws with, and to measure).
    void setAlwaysFull(bool on) { alwaysFull_ = on; }
    // Whether straight rectangles (most sprites, labels and fills, scaled or not) are copied with SDL's blitter
    // rather than rasterised as triangles; on by default for the software renderer, where it is several times
    // cheaper for the same pixels (nearest texels either way; the blit is exact where SDL's triangles are off
    // by a texel here and there). Off draws everything as triangles (a reference for tests and benches).
    void setBlits(bool on) { blits_ = on && keepsPicture_; }
    bool blits() const { return blits_; }
    // Whether the blits of decoded pictures that SDL would blend or copy pixel by pixel (most of a frame) are
    // written by our own row loops, with the same pixels; on by default for the software renderer. Off leaves
    // every blit to SDL (a reference for tests and benches).
    void setOwnBlends(bool on) { ownBlends_ = on && keepsPicture_; }
    // How many blits of the last redraw our own loops wrote.
    int lastOwnBlendCount() const { return ownBlendCount_; }
    // How many of the last frame's polygons were recorded as blits.
    int lastBlitCount() const { return static_cast<int>(blitList_.size()); }
    // The output rectangles the last frame redrew: empty when it matched the frame before, the whole output for
    // a full redraw.
    const std::vector<PixelRect>& lastRedrawn() const { return redrawn_; }
    bool lastFrameChanged() const override { return !redrawn_.empty(); }
    // Pictures whose pixels are held now; one not drawn for kUnusedPictureSeconds of game time is let go.
    size_t residentPictures() const;
    static constexpr double kUnusedPictureSeconds = 20;
    // The SDL renderer drawn through.
    SDL_Renderer* sdlRenderer() const { return context_->renderer; }

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawTexturedQuad(Texture* texture, const Rect& srcPixels, bool rotated, const Point corners[4], Color4B tint,
                          bool flipX, bool flipY) override;
    void fillPolygon(const Point* points, int count, Color4B color) override;
    void drawSegment(Point from, Point to, float radius, Color4B color) override;
    void drawText(const TextBlock& text, const AffineTransform& world, Color4B color) override;
    void pushClip(const Point* points, int count) override;
    void popClip() override;
    void setAdditiveBlend(bool on) override { additive_ = on; }

private:
    // One recorded polygon: its texture (null for a fill), blend, indices into the frame's vertices, the output
    // pixels it can touch, and a hash of all that decides its pixels.
    struct Draw {
        SDL_Texture* texture;
        bool additive;
        int firstIndex, indexCount;
        PixelRect bounds;
        uint64_t hash;
        int blit = -1;    // index into blitList_ when the polygon is drawn as a blit
        int pending = -1; // index into uploads_ until the texture is uploaded
    };
    // A polygon that is a straight rectangle of output pixels showing a straight rectangle of its texture.
    struct Blit {
        PixelRect to;
        PixelRect from; // texels; unused for a fill
        bool flipX, flipY;
        Color4B color;
        bool opaque = false; // the texture has no see-through texel
    };
    // What the kept picture holds of a drawn polygon.
    struct Shown {
        uint64_t hash;
        PixelRect bounds;
    };
    // An uploaded picture and the number that tells it from every other upload (addresses get reused).
    struct Image {
        SDL_Texture* texture = nullptr;
        uint64_t serial = 0;
        int pending = -1;          // index into uploads_ while the picture waits to be decoded at the frame's end
        int width = 0, height = 0; // of the decoded piece
        bool opaque = false;
        int originX = 0, originY = 0;   // where the piece sits in its picture, in texels
        int pictureW = 0, pictureH = 0; // the whole picture's size; 0 when the texture is all of it
    };
    // A piece of a picture first needed in this frame: decoded, side by side with the others, before the frame
    // is drawn.
    struct Upload {
        SdlTextureHandle* handle;
        size_t piece; // index into the handle's pieces
    };
    // Design points to output pixels for the frame under way.
    ClipVertex toPixels(const Point& p) const;
    void updateMapping();
    // Draws the convex polygon (fan) in polygon_ through the clip stack.
    void emitPolygon(const Image& image, Color4B color);
    // Records a polygon that is a blit: its rectangles, no triangles.
    void recordBlit(const Image& image, const Blit& blit);
    // The polygon as a blit, when it is one.
    bool asBlit(const std::vector<ClipVertex>& polygon, const Image& image, Color4B color, Blit& blit) const;
    void drawBlit(const Draw& draw, const PixelRect& clip) const;
    // Draws the blit inside `clip` straight into the target's pixels when it is one our loops write as SDL would;
    // false when it is left to SDL.
    bool blendOwn(const Draw& draw, const PixelRect& clip) const;
    // The surface a software renderer draws into, or null.
    SDL_Surface* targetSurface() const;
    // Whether the draw is a copy that replaces every pixel under it, whatever was there.
    bool replacesBelow(const Draw& draw) const;
    // The first recorded polygon a redraw of `inside` needs to draw: the last copy replacing all of it, or 0 (on
    // the clear colour).
    size_t firstShownDraw(const PixelRect& inside) const;
    // Whether any of the polygon can fall on the output inside the current clip.
    bool mayShow(const std::vector<ClipVertex>& polygon) const;
    // The decoded piece of `texture` holding the texels `wanted`, or one set up to decode at the frame's end.
    Image textureFor(Texture* texture, const TexelRect& wanted);
    static Image imageOf(const Texture* texture, const PicturePiece& piece);
    // Decodes and uploads the pictures this frame needed first, and gives their polygons the textures.
    void uploadPending();
    // Sets up a fresh upload for drawing.
    void prepare(SDL_Texture* texture) const;
    Image textImageFor(const TextBlock& text, float pixelScale, int& width, int& height);
    void writeScreenshot();
    // The rectangles where this frame's drawing differs from the shown one; false when it is simpler to redraw all.
    bool findChanges(std::vector<PixelRect>& dirty) const;
    void releaseUnusedPictures();
    // Redraws the recorded frame inside the rectangles only.
    void redraw(const std::vector<PixelRect>& rects);
    void present(const std::vector<PixelRect>& rects);
    PixelRect wholeOutput() const { return {0, 0, outputW_, outputH_}; }

    std::shared_ptr<RendererContext> context_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Draw> draws_;
    std::vector<Blit> blitList_;
    std::vector<Upload> uploads_;
    std::vector<Shown> shown_;
    std::vector<PixelRect> redrawn_;
    std::vector<int> runIndices_;
    Color4B clear_;
    uint64_t frameSettings_ = 0; // hash of the clear colour and the mapping
    uint64_t shownSettings_ = 0;
    bool keepsPicture_ = false;
    bool alwaysFull_ = false;
    bool blits_ = false;
    bool ownBlends_ = false;
    mutable int ownBlendCount_ = 0;
    SDL_Surface* target_ = nullptr;
    double lastRelease_ = 0;
    bool additive_ = false;
    bool mustRedraw_ = true;
    std::vector<std::vector<ClipVertex>> clips_;
    std::vector<ClipVertex> polygon_; // the polygon being drawn, kept to spare an allocation per polygon
    std::function<void(Renderer&)> overlay_;
    std::vector<std::string> screenshotPaths_;
    bool screenshotOk_ = false;
    bool presents_ = true;
    float scaleX_ = 1, scaleY_ = 1;   // output pixels per design point
    float originX_ = 0, originY_ = 0; // output pixel of the design origin (y grows downwards)
    int outputW_ = 0, outputH_ = 0;
};

} // namespace engine::sdl
