// Everything is drawn as convex polygons, so one clip routine serves sprites, fills, segments and text alike, and
// the software renderer draws exactly what the window shows: through SDL_RenderGeometry, or, on the software
// renderer, with the blitter for a polygon that is a straight rectangle. Each frame is recorded as a list of
// polygons and compared with the one shown: a renderer that keeps its picture redraws only the rectangles where
// the two differ.
#include "engine/backend/sdl/SdlRenderer.h"

#include "engine/Director.h"
#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/backend/sdl/PixelBlend.h"
#include "engine/backend/sdl/PngRegions.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <thread>

namespace engine::sdl {

namespace {

uint64_t nextSerial()
{
    static uint64_t serial = 0;
    return ++serial;
}

} // namespace

// One decoded rectangle of a picture: the whole picture, or one frame of a sheet. Every upload gets its own number:
// a frame's drawing is compared by it, since a freed texture's address comes back for the next one.
struct PicturePiece {
    TexelRect rect;
    SDL_Texture* texture = nullptr;
    uint64_t serial = nextSerial();
    double lastDrawn = 0; // game time
    bool opaque = false;  // every texel fully covers what lies below
    int pending = -1;     // the upload slot until it is decoded
};

// What the renderer keeps of a picture: the pieces of it decoded so far, freed with the picture unless its renderer
// has gone (which freed them already).
class SdlTextureHandle : public TextureHandle {
public:
    SdlTextureHandle(Texture* texture, std::weak_ptr<RendererContext> owner)
        : texture(texture), owner_(std::move(owner))
    {
        if (auto context = owner_.lock())
            context->pictures.insert(this);
    }
    ~SdlTextureHandle() override
    {
        auto context = owner_.lock();
        if (!context)
            return;
        context->pictures.erase(this);
        for (PicturePiece& piece : pieces)
            if (piece.texture)
                SDL_DestroyTexture(piece.texture);
    }
    bool belongsTo(const std::shared_ptr<RendererContext>& context) const { return owner_.lock() == context; }
    // The decoded (or pending) piece that holds the texels of `rect`, or null.
    PicturePiece* pieceCovering(const TexelRect& rect)
    {
        for (PicturePiece& piece : pieces)
            if (piece.rect.contains(rect))
                return &piece;
        return nullptr;
    }

    Texture* texture; // the picture this handle belongs to
    std::vector<PicturePiece> pieces;
    bool failed = false; // the file could not be decoded: it draws nothing and is reported once

private:
    std::weak_ptr<RendererContext> owner_;
};

namespace {

// A label's lines rasterised at one pixel scale, kept in the label's text block.
struct TextImage {
    SDL_Texture* texture = nullptr;
    uint64_t serial = nextSerial();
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

// A 64-bit mix of 32-bit words: fast enough to hash every vertex of every frame.
struct Hasher {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    void words(const void* data, size_t bytes)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i + 4 <= bytes; i += 4) {
            uint32_t w;
            std::memcpy(&w, p + i, 4);
            h = (h ^ w) * 0xff51afd7ed558ccdull;
            h ^= h >> 29;
        }
    }
    void value(uint64_t v) { words(&v, sizeof v); }
};

bool intersects(const PixelRect& a, const PixelRect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

PixelRect unite(const PixelRect& a, const PixelRect& b)
{
    int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

PixelRect intersection(const PixelRect& a, const PixelRect& b)
{
    int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    int w = std::min(a.x + a.w, b.x + b.w) - x, h = std::min(a.y + a.h, b.y + b.h) - y;
    return w > 0 && h > 0 ? PixelRect{x, y, w, h} : PixelRect{};
}

int64_t area(const PixelRect& r) { return int64_t(r.w) * r.h; }

SDL_Rect toSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// Few rectangles: overlapping ones, and pairs whose union costs no more than both, become one; then the pair
// that wastes least is joined until at most `limit` are left.
void mergeRects(std::vector<PixelRect>& rects, size_t limit)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
                PixelRect u = unite(rects[i], rects[j]);
                if (intersects(rects[i], rects[j]) || area(u) <= area(rects[i]) + area(rects[j])) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<long>(j));
                    merged = true;
                }
            }
    }
    while (rects.size() > limit) {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                int64_t waste = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (waste < best) {
                    best = waste;
                    bi = i;
                    bj = j;
                }
            }
        rects[bi] = unite(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<long>(bj));
    }
}

