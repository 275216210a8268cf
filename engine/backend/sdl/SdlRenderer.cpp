// Everything is drawn as convex polygons through SDL_RenderGeometry, so one clip routine serves sprites, fills,
// segments and text alike, and the software renderer draws exactly what the window shows.
#include "engine/backend/sdl/SdlRenderer.h"

#include "engine/Director.h"
#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::sdl {

namespace {

// An uploaded picture; freed with its texture unless its renderer has gone (which freed it already).
class SdlTextureHandle : public TextureHandle {
public:
    SdlTextureHandle(SDL_Texture* texture, std::weak_ptr<RendererContext> owner)
        : texture_(texture), owner_(std::move(owner)) {}
    ~SdlTextureHandle() override
    {
        if (texture_ && !owner_.expired())
            SDL_DestroyTexture(texture_);
    }
    bool belongsTo(const std::shared_ptr<RendererContext>& context) const { return owner_.lock() == context; }
    SDL_Texture* texture() const { return texture_; }

private:
    SDL_Texture* texture_;
    std::weak_ptr<RendererContext> owner_;
};

// A label's lines rasterised at one pixel scale, kept in the label's text block.
struct TextImage {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<RendererContext> owner;
    unsigned revision = 0;
    float pixelScale = 0;
    int width = 0, height = 0;
    ~TextImage()
    {
        if (texture && !owner.expired())
            SDL_DestroyTexture(texture);
    }
};

SDL_Color toSdl(Color4B c) { return {c.r, c.g, c.b, c.a}; }

// Text is re-rasterised only when its on-screen scale moves by a quarter step.
float quantisedScale(float s) { return std::clamp(std::ceil(s * 4) / 4, 0.25f, 16.0f); }

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : context_(std::make_shared<RendererContext>())
{
    context_->renderer = renderer;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer()
{
    SDL_Renderer* renderer = context_->renderer;
    context_.reset();
    if (renderer)
        SDL_DestroyRenderer(renderer);
}

// ---- frame

void SdlRenderer::updateMapping()
{
    Director* director = Director::getInstance();
    SDL_GetRendererOutputSize(context_->renderer, &outputW_, &outputH_);
    const Size& frame = director->getFrameSize();
    float kx = frame.width > 0 ? outputW_ / frame.width : 1;
    float ky = frame.height > 0 ? outputH_ / frame.height : 1;
    const Rect& vp = director->getViewportRect();
    scaleX_ = director->getScaleX() * kx;
    scaleY_ = director->getScaleY() * ky;
    originX_ = vp.origin.x * kx;
    originY_ = (frame.height - vp.origin.y) * ky;
}

ClipVertex SdlRenderer::toPixels(const Point& p) const
{
    return {originX_ + p.x * scaleX_, originY_ - p.y * scaleY_, 0, 0};
}

void SdlRenderer::beginFrame(Color4B clear)
{
    updateMapping();
    clips_.clear();
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    clear_ = clear;
    additive_ = false;
    uploadedThisFrame_ = false;
}

uint64_t SdlRenderer::frameHash() const
{
    // FNV-1a over everything that decides the picture.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
    };
    mix(&clear_, sizeof clear_);
    float mapping[4] = {scaleX_, scaleY_, originX_, originY_};
    mix(mapping, sizeof mapping);
    mix(&outputW_, sizeof outputW_);
    mix(&outputH_, sizeof outputH_);
    for (const Batch& b : batches_) {
        mix(&b.texture, sizeof b.texture);
        mix(&b.additive, sizeof b.additive);
        mix(&b.vertexCount, sizeof b.vertexCount);
    }
    if (!vertices_.empty())
        mix(vertices_.data(), vertices_.size() * sizeof(SDL_Vertex));
    if (!indices_.empty())
        mix(indices_.data(), indices_.size() * sizeof(int));
    return h;
}

void SdlRenderer::replayFrame()
{
    SDL_Renderer* r = context_->renderer;
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // Show-all: whatever strays outside the design area stays in the black bars.
    const Size& design = Director::getInstance()->getWinSize();
    int w = static_cast<int>(std::lround(design.width * scaleX_));
    int h = static_cast<int>(std::lround(design.height * scaleY_));
    SDL_Rect area{static_cast<int>(std::lround(originX_)), static_cast<int>(std::lround(originY_)) - h, w, h};
    SDL_RenderSetClipRect(r, &area);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, clear_.r, clear_.g, clear_.b, 255);
    SDL_RenderFillRect(r, &area);
    for (const Batch& b : batches_) {
        SDL_BlendMode mode = b.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (b.texture)
            SDL_SetTextureBlendMode(b.texture, mode);
        else
            SDL_SetRenderDrawBlendMode(r, mode);
        SDL_RenderGeometry(r, b.texture, vertices_.data() + b.firstVertex, b.vertexCount,
                           indices_.data() + b.firstIndex, b.indexCount);
    }
    SDL_RenderSetClipRect(r, nullptr);
}

