// Sprite frames: construction from a sheet entry or a whole texture.
#include "engine/SpriteFrame.h"

#include "engine/Director.h"
#include "engine/Texture.h"

#include <cmath>

namespace engine {

// Builds sprite frames and ties them to their texture. A frame keeps its texture alive, while the
// texture lists the frame by bare pointer, so create registers it and the destructor takes it off.
RefPtr<SpriteFrame> SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Point& offset,
                                        const Size& originalSize)
{
    RefPtr<SpriteFrame> frame(new SpriteFrame());
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    if (texture)
        texture->addFrame(frame.get());
    return frame;
}

SpriteFrame::~SpriteFrame()
{
    // The texture_ member is released only after this body, so the texture is still there to drop
    // its pointer.
    if (texture_)
        texture_->removeFrame(this);
}

TexelRect SpriteFrame::getStoredTexels() const
{
    // A rotated frame drawn 30 x 10 covers 10 x 30 texels.
    float w = rotated_ ? rect_.size.height : rect_.size.width;
    float h = rotated_ ? rect_.size.width : rect_.size.height;
    // Both edges are rounded, not the width: from 2.5 with width 3 the texels run from 2 to 6, so
    // 4 wide.
    int x = static_cast<int>(std::floor(rect_.origin.x)), y = static_cast<int>(std::floor(rect_.origin.y));
    return {x, y, static_cast<int>(std::ceil(rect_.origin.x + w)) - x,
            static_cast<int>(std::ceil(rect_.origin.y + h)) - y};
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(Texture* texture)
{
    Size size = texture->getContentSizeInPixels();
    return create(texture, Rect(Point(), size), false, Point(), size);
}

namespace {

float pixelsPerPoint() { return Director::getInstance()->getContentScaleFactor(); }

} // namespace

Rect SpriteFrame::getRect() const { return Rect(rect_.origin / pixelsPerPoint(), rect_.size / pixelsPerPoint()); }

Point SpriteFrame::getOffset() const { return offset_ / pixelsPerPoint(); }

Size SpriteFrame::getOriginalSize() const { return originalSize_ / pixelsPerPoint(); }

} // namespace engine