// The texels a straight edge pair shows on the pixels first..first+count-1, each pixel sampled at its centre as
// the rasteriser does: `from`/`to` are the texture coordinates (texels) at output coordinates `lo`/`hi`. Answers
// the run's first texel and length and whether it runs backwards; an unscaled run is the pixels' own count.
void texelRun(float lo, float hi, float from, float to, int first, int count, int& texel, int& length, bool& flip)
{
    flip = to < from;
    bool unscaled = std::fabs(std::fabs(to - from) - (hi - lo)) <= 0.01f;
    float k = unscaled ? (flip ? -1.0f : 1.0f) : (to - from) / (hi - lo);
    int a = static_cast<int>(std::floor(from + (static_cast<float>(first) + 0.5f - lo) * k));
    int b = unscaled ? a + (flip ? 1 - count : count - 1)
                     : static_cast<int>(std::floor(from + (static_cast<float>(first + count) - 0.5f - lo) * k));
    texel = std::min(a, b);
    length = std::abs(b - a) + 1;
}

// How far ahead a changed stretch of drawing is searched for the point where the two frames agree again.
constexpr size_t kResyncWindow = 48;
// More changed rectangles than this are drawn as their bounding box.
constexpr size_t kMaxScatteredRects = 64;
constexpr size_t kMaxRects = 8;

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : context_(std::make_shared<RendererContext>()), target_(target)
{
    context_->renderer = renderer;
    SDL_RendererInfo info{};
    keepsPicture_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    blits_ = keepsPicture_;
    ownBlends_ = keepsPicture_;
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
    draws_.clear();
    blitList_.clear();
    clear_ = clear;
    additive_ = false;
    Hasher settings;
    float mapping[4] = {scaleX_, scaleY_, originX_, originY_};
    settings.words(mapping, sizeof mapping);
    settings.value(uint64_t(uint32_t(outputW_)) << 32 | uint32_t(outputH_));
    settings.value(uint64_t(clear.r) << 24 | uint64_t(clear.g) << 16 | uint64_t(clear.b) << 8 | clear.a);
    frameSettings_ = settings.h;
}

bool SdlRenderer::findChanges(std::vector<PixelRect>& dirty) const
{
    // Both frames are lists of polygons in drawing order. Where they agree polygon for polygon the kept pixels
    // are right; a stretch that differs is redrawn where its old and its new polygons lie.
    size_t i = 0, j = 0;
    const size_t n = shown_.size(), m = draws_.size();
    while (i < n || j < m) {
        if (i < n && j < m && shown_[i].hash == draws_[j].hash) {
            ++i;
            ++j;
            continue;
        }
        size_t skipOld = n - i, skipNew = m - j;
        bool found = false;
        for (size_t span = 1; span <= kResyncWindow && !found; ++span)
            for (size_t a = 0; a <= span && !found; ++a) {
                size_t oi = i + a, nj = j + span - a;
                if (oi < n && nj < m && shown_[oi].hash == draws_[nj].hash) {
                    skipOld = a;
                    skipNew = span - a;
                    found = true;
                }
            }
        for (size_t k = 0; k < skipOld; ++k)
            dirty.push_back(shown_[i + k].bounds);
        for (size_t k = 0; k < skipNew; ++k)
            dirty.push_back(draws_[j + k].bounds);
        i += skipOld;
        j += skipNew;
        if (dirty.size() > kMaxScatteredRects) {
            PixelRect all = dirty.front();
            for (const PixelRect& r : dirty)
                all = unite(all, r);
            for (; i < n; ++i)
                all = unite(all, shown_[i].bounds);
            for (; j < m; ++j)
                all = unite(all, draws_[j].bounds);
            dirty = {all};
        }
    }
    std::erase_if(dirty, [](const PixelRect& r) { return r.w <= 0 || r.h <= 0; });
    mergeRects(dirty, kMaxRects);
    int64_t changed = 0;
    for (const PixelRect& r : dirty)
        changed += area(r);
    return changed * 5 < area(wholeOutput()) * 3;
}

void SdlRenderer::redraw(const std::vector<PixelRect>& rects)
{
    SDL_Renderer* r = context_->renderer;
    // Show-all: whatever strays outside the design area stays in the black bars.
    const Size& design = Director::getInstance()->getWinSize();
    int w = static_cast<int>(std::lround(design.width * scaleX_));
    int h = static_cast<int>(std::lround(design.height * scaleY_));
    PixelRect area{static_cast<int>(std::lround(originX_)), static_cast<int>(std::lround(originY_)) - h, w, h};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    for (const PixelRect& rect : rects) {
        SDL_Rect clip = toSdl(rect);
        SDL_RenderSetClipRect(r, &clip);
        PixelRect inside = intersection(rect, area);
        // The bars only where the rectangle reaches past the design area: the clear colour covers the rest.
        if (!(inside == rect)) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderFillRect(r, &clip);
        }
        if (inside.w <= 0)
            continue;
        clip = toSdl(inside);
        SDL_RenderSetClipRect(r, &clip);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        size_t first = firstShownDraw(inside);
        if (first == 0) {
            SDL_SetRenderDrawColor(r, clear_.r, clear_.g, clear_.b, 255);
            SDL_RenderFillRect(r, &clip);
        }
        // Consecutive polygons of one texture and blend that touch the rectangle go out in one call.
        for (size_t d = first; d < draws_.size();) {
            if (!intersects(draws_[d].bounds, inside)) {
                ++d;
                continue;
            }
            const Draw& first = draws_[d];
            if (first.blit >= 0) {
                drawBlit(first, inside);
                ++d;
                continue;
            }
            runIndices_.clear();
            for (; d < draws_.size() && draws_[d].texture == first.texture && draws_[d].additive == first.additive &&
                 draws_[d].blit < 0;
                 ++d)
                if (intersects(draws_[d].bounds, inside))
                    runIndices_.insert(runIndices_.end(), indices_.begin() + draws_[d].firstIndex,
                                       indices_.begin() + draws_[d].firstIndex + draws_[d].indexCount);
            SDL_BlendMode mode = first.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            if (first.texture)
                SDL_SetTextureBlendMode(first.texture, mode);
            else
                SDL_SetRenderDrawBlendMode(r, mode);
            SDL_RenderGeometry(r, first.texture, vertices_.data(), static_cast<int>(vertices_.size()),
                               runIndices_.data(), static_cast<int>(runIndices_.size()));
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    }
    SDL_RenderSetClipRect(r, nullptr);
}