void SdlRenderer::endFrame()
{
    clips_.clear();
    if (overlay_)
        overlay_(*this);
    uint64_t hash = frameHash();
    // An unchanged frame is already on screen: skipping it is what lets an idle window sleep.
    bool same = presents_ && hash == lastHash_ && !uploadedThisFrame_ && !mustRedraw_;
    if (same && screenshotPaths_.empty())
        return;
    replayFrame();
    lastHash_ = hash;
    mustRedraw_ = false;
    if (!screenshotPaths_.empty())
        writeScreenshot();
    if (presents_)
        SDL_RenderPresent(context_->renderer);
}

void SdlRenderer::writeScreenshot()
{
    std::vector<std::string> paths = std::move(screenshotPaths_);
    screenshotPaths_.clear();
    screenshotOk_ = false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, outputW_, outputH_, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!shot || SDL_RenderReadPixels(context_->renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels,
                                      shot->pitch) != 0) {
        log("screenshot %s failed: %s", paths.front().c_str(), SDL_GetError());
        if (shot)
            SDL_FreeSurface(shot);
        return;
    }
    screenshotOk_ = true;
    for (const std::string& path : paths)
        if (IMG_SavePNG(shot, path.c_str()) != 0) {
            log("screenshot %s failed: %s", path.c_str(), SDL_GetError());
            screenshotOk_ = false;
        }
    SDL_FreeSurface(shot);
}

// ---- drawing

void SdlRenderer::emitPolygon(std::vector<ClipVertex> polygon, SDL_Texture* texture, Color4B color)
{
    if (!clips_.empty())
        polygon = clipConvex(polygon, clips_.back());
    if (polygon.size() < 3 || color.a == 0)
        return;
    // Consecutive draws from one texture share a batch; order between textures is kept.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().additive != additive_)
        batches_.push_back(
            {texture, additive_, static_cast<int>(vertices_.size()), 0, static_cast<int>(indices_.size()), 0});
    Batch& batch = batches_.back();
    int base = batch.vertexCount;
    SDL_Color c = toSdl(color);
    for (const ClipVertex& p : polygon)
        vertices_.push_back({{p.x, p.y}, c, {p.u, p.v}});
    // A fan around the centre: SDL's software path would otherwise take two triangles for a rectangle and
    // blit it, losing a quarter turn of the picture.
    ClipVertex centre;
    for (const ClipVertex& p : polygon) {
        centre.x += p.x / polygon.size();
        centre.y += p.y / polygon.size();
        centre.u += p.u / polygon.size();
        centre.v += p.v / polygon.size();
    }
    vertices_.push_back({{centre.x, centre.y}, c, {centre.u, centre.v}});
    int n = static_cast<int>(polygon.size());
    for (int i = 0; i < n; ++i)
        indices_.insert(indices_.end(), {base + n, base + i, base + (i + 1) % n});
    batch.vertexCount += n + 1;
    batch.indexCount += 3 * n;
}

