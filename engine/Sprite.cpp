// Sprites.
#include "engine/Sprite.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
// Draws a sprite frame as a textured quad. The factories and init methods that are given a frame,
// name, file or texture end in setDisplayFrame, which keeps the frame and sizes the node from its
// untrimmed picture; draw later reads the same frame. Frames measure in pixels and nodes in
// points, so sizes cross over through the Director's content scale factor, read afresh at each
// use.
float pixelsPerPoint() { return Director::getInstance()->getContentScaleFactor(); }
} // namespace

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::~Sprite() = default;

RefPtr<Sprite> Sprite::create()
{
    RefPtr<Sprite> s(new Sprite);
    return s->init() ? s : nullptr;
}

RefPtr<Sprite> Sprite::create(const std::string& file)
{
    Texture* texture = TextureCache::getInstance()->addImage(file);
    if (!texture)
        return nullptr;
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture));
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return nullptr;
    RefPtr<Sprite> s(new Sprite);
    return s->initWithFrame(frame) ? s : nullptr;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture, const Rect& rect)
{
    if (!texture)
        return nullptr;
    // At a scale factor of 2, a 10 x 20 point rectangle at (5, 5) becomes 20 x 40 pixels at (10,
    // 10). The frame counts as untrimmed, so the content size comes back as 10 x 20 points.
    float k = pixelsPerPoint();
    Rect px(rect.origin * k, rect.size * k);
    return createWithSpriteFrame(SpriteFrame::create(texture, px, false, {}, px.size));
}

bool Sprite::initWithFrame(SpriteFrame* frame)
{
    if (!frame || !Node::init())
        return false;
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name)
{
    // A name without a frame arrives as null and fails in initWithFrame.
    return initWithFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

bool Sprite::initWithFile(const std::string& file)
{
    Texture* texture = TextureCache::getInstance()->addImage(file);
    return texture && initWithFrame(SpriteFrame::createWithTexture(texture));
}

void Sprite::setDisplayFrame(SpriteFrame* frame)
{
    // Null takes the picture away but leaves the content size as it was.
    frame_ = frame;
    if (frame)
        setContentSize(frame->getOriginalSizeInPixels() / pixelsPerPoint());
}

Texture* Sprite::getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

void Sprite::setTextureRect(const Rect& rect)
{
    Texture* texture = getTexture();
    if (!texture)
        return;
    float k = pixelsPerPoint();
    Rect px(rect.origin * k, rect.size * k);
    // The new frame takes its own hold on the texture before the old frame, which may be the
    // texture's last holder, is let go.
    setDisplayFrame(SpriteFrame::create(texture, px, false, {}, px.size));
}

Rect Sprite::getTextureRect() const
{
    if (!frame_)
        return {};
    const Rect& px = frame_->getRectInPixels();
    return {px.origin / pixelsPerPoint(), px.size / pixelsPerPoint()};
}

void Sprite::draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity)
{
    if (!frame_ || !frame_->getTexture())
        return;
    float k = pixelsPerPoint();
    Size drawn = frame_->getRectInPixels().size / k;
    Point offset = frame_->getOffsetInPixels() / k;
    if (flipX_)
        offset.x = -offset.x;
    if (flipY_)
        offset.y = -offset.y;
    // The trimmed picture sits inside the untrimmed box, shifted from its centre by the offset.
    const Size& box = getContentSize();
    // With a box 100 wide, a picture 60 wide and an offset of 5, x0 is 5 + 20 = 25. Flipped, it is
    // -5 + 20 = 15, which leaves the 25 on the right instead.
    float x0 = offset.x + (box.width - drawn.width) / 2;
    float y0 = offset.y + (box.height - drawn.height) / 2;
    Point corners[4] = {world.apply({x0, y0}), world.apply({x0 + drawn.width, y0}),
                        world.apply({x0 + drawn.width, y0 + drawn.height}), world.apply({x0, y0 + drawn.height})};
    renderer->drawTexturedQuad(frame_->getTexture(), frame_->getRectInPixels(), frame_->isRotated(), corners,
                               Color4B(getColor(), opacity), flipX_, flipY_);
}

} // namespace engine