void SdlRenderer::present(const std::vector<PixelRect>& rects)
{
    SDL_Renderer* r = context_->renderer;
    SDL_Window* window = keepsPicture_ ? SDL_RenderGetWindow(r) : nullptr;
    if (!window || (rects.size() == 1 && rects.front() == wholeOutput())) {
        SDL_RenderPresent(r);
        return;
    }
    // The software renderer draws into the window's own pixels: only the redrawn parts go to the screen.
    SDL_RenderFlush(r);
    std::vector<SDL_Rect> parts;
    for (const PixelRect& rect : rects)
        parts.push_back(toSdl(rect));
    if (SDL_UpdateWindowSurfaceRects(window, parts.data(), static_cast<int>(parts.size())) != 0)
        SDL_RenderPresent(r);
}

void SdlRenderer::endFrame()
{
    clips_.clear();
    if (overlay_)
        overlay_(*this);
    uploadPending();
    redrawn_.clear();
    ownBlendCount_ = 0;
    // A screenshot is taken of a frame drawn whole, and a renderer that loses its picture draws changed frames whole.
    bool whole = mustRedraw_ || alwaysFull_ || !screenshotPaths_.empty() || frameSettings_ != shownSettings_;
    if (!whole && !findChanges(redrawn_))
        whole = true;
    if (!whole && !keepsPicture_ && !redrawn_.empty())
        whole = true;
    if (whole)
        redrawn_ = {wholeOutput()};
    if (!redrawn_.empty())
        redraw(redrawn_);
    shown_.clear();
    for (const Draw& d : draws_)
        shown_.push_back({d.hash, d.bounds});
    shownSettings_ = frameSettings_;
    mustRedraw_ = false;
    if (!screenshotPaths_.empty())
        writeScreenshot();
    if (presents_ && !redrawn_.empty())
        present(redrawn_);
    else if (!presents_)
        SDL_RenderFlush(context_->renderer);
    releaseUnusedPictures();
}

namespace {

// Whether a piece shows a frame that a sprite still holds (a button's pressed look, a hidden part of a popup).
bool showsFrameInUse(const SdlTextureHandle& handle, const PicturePiece& piece)
{
    for (const SpriteFrame* frame : handle.texture->getFrames())
        if (frame->isInUse() && piece.rect.contains(frame->getStoredTexels()))
            return true;
    return false;
}

} // namespace

void SdlRenderer::releaseUnusedPictures()
{
    // A picture shown only for a while (a title card, a closed popup) gives its memory back; showing it again
    // decodes it again. A frame still held by a sprite stays while its sheet is being drawn, so that pressing a
    // button does not decode the sheet again. What the kept picture shows needs no texture.
    double now = Director::getInstance()->getTotalTime();
    if (now >= lastRelease_ && now - lastRelease_ < 1)
        return;
    lastRelease_ = now;
    for (SdlTextureHandle* handle : context_->pictures) {
        double sheetDrawn = -1e300;
        for (PicturePiece& piece : handle->pieces) {
            piece.lastDrawn = std::min(piece.lastDrawn, now); // game time starts again after a reset
            sheetDrawn = std::max(sheetDrawn, piece.lastDrawn);
        }
        std::erase_if(handle->pieces, [&](PicturePiece& piece) {
            if (piece.pending >= 0 || now - piece.lastDrawn < kUnusedPictureSeconds)
                return false;
            if (now - sheetDrawn < kUnusedPictureSeconds && showsFrameInUse(*handle, piece))
                return false;
            if (piece.texture)
                SDL_DestroyTexture(piece.texture);
            return true;
        });
    }
}

