// Nine-slice sprites.
#include "engine/Scale9Sprite.h"

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <algorithm>

namespace engine {

// Draws a sheet frame as up to nine textured quads, cut at the cap insets and laid over the node's
// content size. The factories lead to `createWithSpriteFrame`, which turns a null frame into a
// null result, and `initWithFrame` records the frame and its size in points. `draw` recomputes the
// grid from that state on each call, so new insets or a new size need no rebuild.
Scale9Sprite::Scale9Sprite() { setAnchorPoint({0.5f, 0.5f}); }
Scale9Sprite::~Scale9Sprite() = default;

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets)
{
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name), capInsets);
}

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& capInsets)
{
    Texture* texture = TextureCache::getInstance()->addImage(file);
    return texture ? createWithSpriteFrame(SpriteFrame::createWithTexture(texture), capInsets) : nullptr;
}

RefPtr<Scale9Sprite> Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame)
        return nullptr;
    RefPtr<Scale9Sprite> s(new Scale9Sprite);
    return s->initWithFrame(frame, capInsets) ? s : nullptr;
}

bool Scale9Sprite::initWithFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!Node::init())
        return false;
    // `draw` uses `frame_` without a null check and relies on the factory having refused a null
    // frame.
    frame_ = frame;
    capInsets_ = capInsets;
    // Pixels to points: at a content scale factor of 2, a 100x50 pixel frame is 50x25 points.
    originalSize_ = frame->getRectInPixels().size / Director::getInstance()->getContentScaleFactor();
    setContentSize(originalSize_);
    return true;
}

Rect Scale9Sprite::effectiveInsets() const
{
    // The rectangle is the stretchable centre, and it counts only when both its sides are
    // positive. Otherwise a 30x30 picture gets {10, 10, 10, 10}, its middle third.
    if (capInsets_.size.width > 0 && capInsets_.size.height > 0)
        return capInsets_;
    return {originalSize_.width / 3, originalSize_.height / 3, originalSize_.width / 3, originalSize_.height / 3};
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity)
{
    Texture* texture = frame_->getTexture();
    if (!texture)
        return;
    float k = Director::getInstance()->getContentScaleFactor();
    const Rect& px = frame_->getRectInPixels();
    Color4B tint(getColor(), opacity);
    const Size& target = getContentSize();
    if (frame_->isRotated()) {
        // Slicing a turned frame is not supported: it stretches as a whole.
        Point q[4] = {world.apply({0, 0}), world.apply({target.width, 0}), world.apply({target.width, target.height}),
                      world.apply({0, target.height})};
        renderer->drawTexturedQuad(texture, px, true, q, tint, false, false);
        return;
    }
    Rect in = effectiveInsets();
    // Source columns/rows in points (y up from the picture's bottom), and where they land.
    float sx[4] = {0, in.getMinX(), in.getMaxX(), originalSize_.width};
    // Inset y runs down from the picture's top, so it is flipped here. With height 30 and an inset
    // from y 5 to 15, the cuts are 0, 15, 25, 30: a bottom band of 15 and a top band of 5.
    float sy[4] = {0, originalSize_.height - in.getMaxY(), originalSize_.height - in.getMinY(), originalSize_.height};
    float left = sx[1], right = sx[3] - sx[2], bottom = sy[1], top = sy[3] - sy[2];
    // Caps shrink together when the target is too narrow for both: two caps of 10 in a width of 15
    // scale by 0.75 to 7.5 each and leave no centre. The 1e-3 floor avoids dividing by zero when
    // there are no caps.
    float sxScale = std::min(1.0f, target.width / std::max(1e-3f, left + right));
    float syScale = std::min(1.0f, target.height / std::max(1e-3f, bottom + top));
    float dx[4] = {0, left * sxScale, target.width - right * sxScale, target.width};
    float dy[4] = {0, bottom * syScale, target.height - top * syScale, target.height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float w = sx[col + 1] - sx[col];
            float h = sy[row + 1] - sy[row];
            // Skips cells that are empty in the source or have no room in the target.
            if (w <= 0 || h <= 0 || dx[col + 1] <= dx[col] || dy[row + 1] <= dy[row])
                continue;
            // Texture rows run top-down, so the bottom row of the picture is the last in the texture.
            Rect src(px.origin.x + sx[col] * k, px.origin.y + (originalSize_.height - sy[row + 1]) * k, w * k, h * k);
            // Corner order is bottom-left, bottom-right, top-right, top-left, as
            // `drawTexturedQuad` expects.
            Point q[4] = {world.apply({dx[col], dy[row]}), world.apply({dx[col + 1], dy[row]}),
                          world.apply({dx[col + 1], dy[row + 1]}), world.apply({dx[col], dy[row + 1]})};
            renderer->drawTexturedQuad(texture, src, false, q, tint, false, false);
        }
    }
}

} // namespace engine