SDL_Texture* SdlRenderer::textureFor(Texture* texture)
{
    auto* handle = dynamic_cast<SdlTextureHandle*>(texture->getHandle());
    if (handle && handle->belongsTo(context_))
        return handle->texture();
    SDL_Texture* uploaded = nullptr;
    if (SDL_Surface* image = IMG_Load(texture->getPath().c_str())) {
        uploaded = SDL_CreateTextureFromSurface(context_->renderer, image);
        SDL_FreeSurface(image);
    }
    uploadedThisFrame_ = true;
    if (uploaded)
        SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    else
        log("picture %s could not be loaded: %s", texture->getPath().c_str(), SDL_GetError());
    // A picture that failed keeps an empty handle, so it is reported once, not every frame.
    texture->setHandle(std::make_unique<SdlTextureHandle>(uploaded, context_));
    return uploaded;
}

void SdlRenderer::drawTexturedQuad(Texture* texture, const Rect& src, bool rotated, const Point corners[4],
                                   Color4B tint, bool flipX, bool flipY)
{
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return;
    SDL_Texture* sdlTexture = textureFor(texture);
    if (!sdlTexture)
        return;
    float tw = static_cast<float>(texture->getPixelsWide());
    float th = static_cast<float>(texture->getPixelsHigh());
    float x = src.origin.x, y = src.origin.y, w = src.size.width, h = src.size.height;
    // Texture coordinates of the shown corners bottom-left, bottom-right, top-right, top-left (image y is down).
    float uv[4][2];
    if (!rotated) {
        float l = x / tw, r = (x + w) / tw, t = y / th, b = (y + h) / th;
        float q[4][2] = {{l, b}, {r, b}, {r, t}, {l, t}};
        std::copy(&q[0][0], &q[0][0] + 8, &uv[0][0]);
    } else {
        // Turned clockwise in the sheet: the picture's left edge runs along the stored top edge.
        float l = x / tw, r = (x + h) / tw, t = y / th, b = (y + w) / th;
        float q[4][2] = {{l, t}, {l, b}, {r, b}, {r, t}};
        std::copy(&q[0][0], &q[0][0] + 8, &uv[0][0]);
    }
    if (flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    std::vector<ClipVertex> quad;
    for (int i = 0; i < 4; ++i) {
        ClipVertex v = toPixels(corners[i]);
        v.u = uv[i][0];
        v.v = uv[i][1];
        quad.push_back(v);
    }
    emitPolygon(std::move(quad), sdlTexture, tint);
}

void SdlRenderer::fillPolygon(const Point* points, int count, Color4B color)
{
    if (!points || count < 3)
        return;
    std::vector<ClipVertex> polygon;
    for (int i = 0; i < count; ++i)
        polygon.push_back(toPixels(points[i]));
    emitPolygon(std::move(polygon), nullptr, color);
}

void SdlRenderer::drawSegment(Point from, Point to, float radius, Color4B color)
{
    ClipVertex a = toPixels(from), b = toPixels(to);
    float r = std::max(radius * (scaleX_ + scaleY_) / 2, 0.5f);
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::hypot(dx, dy);
    float dir = len > 0 ? std::atan2(dy, dx) : 0;
    // The convex hull of the two end circles: one polygon, so a translucent segment has no darker overlaps.
    constexpr int kCapSteps = 8;
    constexpr float pi = std::numbers::pi_v<float>;
    std::vector<ClipVertex> stadium;
    for (int end = 0; end < 2; ++end) {
        const ClipVertex& c = end == 0 ? b : a;
        float start = dir - pi / 2 + end * pi;
        for (int i = 0; i <= kCapSteps; ++i) {
            float angle = start + pi * i / kCapSteps;
            stadium.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle), 0, 0});
        }
    }
    emitPolygon(std::move(stadium), nullptr, color);
}

