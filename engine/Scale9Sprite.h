// A stretchable picture: the corners keep their size, the edges and centre stretch to the preferred size.
#pragma once

#include "engine/Node.h"

#include <string>

namespace engine {

class SpriteFrame;

class Scale9Sprite : public Node {
public:
    // From a sheet frame / a picture file, with the cap insets (in points, inside the picture) that stay
    // unstretched; a zero rectangle means a third of the picture on every side. Null when missing.
    static RefPtr<Scale9Sprite> createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    static RefPtr<Scale9Sprite> create(const std::string& file, const Rect& capInsets = Rect());
    static RefPtr<Scale9Sprite> createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    ~Scale9Sprite() override;

    // The size it is stretched to (the content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }
    // The picture's own size in points.
    const Size& getOriginalSize() const { return originalSize_; }
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    void draw(Renderer* renderer, const AffineTransform& world, uint8_t opacity) override;

private:
    Scale9Sprite();
    bool initWithFrame(SpriteFrame* frame, const Rect& capInsets);
    // The cap insets actually used (the default thirds when none were given).
    Rect effectiveInsets() const;

    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    Size originalSize_;
};

} // namespace engine
