// One picture inside a sprite sheet: its texture, where it sits in pixels, and how it was trimmed.
#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    ~SpriteFrame() override;

    // A frame of `texture`. `rect` is where the picture sits in the texture (width and height as drawn, so a
    // rotated frame covers height x width texels); `offset` moves the trimmed picture from the centre of its
    // untrimmed `originalSize`. All in pixels.
    static RefPtr<SpriteFrame> create(Texture* texture, const Rect& rect, bool rotated, const Point& offset,
                                      const Size& originalSize);
    // A frame covering the whole texture.
    static RefPtr<SpriteFrame> createWithTexture(Texture* texture);

    // The sheet's texture.
    Texture* getTexture() const { return texture_.get(); }
    // Where the picture sits in the texture, in pixels.
    const Rect& getRectInPixels() const { return rect_; }
    // True when the picture is stored turned 90 degrees clockwise in the sheet.
    bool isRotated() const { return rotated_; }
    // The shift of the trimmed picture from the centre of the untrimmed one, in pixels.
    const Point& getOffsetInPixels() const { return offset_; }
    // The untrimmed size, in pixels.
    const Size& getOriginalSizeInPixels() const { return originalSize_; }
    // The same three in design points (pixels divided by the Director's content scale factor).
    Rect getRect() const;
    Point getOffset() const;
    Size getOriginalSize() const;
    // The texels the picture covers in its texture (a rotated frame's turned extent), rounded outwards.
    TexelRect getStoredTexels() const;
    // Whether anything but the frame cache holds the frame (a sprite shows it or may show it).
    bool isInUse() const { return getReferenceCount() > cacheHolds_; }

private:
    friend class SpriteFrameCache;
    SpriteFrame() = default;

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
    unsigned cacheHolds_ = 0; // names the frame cache keeps it under
};

} // namespace engine