SDL_Texture* SdlRenderer::textImageFor(const TextBlock& text, float pixelScale, int& width, int& height)
{
    auto cached = std::static_pointer_cast<TextImage>(text.backendCache);
    if (cached && cached->revision == text.revision && cached->pixelScale == pixelScale &&
        cached->owner.lock() == context_) {
        width = cached->width;
        height = cached->height;
        return cached->texture;
    }
    auto image = std::make_shared<TextImage>();
    image->owner = context_;
    image->revision = text.revision;
    image->pixelScale = pixelScale;
    image->width = std::max(1, static_cast<int>(std::ceil(text.size.width * pixelScale)));
    image->height = std::max(1, static_cast<int>(std::ceil(text.size.height * pixelScale)));
    text.backendCache = image;
    width = image->width;
    height = image->height;

    FontCache* fonts = FontCache::getInstance();
    TTF_Font* font = fonts->font(text.fontFile, static_cast<int>(std::lround(text.fontSize * pixelScale)), text.bold);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!font || !canvas) {
        if (canvas)
            SDL_FreeSurface(canvas);
        return nullptr;
    }
    SDL_FillRect(canvas, nullptr, 0);
    float lineHeight = text.lineHeight * pixelScale;
    float textHeight = lineHeight * static_cast<float>(text.lines.size());
    float top = 0;
    if (text.vAlign == VerticalTextAlignment::Center)
        top = (height - textHeight) / 2;
    else if (text.vAlign == VerticalTextAlignment::Bottom)
        top = height - textHeight;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        if (text.lines[i].empty())
            continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, text.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!line)
            continue;
        int left = 0;
        if (text.hAlign == TextAlignment::Center)
            left = (width - line->w) / 2;
        else if (text.hAlign == TextAlignment::Right)
            left = width - line->w;
        // Copy, not blend: blending onto the transparent canvas would darken the glyph edges.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_Rect at{left, static_cast<int>(std::lround(top + lineHeight * static_cast<float>(i))), line->w, line->h};
        SDL_BlitSurface(line, nullptr, canvas, &at);
        SDL_FreeSurface(line);
    }
    image->texture = SDL_CreateTextureFromSurface(context_->renderer, canvas);
    uploadedThisFrame_ = true;
    SDL_FreeSurface(canvas);
    if (image->texture)
        SDL_SetTextureBlendMode(image->texture, SDL_BLENDMODE_BLEND);
    return image->texture;
}

void SdlRenderer::drawText(const TextBlock& text, const AffineTransform& world, Color4B color)
{
    if (text.lines.empty() || text.size.width <= 0 || text.size.height <= 0)
        return;
    float onScreen = std::sqrt(std::fabs(world.a * world.d - world.b * world.c)) * (scaleX_ + scaleY_) / 2;
    int w = 0, h = 0;
    SDL_Texture* image = textImageFor(text, quantisedScale(onScreen), w, h);
    if (!image)
        return;
    const Size& s = text.size;
    Point corners[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                        world.apply({0, s.height})};
    float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    std::vector<ClipVertex> quad;
    for (int i = 0; i < 4; ++i) {
        ClipVertex v = toPixels(corners[i]);
        v.u = uv[i][0];
        v.v = uv[i][1];
        quad.push_back(v);
    }
    emitPolygon(std::move(quad), image, color);
}

// ---- clipping

void SdlRenderer::pushClip(const Point* points, int count)
{
    std::vector<ClipVertex> polygon;
    for (int i = 0; points && i < count; ++i)
        polygon.push_back(toPixels(points[i]));
    if (!clips_.empty())
        polygon = clipConvex(polygon, clips_.back());
    else if (polygon.size() < 3 || signedArea2(polygon) == 0)
        polygon.clear();
    // An empty clip hides everything until it is popped; keep a degenerate triangle to say so.
    if (polygon.empty())
        polygon = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    clips_.push_back(std::move(polygon));
}

void SdlRenderer::popClip()
{
    if (!clips_.empty())
        clips_.pop_back();
}

} // namespace engine::sdl