size_t SdlRenderer::residentPictures() const
{
    size_t n = 0;
    for (const SdlTextureHandle* handle : context_->pictures)
        n += static_cast<size_t>(std::count_if(handle->pieces.begin(), handle->pieces.end(),
                                               [](const PicturePiece& p) { return p.texture != nullptr; }));
    return n;
}

void SdlRenderer::writeScreenshot()
{
    std::vector<std::string> paths = std::move(screenshotPaths_);
    screenshotPaths_.clear();
    screenshotOk_ = false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, outputW_, outputH_, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!shot ||
        SDL_RenderReadPixels(context_->renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels, shot->pitch) != 0) {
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

void SdlRenderer::emitPolygon(const Image& image, Color4B color)
{
    std::vector<ClipVertex>& polygon = polygon_;
    // Most of what a clip holds (the pigs of a board) lies wholly within it.
    if (!clips_.empty() && !liesWithin(polygon, clips_.back()))
        polygon = clipConvex(polygon, clips_.back());
    if (polygon.size() < 3 || color.a == 0)
        return;
    int base = static_cast<int>(vertices_.size());
    int firstIndex = static_cast<int>(indices_.size());
    SDL_Color c = toSdl(color);
    float minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
    // Texture coordinates are recorded over the whole picture and drawn over its decoded piece.
    float ku = image.pictureW > 0 ? image.pictureW / static_cast<float>(image.width) : 1;
    float kv = image.pictureH > 0 ? image.pictureH / static_cast<float>(image.height) : 1;
    float du = image.pictureW > 0 ? image.originX / static_cast<float>(image.width) : 0;
    float dv = image.pictureH > 0 ? image.originY / static_cast<float>(image.height) : 0;
    for (const ClipVertex& p : polygon) {
        vertices_.push_back({{p.x, p.y}, c, {p.u * ku - du, p.v * kv - dv}});
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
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
    // A blit keeps its vertices though nothing draws them: SDL's software triangles come out differently when the
    // vertices passed beside theirs change.
    Blit blit;
    if (blits_ && asBlit(polygon, image, color, blit)) {
        recordBlit(image, blit);
        return;
    }
    int n = static_cast<int>(polygon.size());
    for (int i = 0; i < n; ++i)
        indices_.insert(indices_.end(), {base + n, base + i, base + (i + 1) % n});
    // Every pixel the polygon can touch, with one to spare for the rasteriser's rounding.
    int left = static_cast<int>(std::floor(minX)) - 1, top = static_cast<int>(std::floor(minY)) - 1;
    PixelRect bounds = intersection(
        {left, top, static_cast<int>(std::ceil(maxX)) + 2 - left, static_cast<int>(std::ceil(maxY)) + 2 - top},
        wholeOutput());
    Hasher hash;
    hash.value(image.serial);
    hash.value(additive_ ? 1 : 0);
    hash.words(vertices_.data() + base, (vertices_.size() - static_cast<size_t>(base)) * sizeof(SDL_Vertex));
    draws_.push_back({image.texture, additive_, firstIndex, 3 * n, bounds, hash.h, -1, image.pending});
}

void SdlRenderer::recordBlit(const Image& image, const Blit& blit)
{
    // A blit's pixels follow from its picture, blend, rectangles, flips and tint alone: hashing those instead of
    // its corners is cheaper, and a drift of the corners that moves no pixel redraws nothing.
    Hasher hash;
    hash.value(image.serial);
    hash.value(additive_ ? 3 : 2);
    const Color4B& c = blit.color;
    int32_t fields[] = {blit.to.x,
                        blit.to.y,
                        blit.to.w,
                        blit.to.h,
                        blit.from.x,
                        blit.from.y,
                        blit.from.w,
                        blit.from.h,
                        (blit.flipX ? 1 : 0) | (blit.flipY ? 2 : 0),
                        c.r << 24 | c.g << 16 | c.b << 8 | c.a};
    hash.words(fields, sizeof fields);
    int index = static_cast<int>(indices_.size());
    draws_.push_back({image.texture, additive_, index, 0, intersection(blit.to, wholeOutput()), hash.h,
                      static_cast<int>(blitList_.size()), image.pending});
    blitList_.push_back(blit);
}

bool SdlRenderer::asBlit(const std::vector<ClipVertex>& polygon, const Image& image, Color4B color, Blit& blit) const
{
    constexpr float eps = 1e-3f;
    float x0 = polygon[0].x, x1 = x0, y0 = polygon[0].y, y1 = y0;
    for (const ClipVertex& p : polygon) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Straight: every corner on the bounding box's corners and the area all of it (a clipped rectangle may
    // repeat a corner); the texture straight on it: u follows x alone and v follows y alone.
    bool textured = image.texture || image.pending >= 0;
    float u[2] = {-1, -1}, v[2] = {-1, -1};
    auto same = [](float& slot, float value) {
        if (slot < 0)
            slot = value;
        return std::fabs(slot - value) <= 1e-4f;
    };
    for (const ClipVertex& p : polygon) {
        int ix = std::fabs(p.x - x0) <= eps ? 0 : std::fabs(p.x - x1) <= eps ? 1 : -1;
        int iy = std::fabs(p.y - y0) <= eps ? 0 : std::fabs(p.y - y1) <= eps ? 1 : -1;
        if (ix < 0 || iy < 0 || (textured && (!same(u[ix], p.u) || !same(v[iy], p.v))))
            return false;
    }
    // (A relative margin: far from the origin the area's rounding exceeds any fixed one.)
    float box = (x1 - x0) * (y1 - y0);
    if (std::fabs(std::fabs(signedArea2(polygon)) / 2 - box) > 0.01f * box + 0.01f)
        return false;
    // The pixels whose centres the rasteriser finds inside.
    int left = static_cast<int>(std::ceil(x0 - 0.5f)), right = static_cast<int>(std::ceil(x1 - 0.5f));
    int top = static_cast<int>(std::ceil(y0 - 0.5f)), bottom = static_cast<int>(std::ceil(y1 - 0.5f));
    if (right <= left || bottom <= top)
        return false;
    blit.to = {left, top, right - left, bottom - top};
    blit.color = color;
    blit.opaque = image.opaque;
    blit.flipX = blit.flipY = false;
    if (!textured)
        return true;
    // Texels are chosen over the whole picture, then counted from the decoded piece's corner.
    int tw = image.pictureW > 0 ? image.pictureW : image.width;
    int th = image.pictureH > 0 ? image.pictureH : image.height;
    PixelRect& from = blit.from;
    texelRun(x0, x1, u[0] * tw, u[1] * tw, left, blit.to.w, from.x, from.w, blit.flipX);
    texelRun(y0, y1, v[0] * th, v[1] * th, top, blit.to.h, from.y, from.h, blit.flipY);
    from.x -= image.originX;
    from.y -= image.originY;
    return from.x >= 0 && from.y >= 0 && from.x + from.w <= image.width && from.y + from.h <= image.height;
}

bool SdlRenderer::replacesBelow(const Draw& draw) const
{
    if (draw.blit < 0 || !draw.texture || draw.additive)
        return false;
    // An opaque picture copied texel for texel at full strength replaces what lies below: the blend would give
    // the same pixels at several times the cost (a background is the whole window).
    const Blit& blit = blitList_[static_cast<size_t>(draw.blit)];
    const Color4B& c = blit.color;
    return blit.opaque && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 && blit.from.w == blit.to.w &&
        blit.from.h == blit.to.h && !blit.flipX && !blit.flipY;
}

size_t SdlRenderer::firstShownDraw(const PixelRect& inside) const
{
    // Whatever lies under a copy that fills the whole rectangle, the clear colour included, is replaced by it.
    for (size_t d = draws_.size(); d-- > 0;)
        if (replacesBelow(draws_[d]) &&
            intersection(blitList_[static_cast<size_t>(draws_[d].blit)].to, inside) == inside)
            return d;
    return 0;
}

SDL_Surface* SdlRenderer::targetSurface() const
{
    if (target_ || !keepsPicture_)
        return target_;
    SDL_Window* window = SDL_RenderGetWindow(context_->renderer);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

bool SdlRenderer::blendOwn(const Draw& draw, const PixelRect& clip) const
{
    const Blit& blit = blitList_[static_cast<size_t>(draw.blit)];
    const Color4B& c = blit.color;
    if (!ownBlends_ || draw.additive || blit.flipX || blit.flipY)
        return false;
    Uint32 format = 0;
    int access = 0, texW = 0, texH = 0;
    if (SDL_QueryTexture(draw.texture, &format, &access, &texW, &texH) != 0 || access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    // The cases our loops know: a picture without alpha copied in place, one with alpha blended at full strength
    // (scaled or not), a label tinted or faded.
    enum class Op { Copy, Blend, Tint };
    bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    bool scaled = blit.from.w != blit.to.w || blit.from.h != blit.to.h;
    Op op = replacesBelow(draw) ? Op::Copy : plain ? Op::Blend : Op::Tint;
    Uint32 wanted = op == Op::Copy ? SDL_PIXELFORMAT_RGB888
        : op == Op::Blend          ? SDL_PIXELFORMAT_ABGR8888
                                   : SDL_PIXELFORMAT_ARGB8888;
    if (format != wanted || (scaled && op != Op::Blend))
        return false;
    SDL_Surface* target = targetSurface();
    if (!target || SDL_MUSTLOCK(target) ||
        (target->format->format != SDL_PIXELFORMAT_ARGB8888 && target->format->format != SDL_PIXELFORMAT_RGB888))
        return false;
    // SDL scales a picture reaching past the target's edge through a picture of its own.
    if (scaled &&
        (blit.to.x < 0 || blit.to.y < 0 || blit.to.x + blit.to.w > target->w || blit.to.y + blit.to.h > target->h))
        return false;
    bool alpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
    auto* pixels = static_cast<uint8_t*>(target->pixels);
    void* texels = nullptr;
    int pitch = 0;
    // What SDL has queued goes under this.
    SDL_RenderFlush(context_->renderer);
    if (scaled) {
        if (SDL_LockTexture(draw.texture, nullptr, &texels, &pitch) != 0)
            return false;
        auto rect = [](const PixelRect& r) { return BlendRect{r.x, r.y, r.w, r.h}; };
        blendScaledAbgr(static_cast<const uint8_t*>(texels), pitch, texW, texH, rect(blit.from), pixels, target->pitch,
                        rect(blit.to), rect(clip), alpha);
        SDL_UnlockTexture(draw.texture);
        ++ownBlendCount_;
        return true;
    }
    PixelRect to = intersection(intersection(blit.to, clip), {0, 0, target->w, target->h});
    if (to.w <= 0)
        return true;
    SDL_Rect from{blit.from.x + to.x - blit.to.x, blit.from.y + to.y - blit.to.y, to.w, to.h};
    if (SDL_LockTexture(draw.texture, &from, &texels, &pitch) != 0)
        return false;
    const uint8_t tint[4] = {c.r, c.g, c.b, c.a};
    for (int y = 0; y < to.h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(texels) + y * pitch);
        auto* out = reinterpret_cast<uint32_t*>(pixels + (to.y + y) * target->pitch) + to.x;
        if (op == Op::Copy)
            copyXrgbRow(in, out, to.w, alpha);
        else if (op == Op::Blend)
            blendAbgrRow(in, out, to.w);
        else
            blendTintedArgbRow(in, out, to.w, tint, alpha);
    }
    SDL_UnlockTexture(draw.texture);
    ++ownBlendCount_;
    return true;
}

void SdlRenderer::drawBlit(const Draw& draw, const PixelRect& clip) const
{
    if (blendOwn(draw, clip))
        return;
    SDL_Renderer* r = context_->renderer;
    const Blit& blit = blitList_[static_cast<size_t>(draw.blit)];
    SDL_BlendMode mode = draw.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Rect to = toSdl(blit.to);
    const Color4B& c = blit.color;
    if (!draw.texture) {
        SDL_SetRenderDrawBlendMode(r, mode);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(r, &to);
        return;
    }
    SDL_Rect from = toSdl(blit.from);
    if (replacesBelow(draw))
        mode = SDL_BLENDMODE_NONE;
    SDL_SetTextureBlendMode(draw.texture, mode);
    SDL_SetTextureColorMod(draw.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(draw.texture, c.a);
    int flip = (blit.flipX ? SDL_FLIP_HORIZONTAL : 0) | (blit.flipY ? SDL_FLIP_VERTICAL : 0);
    if (flip)
        SDL_RenderCopyEx(r, draw.texture, &from, &to, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else
        SDL_RenderCopy(r, draw.texture, &from, &to);
    // Triangles of the same texture take their tint from their corners alone.
    SDL_SetTextureColorMod(draw.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(draw.texture, 255);
}

void SdlRenderer::prepare(SDL_Texture* texture) const
{
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // A scaled blit picks the nearest texel, as the software rasteriser's triangles do.
    if (keepsPicture_)
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
}

namespace {

// The part of a picture to decode for a draw of `wanted`: the sheet frame holding it, or the whole picture.
TexelRect regionFor(const Texture* texture, const TexelRect& wanted)
{
    for (const SpriteFrame* frame : texture->getFrames()) {
        TexelRect r = frame->getStoredTexels();
        if (r.contains(wanted))
            return r;
    }
    return {0, 0, texture->getPixelsWide(), texture->getPixelsHigh()};
}

} // namespace

SdlRenderer::Image SdlRenderer::imageOf(const Texture* texture, const PicturePiece& piece)
{
    Image image{piece.texture, piece.serial, piece.pending, piece.rect.w, piece.rect.h, piece.opaque};
    image.originX = piece.rect.x;
    image.originY = piece.rect.y;
    image.pictureW = texture->getPixelsWide();
    image.pictureH = texture->getPixelsHigh();
    return image;
}

SdlRenderer::Image SdlRenderer::textureFor(Texture* texture, const TexelRect& wanted)
{
    auto* handle = dynamic_cast<SdlTextureHandle*>(texture->getHandle());
    if (!handle || !handle->belongsTo(context_)) {
        auto fresh = std::make_unique<SdlTextureHandle>(texture, context_);
        handle = fresh.get();
        texture->setHandle(std::move(fresh));
    }
    if (handle->failed)
        return {};
    double now = Director::getInstance()->getTotalTime();
    if (PicturePiece* piece = handle->pieceCovering(wanted)) {
        piece->lastDrawn = now;
        return imageOf(texture, *piece);
    }
    // First needed in this frame: decoded at its end, together with every other frame of the sheet that a sprite
    // holds and that is not decoded yet, so that one pass over the file serves them all.
    auto addPiece = [&](const TexelRect& rect) {
        PicturePiece piece;
        piece.rect = rect;
        piece.lastDrawn = now;
        piece.pending = static_cast<int>(uploads_.size());
        uploads_.push_back({handle, handle->pieces.size()});
        handle->pieces.push_back(piece);
    };
    addPiece(regionFor(texture, wanted));
    size_t drawn = handle->pieces.size() - 1;
    for (const SpriteFrame* frame : texture->getFrames())
        if (frame->isInUse() && !handle->pieceCovering(frame->getStoredTexels()))
            addPiece(frame->getStoredTexels());
    return imageOf(texture, handle->pieces[drawn]);
}

void SdlRenderer::uploadPending()
{
    if (uploads_.empty())
        return;
    // Decoding dominates the first frame of a scene: the pictures decode side by side, and the frame waits for
    // the largest rather than for all of them in turn. Each piece is decoded straight into its locked texture.
    struct Job {
        SdlTextureHandle* handle = nullptr;
        bool withAlpha = false;
        std::vector<size_t> slots;
        std::vector<PngTarget> targets;
        bool ok = false;
        std::string error;
    };
    std::vector<Job> jobs;
    for (size_t slot = 0; slot < uploads_.size(); ++slot) {
        SdlTextureHandle* handle = uploads_[slot].handle;
        auto job = std::find_if(jobs.begin(), jobs.end(), [&](const Job& j) { return j.handle == handle; });
        if (job == jobs.end()) {
            job = jobs.emplace(jobs.end());
            job->handle = handle;
            bool readable = false;
            job->withAlpha = pngHasAlpha(handle->texture->getPath(), readable);
            if (!readable)
                job->error = "not a readable PNG";
        }
        job->slots.push_back(slot);
    }
    for (Job& job : jobs) {
        if (!job.error.empty())
            continue;
        Uint32 format = job.withAlpha ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGB888;
        for (size_t slot : job.slots) {
            PicturePiece& piece = job.handle->pieces[uploads_[slot].piece];
            PngTarget target;
            target.rect = piece.rect;
            void* pixels = nullptr;
            piece.texture =
                SDL_CreateTexture(context_->renderer, format, SDL_TEXTUREACCESS_STREAMING, piece.rect.w, piece.rect.h);
            if (!piece.texture || SDL_LockTexture(piece.texture, nullptr, &pixels, &target.pitch) != 0) {
                job.error = SDL_GetError();
                break;
            }
            target.pixels = static_cast<uint8_t*>(pixels);
            job.targets.push_back(target);
        }
    }
    std::atomic<size_t> next{0};
    auto decode = [&] {
        for (size_t i; (i = next++) < jobs.size();)
            if (jobs[i].error.empty())
                jobs[i].ok = decodePngRegions(jobs[i].handle->texture->getPath(), jobs[i].withAlpha, jobs[i].targets,
                                              jobs[i].error);
    };
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < std::min<size_t>(jobs.size(), 4); ++i)
        helpers.emplace_back(decode);
    decode();
    for (std::thread& t : helpers)
        t.join();
    for (Job& job : jobs) {
        for (size_t k = 0; k < job.slots.size(); ++k) {
            PicturePiece& piece = job.handle->pieces[uploads_[job.slots[k]].piece];
            piece.pending = -1;
            if (!piece.texture)
                continue;
            SDL_UnlockTexture(piece.texture);
            if (job.ok) {
                prepare(piece.texture);
                piece.opaque = job.targets[k].opaque;
            } else {
                SDL_DestroyTexture(piece.texture);
                piece.texture = nullptr;
            }
        }
        if (!job.ok) {
            log("picture %s could not be loaded: %s", job.handle->texture->getPath().c_str(), job.error.c_str());
            job.handle->failed = true;
            job.handle->pieces.clear();
        }
    }
    std::vector<SDL_Texture*> uploaded(uploads_.size(), nullptr);
    for (Job& job : jobs)
        if (job.ok)
            for (size_t slot : job.slots)
                uploaded[slot] = job.handle->pieces[uploads_[slot].piece].texture;
    uploads_.clear();
    for (Draw& d : draws_)
        if (d.pending >= 0)
            d.texture = uploaded[static_cast<size_t>(d.pending)];
    // A picture that could not be loaded draws nothing.
    std::erase_if(draws_, [](const Draw& d) { return d.pending >= 0 && !d.texture; });
    for (Draw& d : draws_)
        d.pending = -1;
}

void SdlRenderer::drawTexturedQuad(Texture* texture, const Rect& src, bool rotated, const Point corners[4],
                                   Color4B tint, bool flipX, bool flipY)
{
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return;
    std::vector<ClipVertex>& quad = polygon_;
    quad.clear();
    for (int i = 0; i < 4; ++i)
        quad.push_back(toPixels(corners[i]));
    // A picture wholly off the output or outside the clip is neither drawn nor decoded: a scrolled map's far tiles
    // cost nothing.
    if (!mayShow(quad))
        return;
    float x = src.origin.x, y = src.origin.y, w = src.size.width, h = src.size.height;
    // The texels drawn, as stored in the picture (a turned frame's extent is turned too).
    float sw = rotated ? h : w, sh = rotated ? w : h;
    int left = static_cast<int>(std::floor(x)), top = static_cast<int>(std::floor(y));
    TexelRect wanted{left, top, static_cast<int>(std::ceil(x + sw)) - left, static_cast<int>(std::ceil(y + sh)) - top};
    Image image = textureFor(texture, wanted);
    if (!image.texture && image.pending < 0)
        return;
    float tw = static_cast<float>(texture->getPixelsWide());
    float th = static_cast<float>(texture->getPixelsHigh());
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
    for (int i = 0; i < 4; ++i) {
        quad[i].u = uv[i][0];
        quad[i].v = uv[i][1];
    }
    emitPolygon(image, tint);
}

bool SdlRenderer::mayShow(const std::vector<ClipVertex>& polygon) const
{
    auto box = [](const std::vector<ClipVertex>& points, float& x0, float& y0, float& x1, float& y1) {
        x0 = y0 = 1e30f;
        x1 = y1 = -1e30f;
        for (const ClipVertex& p : points) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    };
    float x0, y0, x1, y1;
    box(polygon, x0, y0, x1, y1);
    // One pixel to spare, as the drawn bounds keep for the rasteriser's rounding.
    if (x1 < -1 || y1 < -1 || x0 > static_cast<float>(outputW_) + 1 || y0 > static_cast<float>(outputH_) + 1)
        return false;
    if (clips_.empty())
        return true;
    float cx0, cy0, cx1, cy1;
    box(clips_.back(), cx0, cy0, cx1, cy1);
    return !(x1 < cx0 - 1 || y1 < cy0 - 1 || x0 > cx1 + 1 || y0 > cy1 + 1);
}

void SdlRenderer::fillPolygon(const Point* points, int count, Color4B color)
{
    if (!points || count < 3)
        return;
    polygon_.clear();
    for (int i = 0; i < count; ++i)
        polygon_.push_back(toPixels(points[i]));
    emitPolygon(Image{}, color);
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
    std::vector<ClipVertex>& stadium = polygon_;
    stadium.clear();
    for (int end = 0; end < 2; ++end) {
        const ClipVertex& c = end == 0 ? b : a;
        float start = dir - pi / 2 + end * pi;
        for (int i = 0; i <= kCapSteps; ++i) {
            float angle = start + pi * i / kCapSteps;
            stadium.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle), 0, 0});
        }
    }
    emitPolygon(Image{}, color);
}

SdlRenderer::Image SdlRenderer::textImageFor(const TextBlock& text, float pixelScale, int& width, int& height)
{
    auto cached = std::static_pointer_cast<TextImage>(text.backendCache);
    if (cached && cached->revision == text.revision && cached->pixelScale == pixelScale &&
        cached->owner.lock() == context_) {
        width = cached->width;
        height = cached->height;
        return {cached->texture, cached->serial, -1, cached->width, cached->height};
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
        return {};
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
    // Streaming, so that our own loops can read the lines when they blend them.
    image->texture = ownBlends_
        ? SDL_CreateTexture(context_->renderer, canvas->format->format, SDL_TEXTUREACCESS_STREAMING, width, height)
        : SDL_CreateTextureFromSurface(context_->renderer, canvas);
    if (ownBlends_ && image->texture &&
        SDL_UpdateTexture(image->texture, nullptr, canvas->pixels, canvas->pitch) != 0) {
        SDL_DestroyTexture(image->texture);
        image->texture = nullptr;
    }
    SDL_FreeSurface(canvas);
    if (image->texture)
        prepare(image->texture);
    return {image->texture, image->serial, -1, image->width, image->height};
}

void SdlRenderer::drawText(const TextBlock& text, const AffineTransform& world, Color4B color)
{
    if (text.lines.empty() || text.size.width <= 0 || text.size.height <= 0)
        return;
    float onScreen = std::sqrt(std::fabs(world.a * world.d - world.b * world.c)) * (scaleX_ + scaleY_) / 2;
    int w = 0, h = 0;
    Image image = textImageFor(text, quantisedScale(onScreen), w, h);
    if (!image.texture)
        return;
    const Size& s = text.size;
    Point corners[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                        world.apply({0, s.height})};
    float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    std::vector<ClipVertex>& quad = polygon_;
    quad.clear();
    for (int i = 0; i < 4; ++i) {
        ClipVertex v = toPixels(corners[i]);
        v.u = uv[i][0];
        v.v = uv[i][1];
        quad.push_back(v);
    }
    emitPolygon(image, color);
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
